#pragma once
// What the skin model's tests share: a model on a thread invoker with a memory log, the names of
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

// Invoker: the model's thread invoker (a queue the test delivers by default; CPumpedInvoker for
// tests whose other threads post to the test's own thread).
template <class Invoker = TestSupport::CQueueInvoker>
struct TModelFixture {
    TestSupport::CFakeTimerProvider timers;
    Invoker invoker;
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

using SModelFixture = TModelFixture<>;

} // namespace Vesk::AppEngine::Testing
