#pragma once
// The editor window of one effect slot as the load-plug-in action drives it: it owns the window
// (made on the first open), opens the plug-in's editor in it (or the generic editor of the skin
// file for a plug-in without one), titles it, keeps it above other windows when asked, and keeps
// the window's position and the two position parameters in step both ways without echo: the
// window follows the parameters, a move by the user writes them. A position of 9999999 means none:
// the window is then centred. When the user closes the window the owner's command runs (it turns
// the show-editor parameter off). Main thread.
#include <memory>
#include <string>

#include "audio/pluginhost/common/IPluginEditorControl.h"
#include "framework/core/core/C2DPoint.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::Plugin {
class IHostedSkinEditor;
class IPluginEditor;
} // namespace Vesk::Audio::Plugin
namespace Vesk::GUI {
class IWidget;
}

namespace Vesk::Audio::PluginHost {

class CPluginEditorWindow;

// What the window follows, bound by the action; every pointer may be null and must outlive the
// control.
struct SPluginEditorBindings {
    GUI::IWidget* hostWidget = nullptr;
    DataModel::ICaptureParam* editorX = nullptr;
    DataModel::ICaptureParam* editorY = nullptr;
    DataModel::IConstCaptureParam* alwaysOnTop = nullptr;
    DataModel::IConstCaptureParam* alive = nullptr;
    // The skin's zoom in percent.
    DataModel::IConstCaptureParam* zoom = nullptr;
    DataModel::ICaptureString* customName = nullptr;
    std::string displayPrefix;
    std::string genericEditorSkinPath;
};

class CPluginEditorControl : public IPluginEditorControl {
public:
    static constexpr double kNoPosition = 9999999.0;

    // userClosed (not owned, may be null) runs after the user closed the window.
    CPluginEditorControl(SPluginEditorBindings bindings, Core::ICommand* userClosed);
    // Deletes the window.
    ~CPluginEditorControl() override;
    CPluginEditorControl(const CPluginEditorControl&) = delete;
    CPluginEditorControl& operator=(const CPluginEditorControl&) = delete;

    [[nodiscard]] bool HasWindow() const override { return m_window != nullptr; }
    [[nodiscard]] bool IsWindowCreated() const override;
    void OpenEditor(Plugin::IAudioPlugin& plugin) override;
    void DestroyNativeWindow() override;
    void DeleteWindow() override;
    void DetachEditor() override;
    void SetTitlePrefix(const char* prefix) override;
    void CenterAndRaise(bool onTop) override;

    // Moves the window where the position parameters say (centred for 9999999); nothing without a
    // window or while the slot is not alive.
    void ApplyPosition();
    // Null until the first open.
    [[nodiscard]] CPluginEditorWindow* GetWindow() const { return m_window.get(); }

private:
    // The plug-in's own editor, else the generic one when a skin file is given, else null.
    Plugin::IPluginEditor* ChooseEditor(Plugin::IAudioPlugin& plugin);
    void Raise();
    void UpdateTitle(Plugin::IAudioPlugin& plugin);
    [[nodiscard]] bool IsAlive() const;
    void ListenToMoves(bool listen);
    void ListenToPositionParams(bool listen);
    void OnWindowFrameChanged();
    void OnWindowClosed();

    SPluginEditorBindings m_bindings;
    Core::ICommand* m_userClosed;
    std::unique_ptr<CPluginEditorWindow> m_window;
    std::unique_ptr<Plugin::IHostedSkinEditor> m_genericEditor;
    // Where the window was last placed or seen: a frame change elsewhere is a move.
    Core::C2DPoint m_knownPosition;
    bool m_listeningToMoves = false;
    bool m_listeningToParams = false;
    Core::TCommand<CPluginEditorControl> m_onFrameChanged{this, &CPluginEditorControl::OnWindowFrameChanged};
    Core::TCommand<CPluginEditorControl> m_onClosed{this, &CPluginEditorControl::OnWindowClosed};
    Core::TCommand<CPluginEditorControl> m_onPositionParam{this, &CPluginEditorControl::ApplyPosition};
};

} // namespace Vesk::Audio::PluginHost
