/*
 * Carries the description of one listed class and turns it into a slot value, loaded or merely
 * described.
 */
#include "audio/pluginhost/vst3/CVST3PluginPropertyValueFactory.h"

#include <memory>

#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"

namespace Vesk::Audio::VST3Host {

CVST3PluginPropertyValueFactory::CVST3PluginPropertyValueFactory(std::string vendor, std::string name, std::string path,
                                                                 const Steinberg::Vst3Iid& classId)
    : m_vendor(std::move(vendor)), m_name(std::move(name)), m_path(std::move(path)), m_classId(classId),
      m_uniqueId(std::string(CVST3PluginPropertyValue::ClassId) + "-" + CVST3PluginPropertyValue::ClassIdText(classId))
{
}

PluginHost::IAudioPluginPropertyValue* CVST3PluginPropertyValueFactory::CreateValue(bool load) const
{
    auto value = std::make_unique<CVST3PluginPropertyValue>();
    // The description goes in first: LoadPlugin then finds the class unchanged and keeps the name
    // instead of clearing it.
    value->SetDescription(m_path, m_classId, m_name);
    // On failure the unique_ptr destroys the half-made value.
    if (load && !value->LoadPlugin(m_path, m_classId))
        return nullptr;
    return value.release();
}

} // namespace Vesk::Audio::VST3Host
