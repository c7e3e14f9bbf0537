// The X11 back end's screen: its size, and the work area the window manager leaves to windows
// (_NET_WORKAREA: one rectangle per desktop, the current one from _NET_CURRENT_DESKTOP). Both root
// properties are outside input: read at a bounded length, and the rectangle is kept on the screen.
#include "framework/gui/native/CX11Backend.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <vector>

namespace Vesk::GUI::Native {

namespace {

// The most desktops whose work areas are read.
constexpr long kMaxDesktops = 64;

// The root window's CARDINAL property of that name, at most maxItems of it; empty when it is
// missing or of another kind.
std::vector<long> ReadCardinals(Display* display, const char* name, long maxItems)
{
    std::vector<long> values;
    Atom const property = XInternAtom(display, name, True);
    if (property == None)
        return values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, maxItems, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) != Success)
        return values;
    if (data != nullptr && type == XA_CARDINAL && format == 32) {
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + std::min<unsigned long>(count, static_cast<unsigned long>(maxItems)));
    }
    if (data != nullptr)
        XFree(data);
    return values;
}

} // namespace

void CX11Backend::GetScreenSize(int& width, int& height)
{
    if (!m_display) {
        INativeBackend::GetScreenSize(width, height);
        return;
    }
    int const screen = DefaultScreen(m_display);
    width = DisplayWidth(m_display, screen);
    height = DisplayHeight(m_display, screen);
}

bool CX11Backend::GetWorkArea(int& x, int& y, int& width, int& height)
{
    int screenWidth = 0;
    int screenHeight = 0;
    GetScreenSize(screenWidth, screenHeight);
    x = y = 0;
    width = screenWidth;
    height = screenHeight;
    if (!m_display)
        return false;
    const std::vector<long> areas = ReadCardinals(m_display, "_NET_WORKAREA", 4 * kMaxDesktops);
    const std::vector<long> current = ReadCardinals(m_display, "_NET_CURRENT_DESKTOP", 1);
    long desktop = current.empty() ? 0 : current.front();
    if (desktop < 0 || 4 * (desktop + 1) > static_cast<long>(areas.size()))
        desktop = 0;
    if (areas.size() < 4)
        return false;
    const long* area = &areas[static_cast<size_t>(4 * desktop)];
    const long left = std::clamp<long>(area[0], 0, screenWidth);
    const long top = std::clamp<long>(area[1], 0, screenHeight);
    const long right = std::clamp<long>(area[0] + std::max<long>(area[2], 0), left, screenWidth);
    const long bottom = std::clamp<long>(area[1] + std::max<long>(area[3], 0), top, screenHeight);
    if (right <= left || bottom <= top)
        return false;
    x = static_cast<int>(left);
    y = static_cast<int>(top);
    width = static_cast<int>(right - left);
    height = static_cast<int>(bottom - top);
    return true;
}

} // namespace Vesk::GUI::Native
