#pragma once

#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/appengine/model/IAppObjectsDictionary.h"
#include "framework/appengine/model/ISkinModel.h"

namespace Vesk::AppEngine {

// The model view of the linking step: objects come from the dictionary in which the skin's
// identifiers resolve (the outer model's when there is one), the invoker and the timer provider
// from the skin model. Nothing is owned. Main thread.
class CLinkAppModel : public IAppModelConnect {
public:
    CLinkAppModel(const IConstAppObjectsDictionary& dictionary, ISkinModel& model) : m_dictionary(dictionary), m_model(model) {}

    Runtime::IDynamicObject* GetObject(const char* id) override { return id != nullptr ? m_dictionary.Find(id) : nullptr; }
    System::IThreadInvoker* GetThreadInvoker() override { return m_model.GetThreadInvoker(); }
    System::ITimerProvider* GetTimerProvider() override { return m_model.GetTimerProvider(); }
    Graphics::CSkinFileAccess GetFileAccess() override { return m_model.GetFileAccess(); }

private:
    const IConstAppObjectsDictionary& m_dictionary;
    ISkinModel& m_model;
};

} // namespace Vesk::AppEngine
