#pragma once

namespace Vesk::Audio::Plugin {
class IAudioPlugin;
}

namespace Vesk::Audio::PluginHost {

// The editor window of one effect slot as the load-plug-in action drives it while the slot's
// plug-in changes: the window object outlives its native window, which is destroyed when the
// editor hides and built again when it shows. Main thread.
class IPluginEditorControl {
public:
    // Whether the window object exists.
    [[nodiscard]] virtual bool HasWindow() const = 0;
    // Whether the window object exists and its native window is created.
    [[nodiscard]] virtual bool IsWindowCreated() const = 0;
    // Opens the plug-in's editor in the window (made when missing), placed, titled and shown as
    // the slot's parameters say; nothing without a host widget.
    virtual void OpenEditor(Plugin::IAudioPlugin& plugin) = 0;
    // Destroys the native window; the window object stays.
    virtual void DestroyNativeWindow() = 0;
    // Stops observing the window, destroys its native window and deletes it.
    virtual void DeleteWindow() = 0;
    // The plug-in is being replaced: the window lets go of the old plug-in's editor.
    virtual void DetachEditor() = 0;
    // Centres the window on the screen, then brings it to the front, or shows it above every
    // other window when onTop is set.
    virtual void CenterAndRaise(bool onTop) = 0;
    // What the window's title starts with.
    virtual void SetTitlePrefix(const char* prefix) = 0;
    virtual ~IPluginEditorControl() = default;
};

} // namespace Vesk::Audio::PluginHost
