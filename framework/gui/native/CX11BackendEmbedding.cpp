// The X11 back end's windows inside other clients' windows: a plug-in editor shown in the window a
// host hands over. The parent belongs to another connection (usually another toolkit); our window
// is its child on our own connection, at its top-left corner at a size of our own, and survives its
// going away (the connection's errors are trapped).
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/native/X11ErrorTrap.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>

namespace Vesk::GUI::Native {

namespace {

// The input a top-level window of ours hears.
constexpr long kEmbeddedEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                    EnterWindowMask | LeaveWindowMask | ExposureMask | StructureNotifyMask | FocusChangeMask;
constexpr int kMaxEmbeddedSide = 16384;

} // namespace

NativeWindowId CX11Backend::CreateEmbeddedWindow(NativeWindowId parent, int width, int height)
{
    if (!m_display || parent == 0 || width <= 0 || height <= 0 || width > kMaxEmbeddedSide || height > kMaxEmbeddedSide ||
        m_windows.contains(parent) || m_embedded.contains(parent))
        return 0;
    if (!m_trapsErrors) {
        TrapX11Errors(m_display);
        m_trapsErrors = true;
    }
    XWindowAttributes parentAttributes{};
    if (XGetWindowAttributes(m_display, static_cast<::Window>(parent), &parentAttributes) == 0 ||
        !SyncWithoutX11Errors(m_display))
        return 0;
    int const screen = DefaultScreen(m_display);
    // Our own visual and colour map, whatever the parent's are (its depth may differ).
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(m_display, screen);
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(m_display, screen);
    attributes.event_mask = kEmbeddedEventMask;
    ::Window const window =
        XCreateWindow(m_display, static_cast<::Window>(parent), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                      0, DefaultDepth(m_display, screen), InputOutput, DefaultVisual(m_display, screen),
                      CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    // The parent's moves and its destruction reach us on our connection too.
    XSelectInput(m_display, static_cast<::Window>(parent), StructureNotifyMask);
    if (window == 0 || !SyncWithoutX11Errors(m_display)) {
        if (window != 0)
            XDestroyWindow(m_display, window);
        XSelectInput(m_display, static_cast<::Window>(parent), NoEventMask);
        XSync(m_display, False);
        return 0;
    }
    if (::Cursor const cursor = GetShownFontCursor())
        XDefineCursor(m_display, window, cursor);
    cairo_surface_t* surface = cairo_xlib_surface_create(m_display, window, DefaultVisual(m_display, screen), width, height);
    Window& record = m_windows[window];
    record = Window{surface, nullptr, width, height, false, {}};
    CreateInputContext(window, record);
    m_embedded[parent] = window;
    XFlush(m_display);
    return window;
}

void CX11Backend::ForgetEmbedding(NativeWindowId window)
{
    for (auto it = m_embedded.begin(); it != m_embedded.end(); ++it) {
        if (it->second != window)
            continue;
        // The parent may be gone already: the error this gives is trapped.
        XSelectInput(m_display, static_cast<::Window>(it->first), NoEventMask);
        m_embedded.erase(it);
        return;
    }
}

bool CX11Backend::IsEmbedded(NativeWindowId window) const
{
    for (const auto& [parent, child] : m_embedded)
        if (child == window)
            return true;
    return false;
}

bool CX11Backend::HearEmbeddingParent(XEvent& xevent)
{
    if (xevent.type != ConfigureNotify && xevent.type != DestroyNotify)
        return false;
    auto const found = m_embedded.find(xevent.xany.window);
    if (found == m_embedded.end() || (xevent.type == ConfigureNotify && xevent.xconfigure.window != xevent.xconfigure.event))
        return false;
    // Our window went with a destroyed parent; the editor still closes it as usual. A parent that
    // moved took ours along: the screen origin is asked again (pop-ups open from it). Its size is
    // the host's own business.
    if (xevent.type == ConfigureNotify)
        DispatchMoveIfAny(found->second);
    return true;
}

} // namespace Vesk::GUI::Native
