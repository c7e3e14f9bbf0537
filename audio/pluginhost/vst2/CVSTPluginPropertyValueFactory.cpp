/*
 * Turns one listed plug-in into a new slot value that the caller owns, either naming the plug-in
 * only or with it loaded.
 */
#include "audio/pluginhost/vst2/CVSTPluginPropertyValueFactory.h"

#include <memory>

#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"

namespace Vesk::Audio::VSTHost {

CVSTPluginPropertyValueFactory::CVSTPluginPropertyValueFactory(std::string vendor, std::string name, int32_t id, std::string path)
    : m_vendor(std::move(vendor)), m_name(std::move(name)), m_id(id), m_idText(std::to_string(id)), m_path(std::move(path))
{
}

PluginHost::IAudioPluginPropertyValue* CVSTPluginPropertyValueFactory::CreateValue(bool load) const
{
    auto value = std::make_unique<CVSTPluginPropertyValue>();
    if (!load) {
        // The identifier is checked only on this path; with load, a negative one still reaches
        // LoadPlugin.
        if (m_id < 0)
            return nullptr;
        value->SetIdentity(m_path, m_id, m_name);
        return value.release();
    }
    // On failure the unique_ptr deletes the half-made value.
    if (!value->LoadPlugin(m_path, m_id, m_name))
        return nullptr;
    return value.release();
}

} // namespace Vesk::Audio::VSTHost
