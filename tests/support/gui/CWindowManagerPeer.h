#pragma once
// A real window manager for the X11 tests that need one (decorations, reparenting, placement):
// Debian's openbox on a given display, started without a session and stopped on destruction.
// Start answers once the manager has taken the screen (it announces itself on the root window).
#include <string>
#include <sys/types.h>

namespace Vesk::TestSupport {

class CWindowManagerPeer {
public:
    static constexpr const char* kProgram = "/usr/bin/openbox";

    CWindowManagerPeer() = default;
    ~CWindowManagerPeer();
    CWindowManagerPeer(const CWindowManagerPeer&) = delete;
    CWindowManagerPeer& operator=(const CWindowManagerPeer&) = delete;

    // False (with GetFailure) when openbox is not installed or did not take the screen in time.
    bool Start(const std::string& displayName);
    [[nodiscard]] const std::string& GetFailure() const { return m_failure; }

private:
    pid_t m_pid = -1;
    std::string m_failure;
};

} // namespace Vesk::TestSupport
