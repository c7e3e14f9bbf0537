/*
 * Simulates a window system in memory: a map of windows, each owning a cairo surface, and a queue
 * of posted events. Posting only queues; DispatchPendingEvents later updates the key, button and
 * pointer state from each event and then passes it to the handler. Calls that name an unknown
 * window change nothing and give an empty answer, and 0 stands for no window.
 */
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/KeyTranslation.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace Vesk::GUI::Native {

namespace {

// Types outside this list leave the tracked pointer where it was.
bool IsMouseEvent(ENativeEventType type)
{
    switch (type) {
    case ENativeEventType::LeftMouseDown:
    case ENativeEventType::LeftMouseUp:
    case ENativeEventType::RightMouseDown:
    case ENativeEventType::RightMouseUp:
    case ENativeEventType::OtherMouseDown:
    case ENativeEventType::OtherMouseUp:
    case ENativeEventType::MouseMoved:
    case ENativeEventType::LeftMouseDragged:
    case ENativeEventType::RightMouseDragged:
    case ENativeEventType::OtherMouseDragged: return true;
    default: return false;
    }
}

// A location in whole points, kept within what any screen holds (NaN counts as 0).
int ToWholePoints(double location)
{
    constexpr double kLimit = 1 << 20;
    // Clamped before the cast, because converting a double beyond the range of int is undefined,
    // as it is for NaN. Floor rounds downwards on both sides of zero: 3.7 gives 3 and -0.5 gives
    // -1.
    return std::isnan(location) ? 0 : static_cast<int>(std::floor(std::clamp(location, -kLimit, kLimit)));
}

} // namespace

COffscreenBackend::~COffscreenBackend()
{
    // The map holds bare surface pointers, so erasing an entry would not release its surface.
    for (auto& [id, window] : m_windows)
        cairo_surface_destroy(window.surface);
}

NativeWindowId COffscreenBackend::CreateWindow(int width, int height, const char* title)
{
    if (width <= 0 || height <= 0)
        return 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface rather than null on failure, and it may be destroyed like
        // any other.
        cairo_surface_destroy(surface);
        return 0;
    }
    // Ids only rise and are not reused, which is why GetNewestWindow can take the map's last key.
    NativeWindowId const id = m_nextWindow++;
    m_windows[id] = Window{surface, title ? title : "", false};
    return id;
}

void COffscreenBackend::DestroyWindow(NativeWindowId window)
{
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    cairo_surface_destroy(found->second.surface);
    m_windows.erase(found);
    // A destroyed window must not go on holding the input grab.
    if (m_grabbed == window)
        m_grabbed = 0;
}

void COffscreenBackend::ShowWindow(NativeWindowId window, bool show)
{
    if (auto found = m_windows.find(window); found != m_windows.end())
        found->second.shown = show;
}

void COffscreenBackend::ResizeWindow(NativeWindowId window, int width, int height)
{
    auto found = m_windows.find(window);
    if (found == m_windows.end() || width <= 0 || height <= 0)
        return;
    // The new surface is made first, so a failure leaves the window with its old size and pixels.
    // On success nothing is copied: the new surface starts out transparent.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // Releases the window's reference, so a pointer fetched earlier with GetWindowSurface must be
    // fetched again after a resize.
    cairo_surface_destroy(found->second.surface);
    found->second.surface = surface;
}

void COffscreenBackend::MoveWindow(NativeWindowId window, int x, int y)
{
    if (auto found = m_windows.find(window); found != m_windows.end()) {
        found->second.x = x;
        found->second.y = y;
    }
}

void COffscreenBackend::GetWindowPosition(NativeWindowId window, int& x, int& y) const
{
    x = y = 0;
    if (auto found = m_windows.find(window); found != m_windows.end()) {
        x = found->second.x;
        y = found->second.y;
    }
}

void COffscreenBackend::SetWindowUndecorated(NativeWindowId window, bool undecorated)
{
    if (auto found = m_windows.find(window); found != m_windows.end())
        found->second.undecorated = undecorated;
}

bool COffscreenBackend::IsWindowUndecorated(NativeWindowId window) const
{
    auto found = m_windows.find(window);
    return found != m_windows.end() && found->second.undecorated;
}

