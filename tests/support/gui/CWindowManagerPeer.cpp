/*
 * Runs the window manager as a child process and learns from the X server, not from the process,
 * when it is ready. Start forks, then polls the root window over its own connection; the
 * destructor ends and reaps the child, even if Start failed after the fork.
 */
#include "tests/support/gui/CWindowManagerPeer.h"
#include "tests/support/WaitFor.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vesk::TestSupport {

namespace {

// Whether a window manager announces itself on the display's root window.
bool HasWindowManager(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A property that is missing or of another type also gives Success, but with a count of 0, so
    // both conditions are needed.
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       count == 1;
    if (data)
        XFree(data);
    return found;
}

} // namespace

CWindowManagerPeer::~CWindowManagerPeer()
{
    // Given -1 or 0, kill would signal a whole group of processes instead of one child.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

bool CWindowManagerPeer::Start(const std::string& displayName)
{
    if (access(kProgram, X_OK) != 0) {
        m_failure = std::string(kProgram) + " is not installed (scripts/setup.sh installs openbox)";
        return false;
    }
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // The manager ends with the test process, whatever ends it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would follow, so the child checks
        // for that itself.
        if (getppid() != parent)
            _exit(127);
        setenv("DISPLAY", displayName.c_str(), 1);
        execl(kProgram, kProgram, "--sm-disable", static_cast<char*>(nullptr));
        // Reached only when execl fails; the parent notices only when its wait runs out.
        _exit(127);
    }
    if (m_pid < 0) {
        m_failure = "openbox could not be started";
        return false;
    }
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) {
        m_failure = "no connection to " + displayName;
        return false;
    }
    const bool running = WaitFor([&] { return HasWindowManager(display); }, std::chrono::seconds(30));
    XCloseDisplay(display);
    if (!running)
        m_failure = "openbox did not take the screen";
    return running;
}

} // namespace Vesk::TestSupport
