#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "audio/plugin/IPluginHolderValue.h"
#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::PluginHost {

// The slot value of one of the product's own effects ("Builtin"): names the effect by its class
// id, creates it through the class registry and keeps its state inside the value as XML text.
// An unknown id leaves the slot empty, reports the effect missing and keeps its state text
// untouched, so the next save writes it again byte for byte. Main thread, as its base.
class CBuiltInPluginPropertyValue : public CAudioPluginPropertyValue, public Plugin::IPluginHolderValue {
public:
    static constexpr const char* ClassId = "{3E2902C6-FFDD-448D-8848-B2BE23C77690}";
    static_assert(std::string_view(ClassId) == Plugin::IPluginHolderValue::kBuiltInSlotValueClassId);

    CBuiltInPluginPropertyValue() = default;
    // Shares the effect; copies the name, the id and the pending state text.
    CBuiltInPluginPropertyValue(const CBuiltInPluginPropertyValue& other);
    ~CBuiltInPluginPropertyValue() override;

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    IDynamicPropertyValue* Clone() const override { return new CBuiltInPluginPropertyValue(*this); }
    const char* GetDisplayName() const override;
    const char* GetIdText() const override;
    const char* GetPathText() const override { return ""; }
    void ReloadPlugin() override;
    // The base's, then the metadata's "host_controller_locked" item.
    void ConnectMetadata(const Runtime::INamedObjectsFactory& metadata) override;
    void DisconnectMetadata(const Runtime::INamedObjectsFactory& metadata) override;
    void ConnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    void DisconnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    const char* GetTypeId() const override { return ClassId; }
    // The common keys, then "type", "pluginID", "savedState", the state key and "pluginName".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Holds plugin (owned, not null) under no id: a plug-in handed over, such as the plug-in
    // itself in one of its own slots.
    void HoldPlugin(Plugin::IAudioPlugin* plugin) override { InstallPlugin(plugin, std::string()); }
    // Creates the effect registered under id; true when one is now loaded.
    bool LoadPluginByID(const char* id);
    const std::string& GetPluginID() const { return m_pluginId; }
    bool HasPendingState() const { return m_pendingState != nullptr; }

    // Registers the value's class-registry factories; true when both were new. Set-up only.
    static bool RegisterFactories();

private:
    void InstallPlugin(Plugin::IAudioPlugin* plugin, const std::string& id);
    std::string StateKey() const;
    void ReleaseHostLock();
    // Whether a preset is loading while the host has locked the controllers.
    bool IsHostLockedPreset(const Serialization::IReadDataStream& stream) const;
    bool ReadState(const Serialization::IReadDataStream& stream);

    std::string m_pluginName;
    std::string m_pluginId;
    std::unique_ptr<std::string> m_pendingState;
    mutable std::string m_idText;
    using HostLockHolder = Core::MTRefCountItem<DataModel::IConstCaptureParam&, Core::OwnedPtr<DataModel::IConstCaptureParam>>;
    HostLockHolder* m_hostLock = nullptr;
};

} // namespace Vesk::Audio::PluginHost