void COffscreenBackend::SetWindowTitle(NativeWindowId window, const char* title)
{
    if (auto found = m_windows.find(window); found != m_windows.end())
        found->second.title = title ? title : "";
}

bool COffscreenBackend::IsWindowShown(NativeWindowId window) const
{
    auto found = m_windows.find(window);
    return found != m_windows.end() && found->second.shown;
}

bool COffscreenBackend::IsWindowOnScreen(NativeWindowId window) const
{
    // The shown flag plays no part here: a window that was never shown counts too.
    return !m_unseen && m_windows.find(window) != m_windows.end();
}

cairo_surface_t* COffscreenBackend::GetWindowSurface(NativeWindowId window)
{
    auto found = m_windows.find(window);
    // The window keeps ownership; callers must not destroy the surface.
    return found == m_windows.end() ? nullptr : found->second.surface;
}

std::string COffscreenBackend::GetWindowTitle(NativeWindowId window) const
{
    auto found = m_windows.find(window);
    return found == m_windows.end() ? std::string() : found->second.title;
}

void COffscreenBackend::PostEvent(const NativeEvent& event)
{
    // Key, button and pointer state do not change yet, so IsKeyDown answers as before until the
    // event is dispatched.
    m_queue.push_back(event);
}

void COffscreenBackend::PostKey(NativeWindowId window, uint32_t keysym, uint32_t x11State, bool press)
{
    NativeEvent event;
    event.window = window;
    TranslateKey(event, keysym, x11State, press);
    PostEvent(event);
}

bool COffscreenBackend::GetPointerPosition(int& x, int& y)
{
    x = m_pointerX;
    y = m_pointerY;
    return true;
}

void COffscreenBackend::TrackPointer(const NativeEvent& event)
{
    auto found = m_windows.find(event.window);
    if (found == m_windows.end())
        return;
    // Window locations have their origin at the bottom left; the screen's is at the top left.
    int const height = cairo_image_surface_get_height(found->second.surface);
    m_pointerX = found->second.x + ToWholePoints(event.locationX);
    // The vertical axis is flipped within the window. With the window at (100, 50), a height of
    // 200 and a location of (10.5, 20), the pointer is at x = 100 + 10 = 110 and y = 50 + 199 - 20
    // = 229.
    m_pointerY = found->second.y + (height > 0 ? height - 1 : 0) - ToWholePoints(event.locationY);
}

void COffscreenBackend::TrackInputState(const NativeEvent& event)
{
    if (IsMouseEvent(event.type))
        TrackPointer(event);
    switch (event.type) {
    case ENativeEventType::KeyDown:
    case ENativeEventType::FlagsChanged:
        // FlagsChanged covers both press and release of a modifier key: the key is down if its own
        // flag is set in the event, and up otherwise.
        if (event.type == ENativeEventType::KeyDown || (event.modifierFlags & ModifierFlagOfKeysym(event.keysym)))
            m_keysDown.insert(event.keysym);
        else
            m_keysDown.erase(event.keysym);
        break;
    case ENativeEventType::KeyUp: m_keysDown.erase(event.keysym); break;
    case ENativeEventType::LeftMouseDown:
    case ENativeEventType::RightMouseDown:
    // The bit comes from the button number, not the event type: number 2 sets bit value 4. The
    // mask keeps the shift below 32, so number 33 would share the bit of number 1.
    case ENativeEventType::OtherMouseDown: m_buttons |= 1u << (event.buttonNumber & 31); break;
    case ENativeEventType::LeftMouseUp:
    case ENativeEventType::RightMouseUp:
    case ENativeEventType::OtherMouseUp: m_buttons &= ~(1u << (event.buttonNumber & 31)); break;
    default: break;
    }
}

void COffscreenBackend::DispatchPendingEvents()
{
    // Events posted while dispatching wait for the next pass.
    auto pending = std::move(m_queue);
    // A moved-from deque has unspecified contents, so it is emptied explicitly.
    m_queue.clear();
    for (auto const& event : pending) {
        // Tracked before the handler runs, so a handler that asks for keys, buttons or the pointer
        // sees this event included. Without a handler the state still follows.
        TrackInputState(event);
        if (m_handler)
            m_handler->HandleNativeEvent(event);
    }
}

} // namespace Vesk::GUI::Native
