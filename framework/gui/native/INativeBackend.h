#pragma once
// The native layer's window system: top-level windows with a cairo surface each, the event source
// the loop watches, and the input state the toolkit asks for. Two implementations: the offscreen
// back end (image surfaces and synthetic events) and the X11 back end.
#include "framework/gui/native/INativeEventHandler.h"
#include "framework/gui/native/INativeEventSource.h"
#include "framework/gui/native/NativeEvent.h"
#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace Vesk::GUI::Native {

class CNativeCursor;

// What a window is to the window manager: a main window, a dialog (kept above its owner), one of
// the pop-ups it leaves alone (a menu, the list of a drop-down, a tooltip, a value entry), or the
// start-up splash screen (no frame).
enum class ENativeWindowKind { kNormal, kDialog, kPopupMenu, kDropDownMenu, kToolTip, kPopup, kSplash };

class INativeBackend {
public:
    // A top-level window of that size in points, hidden; 0 on failure.
    // Main thread (as every operation here).
    virtual NativeWindowId CreateWindow(int width, int height, const char* title) = 0;
    virtual void DestroyWindow(NativeWindowId window) = 0;
    virtual void ShowWindow(NativeWindowId window, bool show) = 0;
    // A new size in points (ignored when not positive); the surface is remade.
    virtual void ResizeWindow(NativeWindowId window, int width, int height) = 0;
    // The window's top-left corner on the screen.
    virtual void MoveWindow(NativeWindowId window, int x, int y) = 0;
    virtual void SetWindowTitle(NativeWindowId window, const char* title) = 0;
    // A window without frame the window system leaves alone (popup menus, drag images): it gets no
    // decorations and is placed exactly where it is moved. Set before the window is first shown.
    virtual void SetWindowUndecorated(NativeWindowId window, bool undecorated) = 0;
    [[nodiscard]] virtual bool IsWindowShown(NativeWindowId window) const = 0;
    // Whether anybody can see the window now: mapped by the window system (not hidden or
    // minimised) on a back end that shows its windows. A change arrives as WindowMapChanged.
    [[nodiscard]] virtual bool IsWindowOnScreen(NativeWindowId window) const = 0;
    // The surface the window is painted on; valid until the window is destroyed or resized. Null
    // for an unknown window.
    virtual cairo_surface_t* GetWindowSurface(NativeWindowId window) = 0;
    // Pushes what was painted to the screen.
    virtual void FlushWindow(NativeWindowId window) = 0;
    // Events read by the source go to the handler (may be null: they are dropped).
    virtual void SetEventHandler(INativeEventHandler* handler) = 0;
    virtual INativeEventSource& GetEventSource() = 0;
    // Whether the key of that keysym is held now.
    [[nodiscard]] virtual bool IsKeyDown(uint32_t keysym) = 0;
    // Bit n is set while mouse button n (0 left, 1 right, 2 middle) is held.
    [[nodiscard]] virtual uint32_t GetPressedMouseButtons() = 0;
    // The pointer's position on the screen in points, origin at the top left of the first screen;
    // false when the back end cannot tell.
    [[nodiscard]] virtual bool GetPointerPosition(int& x, int& y) = 0;
    // Shows the cursor over every window of the application, those made later too. The caller
    // keeps the cursor alive while it is shown.
    virtual void ShowCursor(CNativeCursor& cursor) = 0;
    // Tells the window manager the window's kind and the window it belongs to (0: none), which it
    // keeps the window above. Set before the window is first shown.
    virtual void SetWindowKind(NativeWindowId /*window*/, ENativeWindowKind /*kind*/, NativeWindowId /*owner*/) {}
    // The window's top-left corner on the screen as the window system has it now (after the window
    // manager moved or reparented it); false when the back end cannot tell.
    [[nodiscard]] virtual bool GetWindowOrigin(NativeWindowId /*window*/, int& x, int& y)
    {
        x = y = 0;
        return false;
    }
    // The size of the screen the windows show on, in pixels.
    virtual void GetScreenSize(int& width, int& height)
    {
        width = kDefaultScreenWidth;
        height = kDefaultScreenHeight;
    }
    // The part of the screen the window manager leaves to windows (the screen without its panels
    // and docks), top-left origin, in pixels; false (and the whole screen) when the window system
    // does not tell.
    [[nodiscard]] virtual bool GetWorkArea(int& x, int& y, int& width, int& height)
    {
        x = y = 0;
        GetScreenSize(width, height);
        return false;
    }
    // While a pop-up menu is open, every pointer and key event of the application goes through
    // that window (presses outside all windows of ours too); false when the grab was refused.
    virtual bool GrabInput(NativeWindowId /*window*/) { return false; }
    virtual void ReleaseInput() {}
    static constexpr int kDefaultScreenWidth = 1920;
    static constexpr int kDefaultScreenHeight = 1080;
    virtual ~INativeBackend() = default;
};

} // namespace Vesk::GUI::Native
