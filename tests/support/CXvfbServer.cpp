/*
 * Looks for a display number without lock file or socket, forks an Xvfb on it and polls until that
 * very process holds the lock and accepts a connection. Start moves on to the next number when
 * StartOn fails, since another program can take a number between the check and the launch. m_pid
 * is above zero only while there is a child to stop, and Stop relies on that.
 */
#include "tests/support/CXvfbServer.h"
#include "tests/support/WaitFor.h"
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vesk::TestSupport {

namespace {

constexpr int kFirstDisplay = 90;
constexpr int kLastDisplay = 190;

// Searches PATH from left to right: "/usr/bin:/bin" tries "/usr/bin/Xvfb", then "/bin/Xvfb".
// Returns an empty string when neither an entry nor the default folders hold an executable.
std::string FindXvfb()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t const end = dirs.find(':', start);
        std::string const candidate = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

std::string SocketPath(int display)
{
    return "/tmp/.X11-unix/X" + std::to_string(display);
}

bool AcceptsConnections(int display)
{
    int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string const path = SocketPath(display);
    // The structure starts zeroed and its last byte is not written, so the path stays
    // null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bool const ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// The process that holds the display's lock file; -1 when there is none.
pid_t LockOwner(int display)
{
    std::string const lock = "/tmp/.X" + std::to_string(display) + "-lock";
    int const fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[32] = {};
    ssize_t const got = read(fd, text, sizeof text - 1);
    close(fd);
    // At most 31 of the 32 zeroed bytes are read, so the text ends in a null; atol skips blanks
    // before the number.
    return got > 0 ? static_cast<pid_t>(std::atol(text)) : -1;
}

bool IsTaken(int display)
{
    std::string const lock = "/tmp/.X" + std::to_string(display) + "-lock";
    // Files left behind by a dead server count as taken too; the number is passed over.
    return access(lock.c_str(), F_OK) == 0 || access(SocketPath(display).c_str(), F_OK) == 0;
}

} // namespace

CXvfbServer::~CXvfbServer()
{
    Stop();
}

bool CXvfbServer::Start()
{
    if (FindXvfb().empty()) {
        m_failure = "Xvfb is not installed (Debian package xvfb)";
        return false;
    }
    for (int display = kFirstDisplay; display <= kLastDisplay; ++display)
        if (!IsTaken(display) && StartOn(display))
            return true;
    m_failure = "no Xvfb server came up on displays :" + std::to_string(kFirstDisplay) + " to :" + std::to_string(kLastDisplay);
    return false;
}

bool CXvfbServer::StartOn(int display)
{
    std::string const xvfb = FindXvfb();
    std::string const screen = m_screen;
    std::string name(":");
    name += std::to_string(display); // appended: the optimiser warns wrongly about ":" + string
    // The strings are built before the fork, so the child need not build them between fork and
    // exec, when locks held by other threads would stay locked.
    pid_t const pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        int const null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(xvfb.c_str(), "Xvfb", name.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the parent's exit handlers and buffered output,
        // and the poll below sees the child end.
        _exit(127);
    }
    // Set before the wait so that Stop can end a server that does not come up in time.
    m_pid = pid;
    bool exited = false;
    bool const up = WaitFor(
        [&] {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                exited = true; // the number was taken after all, or the server failed
                return true;
            }
            // Another test may have started a server on the same number at the same time: ours
            // is up only when it holds the lock.
            return LockOwner(display) == pid && AcceptsConnections(display);
        },
        std::chrono::seconds(30));
    if (exited || !up) {
        // An exited child was already reaped by waitpid in the poll, so its number may belong to
        // another process and must not be signalled.
        if (!exited)
            Stop();
        m_pid = -1;
        return false;
    }
    m_displayName = name;
    return true;
}

void CXvfbServer::Stop()
{
    // To kill, 0 means the whole process group and -1 every process it may signal, so neither may
    // get through.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // Blocks until the server has ended and reaps it, so no zombie remains.
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace Vesk::TestSupport
