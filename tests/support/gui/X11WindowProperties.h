#pragma once
// What the X server knows of a window, read from a test's own connection, for tests that check
// our windows as a window manager sees them: their place on the screen, whether they show, and
// the properties a desktop reads (WM_CLASS, _NET_WM_PID, WM_TRANSIENT_FOR, _NET_WM_WINDOW_TYPE).
// A window that is gone answers false, 0 or empty.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>
#include <string>

namespace Vesk::TestSupport {

// The window's top-left corner on the screen.
inline bool RootOrigin(Display* display, ::Window window, int& x, int& y)
{
    ::Window child = 0;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

inline bool ShowsOnScreen(Display* display, ::Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The window manager leaves it alone (no frame, no placement of its own).
inline bool IsOverrideRedirect(Display* display, ::Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.override_redirect == True;
}

// The property's bytes (32-bit items as the longs Xlib hands them).
inline std::string PropertyBytes(Display* display, ::Window window, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    if (XGetWindowProperty(display, window, property, 0, 64, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr)
        bytes.assign(reinterpret_cast<const char*>(data),
                     count * (format == 32 ? sizeof(long) : static_cast<size_t>(format / 8)));
    if (data)
        XFree(data);
    return bytes;
}

// The first 32-bit item of the property; -1 without one.
inline long CardinalProperty(Display* display, ::Window window, const char* name)
{
    const std::string bytes = PropertyBytes(display, window, XInternAtom(display, name, False));
    long value = -1;
    if (bytes.size() >= sizeof value)
        std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

inline ::Window TransientFor(Display* display, ::Window window)
{
    ::Window owner = 0;
    return XGetTransientForHint(display, window, &owner) != 0 ? owner : 0;
}

// The name of the window's first _NET_WM_WINDOW_TYPE ("_NET_WM_WINDOW_TYPE_DIALOG"); empty without.
inline std::string WindowType(Display* display, ::Window window)
{
    const long atom = CardinalProperty(display, window, "_NET_WM_WINDOW_TYPE");
    if (atom <= 0)
        return {};
    char* name = XGetAtomName(display, static_cast<Atom>(atom));
    std::string text = name != nullptr ? name : "";
    if (name)
        XFree(name);
    return text;
}

} // namespace Vesk::TestSupport
