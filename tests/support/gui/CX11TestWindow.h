#pragma once
// A shown window of the X11 back end under a private Xvfb server, for the tests that need a real
// one: Open starts the server, opens the back end, shows a window and waits until the server has
// exposed it. Include it after the test framework's headers (Xlib's macros).
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CXvfbServer.h"
#include <chrono>
#include <string>

namespace Vesk::TestSupport {

class CX11TestWindow : public GUI::Native::INativeEventHandler {
public:
    // False with GetFailure when no server runs (the test skips) or the window did not come up.
    bool Open(int width, int height, const char* title)
    {
        using namespace std::chrono_literals;
        // The screen holds the whole window (a window larger than its screen cannot be read back whole).
        m_server.SetScreenSize(width > 640 ? width : 640, height > 480 ? height : 480);
        if (!m_server.Start()) {
            m_failure = m_server.GetFailure();
            m_serverMissing = true;
            return false;
        }
        if (!m_backend.Open(m_server.GetDisplayName().c_str())) {
            m_failure = "the X11 back end did not open";
            return false;
        }
        m_backend.SetEventHandler(this);
        m_loop.AddEventSource(&m_backend.GetEventSource());
        m_id = m_backend.CreateWindow(width, height, title);
        if (m_id == 0) {
            m_failure = "no window";
            return false;
        }
        m_backend.ShowWindow(m_id, true);
        if (!m_loop.RunUntil([this] { return m_backend.IsWindowShown(m_id) && m_exposed; }, 30s)) {
            m_failure = "the window was never exposed";
            return false;
        }
        return true;
    }
    void HandleNativeEvent(const GUI::Native::NativeEvent& event) override
    {
        m_exposed |= event.type == GUI::Native::ENativeEventType::WindowExposed;
    }
    [[nodiscard]] GUI::Native::CX11Backend& GetBackend() { return m_backend; }
    [[nodiscard]] GUI::Native::NativeWindowId GetId() const { return m_id; }
    [[nodiscard]] GUI::Native::CNativeLoop& GetLoop() { return m_loop; }
    [[nodiscard]] const std::string& GetDisplayName() const { return m_server.GetDisplayName(); }
    [[nodiscard]] const std::string& GetFailure() const { return m_failure; }
    // Whether no server could be started (the test then skips rather than fails).
    [[nodiscard]] bool IsServerMissing() const { return m_serverMissing; }

private:
    CXvfbServer m_server;
    GUI::Native::CX11Backend m_backend;
    GUI::Native::CNativeLoop m_loop;
    GUI::Native::NativeWindowId m_id = 0;
    bool m_exposed = false;
    bool m_serverMissing = false;
    std::string m_failure;
};

} // namespace Vesk::TestSupport
