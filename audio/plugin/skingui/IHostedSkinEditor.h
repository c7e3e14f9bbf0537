#pragma once
// A skin shown as the editor of a hosted plug-in that has no editor of its own: what plug-in
// hosting's editor widget and load-plug-in action use. The editor reaches only what such a
// plug-in gives: its product information, its process information and its parameters.
// Destroying it disconnects the editor first. Main thread.

namespace Vesk::Audio::Plugin {

class IAudioPlugin;
class IPluginEditor;

class IHostedSkinEditor {
public:
    // Connects the plug-in (null disconnects); the plug-in already connected changes nothing.
    // The plug-in must stay alive while connected.
    virtual void SetHostedPlugin(IAudioPlugin* plugin) = 0;
    // The skin to show, without reloading the one shown.
    virtual void SetHostedSkinFile(const char* path) = 0;
    // The editor face a host opens, sizes and closes.
    [[nodiscard]] virtual IPluginEditor& GetHostedEditor() = 0;
    virtual void SetHostedFlag(bool hosted) = 0;
    virtual ~IHostedSkinEditor() = default;
};

} // namespace Vesk::Audio::Plugin
