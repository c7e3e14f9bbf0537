#pragma once
// What the skin model's tests share: a model on a queue invoker with a memory log, the names of
// its main dictionary, and a parameter that counts its destructions.

#include <memory>
#include <set>
#include <string>

#include "framework/appengine/model/CSkinModel.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"

namespace Vesk::AppEngine::Testing {

class CCountedParam : public DataModel::Objects::CCaptureParam {
public:
    explicit CCountedParam(int& destroyed, const char* name = "Gain", double min = 0.0, double max = 1.0, double value = 0.0)
        : m_destroyed(destroyed)
    {
        GetInfoRecord().SetName(name);
        GetInfoRecord().SetMin(min);
        GetInfoRecord().SetMax(max);
        SetValue(value);
    }
    ~CCountedParam() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

struct SModelFixture {
    TestSupport::CFakeTimerProvider timers;
    TestSupport::CQueueInvoker invoker;
    CoreUtilities::CMemMessageLog log;
    std::unique_ptr<CSkinModel> model = std::make_unique<CSkinModel>(&timers, &invoker, nullptr, &log);

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        std::unique_ptr<Containers::IConstValueIterator<const char*>> it(model->GetObjects().NewNamesIterator());
        for (it->First(); !it->IsEnd(); it->Next())
            names.insert(it->GetValue());
        return names;
    }
    template <class T>
    T* Face(const char* id) const
    {
        Runtime::IDynamicObject* object = model->GetObjects().Find(id);
        return object != nullptr ? object->GetMemberAs<T>() : nullptr;
    }
};

} // namespace Vesk::AppEngine::Testing
