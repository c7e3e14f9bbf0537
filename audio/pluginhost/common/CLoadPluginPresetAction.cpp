/*
 * Reaches the plug-in by two separate routes. Execute looks it up in the slot at the moment of the
 * call, while the path sync works on a holder that OnPluginChanged references and subscribes to.
 * Connect runs OnPluginChanged and SyncPath once by hand, so the string is right before the first
 * event arrives. Later preset changes come in through OnPresetChanged, which posts SyncPath to the
 * invoker's thread. Disconnect takes all of this down again and must come before destruction.
 */
#include "audio/pluginhost/common/CLoadPluginPresetAction.h"

#include <memory>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/presets/IPresetsManager.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

namespace {

// The holder of the plug-in in the property's value; null for an empty slot or another value.
Core::IRefCountItem<Plugin::IAudioPlugin*>* HolderOf(const DataModel::IConstCaptureCustomProperty& property)
{
    const auto* value =
        static_cast<const IAudioPluginPropertyValue*>(property.GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
    return value != nullptr ? value->GetPlugin() : nullptr;
}

Plugin::IPresetsManager* PresetsOf(Core::IRefCountItem<Plugin::IAudioPlugin*>* holder)
{
    Plugin::IAudioPlugin* plugin = holder != nullptr ? holder->Get() : nullptr;
    return plugin != nullptr ? plugin->GetPresetsManager() : nullptr;
}

} // namespace

CLoadPluginPresetAction::CLoadPluginPresetAction(const Containers::IConstNamedAttributes& attributes)
    : m_propertyId(AppEngine::ActionAttributes::ReadText(attributes, "plugin_property_id")),
      m_pathId(AppEngine::ActionAttributes::ReadText(attributes, "preset_path_string_id")),
      m_sync(Containers::IsAttributeTrue(attributes, "sync_path"))
{
}

bool CLoadPluginPresetAction::Connect(AppEngine::IAppModelConnect& model)
{
    // Connecting again first drops the old listeners and holder, so nothing is subscribed twice.
    Disconnect();
    m_invoker = model.GetThreadInvoker();
    (void)ConnectId(model, m_propertyId, "object", m_property);
    if (m_property != nullptr)
        m_property->GetValueChangedEventProvider().AddListenerRef(m_onPluginChanged);
    (void)ConnectId(model, m_pathId, "object", m_path);
    OnPluginChanged();
    SyncPath();
    // A false result does not undo what was found: the property listener may be in place, so
    // Disconnect is still needed.
    return m_property != nullptr && m_path != nullptr;
}

void CLoadPluginPresetAction::Disconnect()
{
    if (m_property != nullptr)
        m_property->GetValueChangedEventProvider().RemoveListenerRef(m_onPluginChanged);
    LetGoOfHolder();
    // The preset listener is gone: a sync posted before stays inert.
    m_posts.Revoke();
    m_property = nullptr;
    m_path = nullptr;
    m_invoker = nullptr;
}

void CLoadPluginPresetAction::LetGoOfHolder()
{
    // Unsubscribing comes before Release, because the presets manager belongs to the plug-in and
    // may go with its last reference.
    if (m_subscribed != nullptr) {
        m_subscribed->GetPresetChangedEvents().RemoveListenerRef(m_onPresetChanged);
        m_subscribed = nullptr;
    }
    if (m_holder != nullptr) {
        (void)m_holder->Release();
        m_holder = nullptr;
    }
}

Plugin::IPresetsManager* CLoadPluginPresetAction::HeldPresets() const
{
    return PresetsOf(m_holder);
}

void CLoadPluginPresetAction::OnPluginChanged()
{
    // With sync off no holder is ever taken, so HeldPresets stays null and SyncPath leaves the
    // string alone.
    if (m_property == nullptr || !m_sync)
        return;
    const auto* value =
        static_cast<const IAudioPluginPropertyValue*>(m_property->GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
    if (value == nullptr)
        return;
    Core::IRefCountItem<Plugin::IAudioPlugin*>* holder = value->GetPlugin();
    // The property can report a change while the plug-in stays the same; the subscription is then
    // kept as it is.
    if (holder == m_holder)
        return;
    LetGoOfHolder();
    if (holder == nullptr)
        return;
    (void)holder->AddRef();
    m_holder = holder;
    m_subscribed = HeldPresets();
    if (m_subscribed != nullptr)
        m_subscribed->GetPresetChangedEvents().AddListenerRef(m_onPresetChanged);
}

// Any thread.
void CLoadPluginPresetAction::OnPresetChanged()
{
    if (m_sync && m_invoker != nullptr)
        (void)m_posts.Post(*m_invoker, *this, &CLoadPluginPresetAction::SyncPath);
}

void CLoadPluginPresetAction::SyncPath()
{
    Plugin::IPresetsManager* presets = HeldPresets();
    if (presets == nullptr || m_path == nullptr)
        return;
    // The returned array is owned by the caller and freed with delete[] here. A null path empties
    // the string.
    const std::unique_ptr<char[]> path(presets->GetCurrentPresetPath());
    m_path->SetValue(path != nullptr ? path.get() : "");
}

void CLoadPluginPresetAction::Execute()
{
    if (m_property == nullptr || m_path == nullptr)
        return;
    const char* path = m_path->GetValue();
    if (path == nullptr || path[0] == '\0')
        return;
    // Copied because the pointer comes from the model's string, which a sync may rewrite once the
    // load changes the preset.
    const std::string file = path;
    if (Plugin::IPresetsManager* presets = PresetsOf(HolderOf(*m_property)))
        (void)presets->LoadPresetFile(file.c_str(), nullptr);
}

} // namespace Vesk::Audio::PluginHost
