#pragma once
// A window of ours inside a window of another program: a plug-in editor in the window a host
// hands over (its X11 id). Our window is a child of the host's on the process's shared connection,
// at the top-left corner of the host's window at every embedding, at the size we give it whatever
// the host does with its own window (the host asks ours, and sizes its window from it). Before it
// is embedded (and after), it is
// a placeholder that shows nowhere: its content view can hold the editor hidden, so that the
// editor's size is known before the host gives a window. Main thread. `CNullWindow` (the hidden
// placeholder) and `CIsolationWidget` (ours inside the host's view) of the product's design are
// this window before and after Embed.
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include <memory>

namespace Vesk::GUI::Native {

class CEmbeddingConnection;

class CEmbeddedWindow {
public:
    CEmbeddedWindow();
    // Unembeds.
    ~CEmbeddedWindow();
    CEmbeddedWindow(const CEmbeddedWindow&) = delete;
    CEmbeddedWindow& operator=(const CEmbeddedWindow&) = delete;

    // The view that holds what the window shows.
    [[nodiscard]] CNativeView* GetContentView() { return &m_content; }
    [[nodiscard]] CNativeWindow& GetWindow() { return m_window; }
    // Shows the window inside the host's window at its top-left corner, at that size in points
    // (at least 1 x 1); false when no X server answers or the id is no window. An embedded window
    // moves to the new parent.
    bool Embed(NativeWindowId hostWindow, int width, int height);
    // Takes the window out of the host's window (it is a placeholder again) and gives up the hold
    // on the connection.
    void Unembed();
    [[nodiscard]] bool IsEmbedded() const { return m_id != 0; }
    // Our window's id on the connection; 0 while not embedded.
    [[nodiscard]] NativeWindowId GetId() const { return m_id; }
    // The content's size in points, and our window's while embedded.
    void SetSize(int width, int height);

private:
    CNativeView m_content;
    CNativeWindow m_window{&m_content};
    std::shared_ptr<CEmbeddingConnection> m_connection;
    NativeWindowId m_id = 0;
};

} // namespace Vesk::GUI::Native
