#pragma once
// A private X server for the tests that need a real one: starts `Xvfb :N -nolisten tcp` on a free
// display number, waits until it accepts connections, and stops it on destruction.
#include <string>
#include <sys/types.h>

namespace Vesk::TestSupport {

class CXvfbServer {
public:
    CXvfbServer() = default;
    ~CXvfbServer();
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;

    // The screen of the next Start (640 x 480 unless set).
    void SetScreenSize(int width, int height) { m_screen = std::to_string(width) + "x" + std::to_string(height) + "x24"; }
    // False (with GetFailure) when Xvfb is not installed or no server came up.
    bool Start();
    void Stop();
    // ":N" of the running server.
    [[nodiscard]] const std::string& GetDisplayName() const { return m_displayName; }
    [[nodiscard]] const std::string& GetFailure() const { return m_failure; }
    // The server's process (-1 while none runs).
    [[nodiscard]] pid_t GetPid() const { return m_pid; }

private:
    bool StartOn(int display);

    pid_t m_pid = -1;
    std::string m_displayName;
    std::string m_screen = "640x480x24";
    std::string m_failure;
};

} // namespace Vesk::TestSupport
