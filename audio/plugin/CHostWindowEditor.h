#pragma once
// A plug-in's editor in the window a Linux host hands over (an X11 window id of another program,
// as VST 2's effEditOpen and VST3's attached give it): our window becomes a child of the host's
// on the process's shared X connection and the editor opens in it. The host's id is never taken
// for anything of ours. Before the host gives a window the editor can open hidden in a placeholder,
// so that the host can size its window from the editor's real size. Closing leaves nothing
// behind: our window goes, and with the last editor of the process the connection. The host
// serves the connection's events by calling Serve from its loop. Main thread (the host's GUI
// thread).
#include <cstdint>

#include "audio/plugin/IPluginEditor.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/native/CEmbeddedWindow.h"

namespace Vesk::Audio::Plugin {

class CHostWindowEditor {
public:
    // The editor is not owned.
    explicit CHostWindowEditor(IPluginEditor& editor);
    ~CHostWindowEditor();
    CHostWindowEditor(const CHostWindowEditor&) = delete;
    CHostWindowEditor& operator=(const CHostWindowEditor&) = delete;

    // The editor's size; when it is not open it opens in the placeholder first.
    [[nodiscard]] ICustomPluginGUI::CSize GetSize();
    // Opens the editor in the host's window (an open one moves there); false when the id is no
    // window, no X server answers or the editor does not open.
    [[nodiscard]] bool Open(uintptr_t hostWindow);
    void Close();
    // Open in a host's window.
    [[nodiscard]] bool IsOpen() const { return m_open; }
    // Our window inside the host's; 0 while not open.
    [[nodiscard]] uintptr_t GetWindowId() const { return m_window.GetId(); }

    // Runs what is due for the process's editors without waiting: their timers, posted work and
    // the connection's events.
    static void Serve();
    // The descriptor of the connection that the host's loop watches; -1 while no editor is open.
    [[nodiscard]] static int GetConnectionDescriptor();

private:
    // The editor's new size becomes our window's.
    void OnSizeChanged();

    IPluginEditor& m_editor;
    GUI::Native::CEmbeddedWindow m_window;
    bool m_open = false;
    bool m_inPlaceholder = false;
    Core::TCommand<CHostWindowEditor> m_sizeCommand{this, &CHostWindowEditor::OnSizeChanged};
};

} // namespace Vesk::Audio::Plugin
