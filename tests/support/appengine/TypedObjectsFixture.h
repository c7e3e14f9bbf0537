#pragma once
// A skin model holding one object of every kind that identifiers name: writable and read-only
// parameters, strings, curves, surfaces and custom properties, an action, an event, a collection
// and a model handle, each registered as a skin registers it, under the kind's name.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "tests/support/appengine/PublishObject.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {

// A collection of fixed count that does nothing.
class CInertCollection : public DataModel::ICollection {
public:
    int GetCount() const override { return m_count; }
    void SetCount(int count) override { m_count = count; }
    void Disconnect() override {}
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_countChanging; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_countChanged; }
    DataModel::ICollectionItem* GetItem(int) override { return nullptr; }
    bool Precompile() override { return true; }
    const DataModel::Objects::IConstParamInfo* GetCountInfo() const override { return nullptr; }

private:
    int m_count = 0;
    Core::TArgEventProvider<int> m_countChanging;
    Core::CEventProvider m_countChanged;
};

struct STypedObjectsFixture : SModelFixture {
    // The identifiers, one per kind, in the order they are registered.
    static std::vector<std::string> Kinds()
    {
        return {"param",         "const_param", "string",         "const_string", "curve", "const_curve", "surface",
                "const_surface", "property",    "const_property", "action",       "event", "collection",  "model"};
    }

    STypedObjectsFixture()
    {
        using namespace DataModel::Objects;
        model->AddParam("param", new CCaptureParam, nullptr, 1);
        model->AddConstParam("const_param", new CCaptureParam, nullptr, 1);
        model->AddString("string", new CCaptureString, nullptr, 1);
        model->AddConstString("const_string", new CCaptureString, nullptr, 1);
        model->AddCurve("curve", new CCaptureCurve, nullptr, 1);
        model->AddConstCurve("const_curve", new CCaptureCurve, nullptr, 1);
        model->AddSurface("surface", new CCaptureSurface, nullptr, 1);
        model->AddConstSurface("const_surface", new CCaptureSurface, nullptr, 1);
        model->AddCustomProperty("property", new CCaptureCustomProperty, nullptr, 1);
        model->AddConstCustomProperty("const_property", new CCaptureCustomProperty, nullptr, 1);
        model->AddAction("action", new CAction, nullptr, 1);
        model->AddEventProvider("event", &event, nullptr, 0);
        model->AddConstCollection("collection", new CInertCollection, nullptr, 1);
        auto handle = std::make_unique<Runtime::CDynamicObject>();
        handle->AddMember(new Core::TOwnership<ISkinModel>(&other, false), Runtime::TTypeInfo<ISkinModel>::Id());
        TestSupport::PublishObject(*model, "model", std::move(handle), false);
        log.Clear();
    }
    // The model goes first: it refers to the event and the other model.
    ~STypedObjectsFixture() { model.reset(); }

    Core::CEventProvider event;
    CSkinModel other{&timers, &invoker, nullptr, nullptr};
};

} // namespace Vesk::AppEngine::Testing
