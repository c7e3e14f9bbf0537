#pragma once

#include <string>

#include "audio/pluginhost/au/CAUPluginPropertyValue.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"

namespace Vesk::Audio::AUHost {

// One listed Audio Unit that can make its slot value (the scanner's and the load action's
// entries). Main thread.
class CAUPluginPropertyValueFactory : public PluginHost::IAudioPluginPropertyValueFactory {
public:
    CAUPluginPropertyValueFactory() = default;
    CAUPluginPropertyValueFactory(const AUComponentId& id, std::string name, std::string vendor);

    const char* GetVendor() const override { return m_vendor.c_str(); }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetIdText() const override { return m_idText.c_str(); }
    // Units have no path here.
    const char* GetPathText() const override { return nullptr; }
    // With load, null when the unit cannot be created.
    PluginHost::IAudioPluginPropertyValue* CreateValue(bool load) const override;
    IAudioPluginPropertyValueFactory* Clone() const override { return new CAUPluginPropertyValueFactory(*this); }

    void Set(const AUComponentId& id, std::string name, std::string vendor);
    [[nodiscard]] const AUComponentId& GetComponentId() const { return m_id; }

private:
    AUComponentId m_id;
    std::string m_name;
    std::string m_vendor;
    std::string m_idText;
};

} // namespace Vesk::Audio::AUHost
