#pragma once

#include <cstdint>
#include <string>

#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"

namespace Vesk::Audio::VSTHost {

// One plug-in of a VST 2 file as the scanner and the loader list it: vendor, name, identifier and
// path, and the slot value made of it. Main thread (the scanner's thread while it lists).
class CVSTPluginPropertyValueFactory : public PluginHost::IAudioPluginPropertyValueFactory {
public:
    CVSTPluginPropertyValueFactory() = default;
    CVSTPluginPropertyValueFactory(std::string vendor, std::string name, int32_t id, std::string path);

    const char* GetVendor() const override { return m_vendor.c_str(); }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetIdText() const override { return m_idText.c_str(); }
    const char* GetPathText() const override { return m_path.c_str(); }
    [[nodiscard]] int32_t GetId() const { return m_id; }
    // Without load: a value naming the plug-in (null for a negative identifier). With load: the
    // value with the plug-in loaded, or null when it does not load.
    PluginHost::IAudioPluginPropertyValue* CreateValue(bool load) const override;
    IAudioPluginPropertyValueFactory* Clone() const override { return new CVSTPluginPropertyValueFactory(*this); }

private:
    std::string m_vendor;
    std::string m_name;
    int32_t m_id = 0;
    std::string m_idText = "0";
    std::string m_path;
};

} // namespace Vesk::Audio::VSTHost
