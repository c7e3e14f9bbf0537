#pragma once
// The offscreen back end: windows are cairo image surfaces in memory, events are what a test
// posts. Everything runs on the loop thread. Key, button and pointer state follow the posted
// events.
#include "framework/gui/native/INativeBackend.h"
#include <deque>
#include <map>
#include <set>
#include <string>

namespace Vesk::GUI::Native {

class COffscreenBackend final : public INativeBackend, private INativeEventSource {
public:
    COffscreenBackend() = default;
    ~COffscreenBackend() override;
    COffscreenBackend(const COffscreenBackend&) = delete;
    COffscreenBackend& operator=(const COffscreenBackend&) = delete;

    NativeWindowId CreateWindow(int width, int height, const char* title) override;
    void DestroyWindow(NativeWindowId window) override;
    void ShowWindow(NativeWindowId window, bool show) override;
    void ResizeWindow(NativeWindowId window, int width, int height) override;
    void MoveWindow(NativeWindowId window, int x, int y) override;
    void SetWindowTitle(NativeWindowId window, const char* title) override;
    void SetWindowUndecorated(NativeWindowId window, bool undecorated) override;
    [[nodiscard]] bool IsWindowShown(NativeWindowId window) const override;
    // Every window counts as seen (a test reads its pixels), unless the back end is unseen.
    [[nodiscard]] bool IsWindowOnScreen(NativeWindowId window) const override;
    // A program that runs without a display paints its windows for nobody: none is on screen.
    // Set before the first window is made.
    void SetUnseen(bool unseen) { m_unseen = unseen; }
    cairo_surface_t* GetWindowSurface(NativeWindowId window) override;
    void FlushWindow(NativeWindowId) override {}
    void SetEventHandler(INativeEventHandler* handler) override { m_handler = handler; }
    INativeEventSource& GetEventSource() override { return *this; }
    [[nodiscard]] bool IsKeyDown(uint32_t keysym) override { return m_keysDown.contains(keysym); }
    [[nodiscard]] uint32_t GetPressedMouseButtons() override { return m_buttons; }
    // Where the last posted mouse event put the pointer ((0, 0) before any).
    [[nodiscard]] bool GetPointerPosition(int& x, int& y) override;
    void ShowCursor(CNativeCursor& cursor) override { m_cursor = &cursor; }
    bool GrabInput(NativeWindowId window) override
    {
        m_grabbed = m_windows.contains(window) ? window : 0;
        return m_grabbed != 0;
    }
    void ReleaseInput() override { m_grabbed = 0; }
    // The window holding the input grab; 0 for none.
    [[nodiscard]] NativeWindowId GetGrabbingWindow() const { return m_grabbed; }
    // The cursor shown last, or null.
    [[nodiscard]] const CNativeCursor* GetShownCursor() const { return m_cursor; }

    // Queues an event as the window system would deliver it. Main thread.
    void PostEvent(const NativeEvent& event);
    // A key press or release given as the X server gives it: keysym and the state before it.
    void PostKey(NativeWindowId window, uint32_t keysym, uint32_t x11State, bool press);
    [[nodiscard]] std::string GetWindowTitle(NativeWindowId window) const;
    // The window's top-left corner as last moved; (0, 0) for an unknown window.
    void GetWindowPosition(NativeWindowId window, int& x, int& y) const;
    [[nodiscard]] size_t GetWindowCount() const { return m_windows.size(); }
    [[nodiscard]] bool IsWindowUndecorated(NativeWindowId window) const;
    // The window made last and still there; 0 for none.
    [[nodiscard]] NativeWindowId GetNewestWindow() const { return m_windows.empty() ? 0 : m_windows.rbegin()->first; }

private:
    struct Window {
        cairo_surface_t* surface = nullptr;
        std::string title;
        bool shown = false;
        int x = 0;
        int y = 0;
        bool undecorated = false;
    };
    int GetFileDescriptor() const override { return -1; }
    void DispatchPendingEvents() override;
    bool HasPendingEvents() override { return !m_queue.empty(); }
    void TrackInputState(const NativeEvent& event);
    void TrackPointer(const NativeEvent& event);

    std::map<NativeWindowId, Window> m_windows;
    bool m_unseen = false;
    NativeWindowId m_nextWindow = 1;
    std::deque<NativeEvent> m_queue;
    INativeEventHandler* m_handler = nullptr;
    std::set<uint32_t> m_keysDown;
    uint32_t m_buttons = 0;
    int m_pointerX = 0;
    int m_pointerY = 0;
    const CNativeCursor* m_cursor = nullptr;
    NativeWindowId m_grabbed = 0;
};

} // namespace Vesk::GUI::Native
