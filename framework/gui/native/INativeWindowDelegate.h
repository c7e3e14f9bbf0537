#pragma once

namespace Vesk::GUI::Native {

class CNativeWindow;
struct NativeEvent;

// What a native window asks and tells the object that drives it. Main thread.
class INativeWindowDelegate {
public:
    // A user close (close button, Escape where allowed): true lets the window close.
    virtual bool WindowShouldClose(CNativeWindow& window) = 0;
    // The window is closing (its owned windows are already closed).
    virtual void WindowWillClose(CNativeWindow& window) = 0;
    // The content size or the place on the screen changed.
    virtual void WindowDidResize(CNativeWindow& window) = 0;
    virtual void WindowDidMove(CNativeWindow& window) = 0;
    // Escape reached the window (no view took it); answers whether it was handled.
    virtual bool WindowCancelOperation(CNativeWindow& window) = 0;
    // A key down or up that no view took; answers whether it was handled. Here: the window's own
    // handling (CNativeWindow::PerformDefaultKey).
    virtual bool WindowKeyEvent(CNativeWindow& window, NativeEvent& event);
    virtual ~INativeWindowDelegate() = default;
};

} // namespace Vesk::GUI::Native
