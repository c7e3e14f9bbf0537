#pragma once
// The skin action "PluginHost::LoadPluginPreset": executing it loads the preset file named by a
// string of the model into the presets manager of the plug-in hosted in an effect slot. With
// "sync_path" on, the string follows the plug-in: each preset change the plug-in reports sets it
// to the plug-in's current preset path.
// Threads: the GUI thread, except the preset-change listener, which runs on whatever thread the
// plug-in notifies from and only posts the sync step, through a guard that Disconnect revokes.
#include <string>

#include "audio/pluginhost/common/CPostGuard.h"
#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Containers {
class IConstNamedAttributes;
}
namespace Vesk::Audio::Plugin {
class IAudioPlugin;
class IPresetsManager;
} // namespace Vesk::Audio::Plugin

namespace Vesk::Audio::PluginHost {

class CLoadPluginPresetAction : public AppEngine::CBaseCustomAction {
public:
    // "plugin_property_id", "preset_path_string_id", "sync_path" ("true" or "1").
    explicit CLoadPluginPresetAction(const Containers::IConstNamedAttributes& attributes);
    // Does not disconnect: the owner disconnects first.
    ~CLoadPluginPresetAction() override = default;

    // Loads the file named by the path string into the slot plug-in's presets manager; nothing
    // for an empty path, an empty slot or a plug-in without presets manager.
    void Execute() override;
    // True when both the slot property and the path string were found.
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

    [[nodiscard]] bool IsSyncOn() const { return m_sync; }

private:
    using Command = Core::TCommand<CLoadPluginPresetAction>;

    [[nodiscard]] Plugin::IPresetsManager* HeldPresets() const;
    void OnPluginChanged();
    void OnPresetChanged();
    void SyncPath();
    void LetGoOfHolder();

    std::string m_propertyId;
    std::string m_pathId;
    bool m_sync;
    System::IThreadInvoker* m_invoker = nullptr;
    Core::IRefCountItem<Plugin::IAudioPlugin*>* m_holder = nullptr;
    Plugin::IPresetsManager* m_subscribed = nullptr;
    DataModel::IConstCaptureCustomProperty* m_property = nullptr;
    DataModel::ICaptureString* m_path = nullptr;
    CPostGuard m_posts;
    Command m_onPluginChanged{this, &CLoadPluginPresetAction::OnPluginChanged};
    Command m_onPresetChanged{this, &CLoadPluginPresetAction::OnPresetChanged};
};

} // namespace Vesk::Audio::PluginHost
