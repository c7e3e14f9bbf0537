#pragma once
// The top-level window a plug-in's editor shows in: hosted plug-ins' editors, the generic editor,
// and the standalone program's main window. The window draws nothing itself: it opens the editor
// inside its content view (on the X11 back end it hands the editor the window's X11 window id, as
// hosted editors expect; elsewhere the content view), keeps the content as large as the editor says,
// gives the editor idle time every 50 ms and passes the keys the editor leaves to an owner widget.
// The object outlives its native window: closing (title bar, Escape, a caller) destroys only the
// native window and closes the editor; the editor stays set, and SetEditor or OpenEditor make a new
// native window. Main thread (every operation; the idle timer runs on the window's own loop).
#include <cstdint>
#include <functional>
#include <string>

#include "audio/plugin/IPluginEditor.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/CWidgetEventsTarget.h"
#include "framework/gui/input/CNativeEventsHandlerHolder.h"
#include "framework/gui/input/CNativeKeyboardTarget.h"
#include "framework/gui/windows/CFrameWindow.h"

namespace Vesk::DataModel {
class IConstObjectInfo;
}
namespace Vesk::GUI {
class IWidget;
}

namespace Vesk::Audio::PluginHost {

class CPluginEditorWindow : public GUI::CFrameWindow {
public:
    static constexpr int kIdlePeriodMs = 50;
    static constexpr const char* kLoadingTitle = "Loading...";
    static constexpr const char* kDefaultPluginName = "Plug-In";

    // The owner widget (not owned, may be null) receives the keys the editor leaves. Turns on
    // close-on-Escape.
    explicit CPluginEditorWindow(GUI::IWidget* owner = nullptr);
    ~CPluginEditorWindow() override;
    CPluginEditorWindow(const CPluginEditorWindow&) = delete;
    CPluginEditorWindow& operator=(const CPluginEditorWindow&) = delete;

    // Replaces the editor (not owned; the caller keeps it alive while set) and makes the native
    // window owned by nativeParent (a Native::CNativeWindow, null: none). The plug-in name is the
    // info's name, "Plug-In" without info. False for a null editor (no native window is kept) or
    // when the editor does not open. The window keeps its shown state.
    bool SetEditor(Plugin::IPluginEditor* editor, const DataModel::IConstObjectInfo* info, void* nativeParent);
    // As SetEditor, with the parent widget's owner window as the parent. False, with the previous
    // editor closed and forgotten, when the parent widget has no native window.
    bool OpenEditor(Plugin::IPluginEditor* editor, const DataModel::IConstObjectInfo* info, GUI::IWidget* parent);
    [[nodiscard]] Plugin::IPluginEditor* GetEditor() const { return m_editor; }

    // The title is prefix + plug-in name + suffix, without separators; it is set again only when a
    // part changed.
    void SetTitlePrefix(const char* prefix);
    void SetTitleAffixes(const char* prefix, const char* suffix);
    // Sizes the content to the editor's size (nothing without a native window or editor).
    void FitToEditor();

    bool CreateNative(GUI::Native::CNativeWindow* parent) override;
    [[nodiscard]] GUI::IWidgetEventsTarget* GetEventsTarget() override { return &m_windowEvents; }
    [[nodiscard]] GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_keyEvents; }

    // What the window hands the editor's Open: the X11 window id of its native window on the X11
    // back end, else its content view. Null without a native window.
    [[nodiscard]] void* GetEditorParent() const;
    // Asked when the user closes the window (its close button, the window manager): false keeps it
    // open. None: it closes.
    void SetCloseQuestion(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }

protected:
    bool WindowShouldClose(GUI::Native::CNativeWindow& window) override;

private:
    // Hears the native window's creation (opens the editor in it) and destruction (closes it).
    class CWindowEvents : private GUI::CNativeEventsHandlerHolder, public GUI::CWidgetEventsTarget {
    public:
        explicit CWindowEvents(CPluginEditorWindow& window);
        bool OnCreate(const GUI::IWindowCreateEvent& event) override;
        void OnDestroy(const GUI::IEvent& event) override;
        void RemoveIdle();

    private:
        void OnIdle();

        CPluginEditorWindow& m_window;
        Core::ICommand* m_idle = nullptr;
    };
    // Passes unused keys to the owner widget, one nested forward of each kind at most.
    class CWindowKeyEvents : public GUI::CNativeKeyboardTarget {
    public:
        CWindowKeyEvents(CPluginEditorWindow& window, GUI::IWidget* owner);
        void OnKeyDown(const GUI::IKeyEvent& event) override;
        void OnKeyUp(const GUI::IKeyEvent& event) override;
        bool AcceptsKey(const GUI::IKeyEvent& event) override;

    private:
        void Forward(const GUI::IKeyEvent& event, int32_t& depth);

        GUI::IWidget* m_owner;
        int32_t m_keyUpDepth = 0;
        int32_t m_keyDownDepth = 0;
    };

    // Takes the size listener off the shown editor and closes it (through the native window when
    // one exists).
    void ReleaseEditor();
    void UpdateTitle();

    Plugin::IPluginEditor* m_editor = nullptr;
    Core::TCommand<CPluginEditorWindow> m_sizeChange{this, &CPluginEditorWindow::FitToEditor};
    CWindowEvents m_windowEvents{*this};
    CWindowKeyEvents m_keyEvents;
    std::string m_titlePrefix;
    std::string m_titleSuffix;
    std::string m_pluginName;
    std::function<bool()> m_mayClose;
};

} // namespace Vesk::Audio::PluginHost
