#pragma once
// What the tests of the slot actions share: a slot value around the fake hosted plug-in (or
// around none, optionally still loading), and a skin model on an invoker whose thread is the
// test's own, with the slot property and the objects the actions bind to.
#include <atomic>
#include <cstring>
#include <memory>

#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/IDelayLoadedPropertyValue.h"
#include "tests/support/CPumpedInvoker.h"
#include "tests/support/appengine/SCustomActionFixture.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace Vesk::TestSupport {

// A slot value holding the fake plug-in (owned by the value's shared holder) or nothing; a value
// made with a loading flag offers the delayed-load face and answers that flag.
class CTestSlotValue : public Audio::PluginHost::CAudioPluginPropertyValue, public DataModel::Objects::IDelayLoadedPropertyValue {
public:
    explicit CTestSlotValue(CFakeAudioPlugin* plugin, std::shared_ptr<std::atomic<bool>> loading = nullptr)
        : m_loading(std::move(loading))
    {
        if (plugin != nullptr)
            SetPlugin(plugin);
    }
    CTestSlotValue(const CTestSlotValue& other) : CAudioPluginPropertyValue(other), m_loading(other.m_loading) {}

    const char* GetDisplayName() const override { return "Test"; }
    const char* GetIdText() const override { return ""; }
    const char* GetPathText() const override { return ""; }
    void ReloadPlugin() override {}
    void ConnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    void DisconnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    IDynamicPropertyValue* Clone() const override { return new CTestSlotValue(*this); }
    const char* GetTypeId() const override { return "{3B0C7D52-6E1A-4F89-A2D4-5C6B7E8F9A01}"; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

    void* GetMember(const char* id) override { return const_cast<void*>(std::as_const(*this).GetMember(id)); }
    const void* GetMember(const char* id) const override
    {
        if (m_loading != nullptr && id != nullptr && std::strcmp(id, IDelayLoadedPropertyValue::InterfaceId) == 0)
            return static_cast<const IDelayLoadedPropertyValue*>(this);
        return CAudioPluginPropertyValue::GetMember(id);
    }
    Core::IDestroy* RegisterLoadHandler(CHandler&) override { return nullptr; }
    bool IsLoadPending() const override { return m_loading != nullptr && m_loading->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_loading;
};

// A skin model whose invoker's thread is the one that built the fixture, with the slot property.
struct SSlotModelFixture : AppEngine::Testing::TCustomActionFixture<CPumpedInvoker> {
    DataModel::Objects::CCaptureCustomProperty& PublishSlot(const char* id)
    {
        auto* property = new DataModel::Objects::CCaptureCustomProperty;
        (void)model->AddCustomProperty(id, property, nullptr, 1);
        return *property;
    }
};

} // namespace Vesk::TestSupport
