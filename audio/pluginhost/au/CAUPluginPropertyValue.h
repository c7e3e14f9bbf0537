#pragma once

#include <memory>
#include <string>

#include "audio/pluginhost/au/CAUStateData.h"
#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Audio::AUHost {

class CAUPluginAdapter;

// The identity of a hosted Audio Unit: its component type, subtype and manufacturer.
struct AUComponentId {
    Platform::AU::OSType type = 0;
    Platform::AU::OSType subType = 0;
    Platform::AU::OSType manufacturer = 0;
    bool operator==(const AUComponentId& other) const = default;
};

// The slot value of a hosted Audio Unit: names the unit by its component identity (only units of
// the component registry are ever instantiated), saves its state inside the value, and keeps the
// last state document unchanged while the unit is missing or loading is off, writing it back on
// save. Main thread, as its base.
class CAUPluginPropertyValue : public PluginHost::CAudioPluginPropertyValue {
public:
    static constexpr const char* ClassId = "{79935EFF-4C1D-46F0-8D57-A07A821A3345}";
    static constexpr const char* kFormatText = "Audio Unit";

    CAUPluginPropertyValue() = default;
    // Shares the unit; copies the identity, the name and a kept state.
    CAUPluginPropertyValue(const CAUPluginPropertyValue& other);
    ~CAUPluginPropertyValue() override;

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    IDynamicPropertyValue* Clone() const override { return new CAUPluginPropertyValue(*this); }
    const char* GetDisplayName() const override;
    // "manu-type-subt".
    const char* GetIdText() const override;
    const char* GetPathText() const override { return ""; }
    void ReloadPlugin() override;
    void ConnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    void DisconnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Creates the unit of the identity; true when one is now loaded.
    bool LoadPlugin(const AUComponentId& id, const std::string& name);
    // Only stores the identity and the name (the value keeps a state and no unit).
    void SetIdentity(const AUComponentId& id, const std::string& name);
    [[nodiscard]] const AUComponentId& GetComponentId() const { return m_id; }
    [[nodiscard]] bool HasStoredState() const { return m_stored != nullptr; }
    // The name of the nested state object: "plugin" + type + "_" + manufacturer + "_" + subtype.
    [[nodiscard]] std::string StateObjectName() const;
    // "manu-type-subt" of an identity.
    [[nodiscard]] static std::string IdText(const AUComponentId& id);

    // Registers the value's class-registry factories (both interface ids). Set-up only.
    static bool RegisterFactories();
    // Done when the module's statics are initialised.
    static const bool Registered;

private:
    void SetAdapter(std::unique_ptr<CAUPluginAdapter> adapter, const AUComponentId& id);
    CAUPluginAdapter* GetAdapter() const;
    bool ReadStateObject(const Serialization::IReadDataStream& stream, Serialization::IDeSerialize& target) const;

    AUComponentId m_id;
    std::string m_name;
    std::unique_ptr<CAUStateData> m_stored;
    mutable std::string m_idText;
};

} // namespace Vesk::Audio::AUHost
