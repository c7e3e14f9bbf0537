/*
 * Describes one unit by its codes, name and vendor, and makes slot values from that on request.
 * Set replaces everything at once, so the id text keeps matching the codes when an iterator reuses
 * the object.
 */
#include "audio/pluginhost/au/CAUPluginPropertyValueFactory.h"

#include <memory>

namespace Vesk::Audio::AUHost {

CAUPluginPropertyValueFactory::CAUPluginPropertyValueFactory(const AUComponentId& id, std::string name, std::string vendor)
{
    Set(id, std::move(name), std::move(vendor));
}

void CAUPluginPropertyValueFactory::Set(const AUComponentId& id, std::string name, std::string vendor)
{
    m_id = id;
    m_name = std::move(name);
    m_vendor = std::move(vendor);
    m_idText = CAUPluginPropertyValue::IdText(id);
}

PluginHost::IAudioPluginPropertyValue* CAUPluginPropertyValueFactory::CreateValue(bool load) const
{
    auto value = std::make_unique<CAUPluginPropertyValue>();
    // A failed load deletes the new value through the unique_ptr.
    if (load) {
        if (!value->LoadPlugin(m_id, m_name))
            return nullptr;
    } else {
        value->SetIdentity(m_id, m_name);
    }
    return value.release();
}

} // namespace Vesk::Audio::AUHost
