/*
 * Takes a snapshot of a slot value: clones it, connects the clone to a private copy of the
 * preferences and copies out its texts. Later changes to the value handed in do not reach those
 * texts, and the destructor undoes the connection before the clone goes.
 */
#include "audio/pluginhost/common/CCloningPluginPropertyValueFactory.h"

#include "framework/core/core/VeskAssert.h"

#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"

namespace Vesk::Audio::PluginHost {

namespace {

// Null becomes empty, since a std::string must not be built from a null pointer.
std::string TextOf(const char* text)
{
    return text != nullptr ? text : "";
}

IAudioPluginPropertyValue* CloneSlotValue(const IAudioPluginPropertyValue& value)
{
    DataModel::Objects::IDynamicPropertyValue* clone = value.Clone();
    auto* slotValue = clone != nullptr
                          ? static_cast<IAudioPluginPropertyValue*>(clone->QueryInterface(IAudioPluginPropertyValue::InterfaceId))
                          : nullptr;
    // A clone without the slot interface is still owned here, so it is deleted and the caller gets
    // null.
    if (slotValue == nullptr)
        delete clone;
    return slotValue;
}

} // namespace

CCloningPluginPropertyValueFactory::CCloningPluginPropertyValueFactory(const IAudioPluginPropertyValue& value,
                                                                       const Runtime::IClonableNamedObjectsFactory& preferences)
    : m_preferences(preferences.Clone()), m_value(CloneSlotValue(value))
{
    VESK_ASSERT(m_value != nullptr);
    if (m_preferences)
        m_value->ConnectPreferences(*m_preferences);
    m_name = TextOf(m_value->GetDisplayName());
    m_id = TextOf(m_value->GetIdText());
    m_path = TextOf(m_value->GetPathText());
    if (auto* plugin = static_cast<const Plugin::IAudioPlugin*>(m_value->QueryInterfaceConst(Plugin::IAudioPlugin::InterfaceId)))
        m_vendor = TextOf(plugin->GetProductInfo().GetVendor());
}

CCloningPluginPropertyValueFactory::~CCloningPluginPropertyValueFactory()
{
    // The clone was given a reference to m_preferences, so it is disconnected while both still
    // exist.
    if (m_preferences)
        m_value->DisconnectPreferences(*m_preferences);
    m_value.reset();
}

IAudioPluginPropertyValueFactory* CCloningPluginPropertyValueFactory::Clone() const
{
    return new CCloningPluginPropertyValueFactory(*m_value, *m_preferences);
}

} // namespace Vesk::Audio::PluginHost
