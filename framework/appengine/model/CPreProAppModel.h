#pragma once

#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/model/ISkinModelExposure.h"

namespace Vesk::AppEngine {

// The model view of the pre-parse pass: every identifier asked for becomes required, and no
// object is answered. Nothing is owned. Main thread.
class CPreProAppModel : public IAppModelConnect {
public:
    CPreProAppModel(ISkinModelExposure& requiredSet, ISkinModel& model) : m_requiredSet(requiredSet), m_model(model) {}

    Runtime::IDynamicObject* GetObject(const char* id) override
    {
        if (id != nullptr)
            m_requiredSet.Add(id);
        return nullptr;
    }
    System::IThreadInvoker* GetThreadInvoker() override { return m_model.GetThreadInvoker(); }
    System::ITimerProvider* GetTimerProvider() override { return m_model.GetTimerProvider(); }
    Graphics::CSkinFileAccess GetFileAccess() override { return m_model.GetFileAccess(); }

private:
    ISkinModelExposure& m_requiredSet;
    ISkinModel& m_model;
};

} // namespace Vesk::AppEngine
