#pragma once

#include <string>

#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"
#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::VST3Host {

// One audio-module class of a VST3 bundle that can make its slot value (the scanner's and the
// load action's entries): vendor, name, path, class identifier, and the unique identifier text
// "<slot value class id>-<32 hexadecimal characters>". Main thread, or the scanner's thread.
class CVST3PluginPropertyValueFactory : public PluginHost::IAudioPluginPropertyValueFactory {
public:
    CVST3PluginPropertyValueFactory() = default;
    CVST3PluginPropertyValueFactory(std::string vendor, std::string name, std::string path, const Steinberg::Vst3Iid& classId);

    const char* GetVendor() const override { return m_vendor.c_str(); }
    const char* GetName() const override { return m_name.c_str(); }
    // The unique identifier text.
    const char* GetIdText() const override { return m_uniqueId.c_str(); }
    const char* GetPathText() const override { return m_path.c_str(); }
    // With load: the class loaded, or null when it cannot be; without: the description only.
    PluginHost::IAudioPluginPropertyValue* CreateValue(bool load) const override;
    IAudioPluginPropertyValueFactory* Clone() const override { return new CVST3PluginPropertyValueFactory(*this); }

    [[nodiscard]] const Steinberg::Vst3Iid& GetClassId() const { return m_classId; }

private:
    std::string m_vendor;
    std::string m_name;
    std::string m_path;
    Steinberg::Vst3Iid m_classId{};
    std::string m_uniqueId;
};

} // namespace Vesk::Audio::VST3Host
