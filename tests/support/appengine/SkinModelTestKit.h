#pragma once
// What the skin model's tests share: a model on a thread invoker with a memory log, the names of
// its main dictionary, a count the model's objects share with the test, and a parameter that
// counts its destructions.

#include <memory>
#include <set>
#include <string>

#include "framework/appengine/model/CSkinModel.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"

namespace Vesk::AppEngine::Testing {

// A count of what happened to objects a model holds (destructions, disconnections). The objects
// share the count with the test, so the test's count may go out of scope before the model that
// still holds the objects and destroys them at its own end.
class CSharedCount {
public:
    // Implicit: a test compares the count as the number it is.
    operator int() const { return *m_count; }
    void Add() const { ++*m_count; }

private:
    std::shared_ptr<int> m_count = std::make_shared<int>(0);
};

class CCountedParam : public DataModel::Objects::CCaptureParam {
public:
    explicit CCountedParam(const CSharedCount& destroyed, const char* name = "Gain", double min = 0.0, double max = 1.0,
                           double value = 0.0)
        : m_destroyed(destroyed)
    {
        GetInfoRecord().SetName(name);
        GetInfoRecord().SetMin(min);
        GetInfoRecord().SetMax(max);
        SetValue(value);
    }
    ~CCountedParam() override { m_destroyed.Add(); }

private:
    CSharedCount m_destroyed;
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
