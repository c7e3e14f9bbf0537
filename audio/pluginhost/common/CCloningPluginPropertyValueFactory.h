#pragma once

#include <memory>
#include <string>

#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"

namespace Vesk::Runtime {
class IClonableNamedObjectsFactory;
}

namespace Vesk::Audio::PluginHost {

// A plug-in as a description file read back gives it: an own clone of the slot value read,
// connected to an own copy of the reader's preferences, and the value's texts taken once. It
// creates nothing: a description only says which plug-in it names. Main thread.
class CCloningPluginPropertyValueFactory : public IAudioPluginPropertyValueFactory {
public:
    CCloningPluginPropertyValueFactory(const IAudioPluginPropertyValue& value,
                                       const Runtime::IClonableNamedObjectsFactory& preferences);
    ~CCloningPluginPropertyValueFactory() override;
    CCloningPluginPropertyValueFactory(const CCloningPluginPropertyValueFactory&) = delete;
    CCloningPluginPropertyValueFactory& operator=(const CCloningPluginPropertyValueFactory&) = delete;

    // The hosted plug-in's vendor; empty when the value holds no plug-in.
    const char* GetVendor() const override { return m_vendor.c_str(); }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetIdText() const override { return m_id.c_str(); }
    const char* GetPathText() const override { return m_path.c_str(); }
    // Always null.
    IAudioPluginPropertyValue* CreateValue(bool) const override { return nullptr; }
    IAudioPluginPropertyValueFactory* Clone() const override;

    [[nodiscard]] const IAudioPluginPropertyValue& GetSlotValue() const { return *m_value; }

private:
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> m_preferences;
    std::unique_ptr<IAudioPluginPropertyValue> m_value;
    std::string m_vendor;
    std::string m_name;
    std::string m_id;
    std::string m_path;
};

} // namespace Vesk::Audio::PluginHost
