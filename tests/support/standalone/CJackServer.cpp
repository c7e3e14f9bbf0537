#include "tests/support/standalone/CJackServer.h"

#include <jack/jack.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <thread>

namespace Vesk::TestSupport::Standalone {

namespace {

// True when a client opens on the named server (and closes again).
bool Answers(const std::string& name)
{
    jack_status_t status{};
    jack_client_t* client = jack_client_open("LumbraTestProbe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                             &status, name.c_str());
    if (client == nullptr)
        return false;
    (void)jack_client_close(client);
    return true;
}

} // namespace

bool CJackServer::Start(std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int offset = 0; offset < kNames && std::chrono::steady_clock::now() < deadline; ++offset) {
        m_name = PoolName(offset);
        UseThisServer(m_name);
        if (StartOnName(deadline))
            return true;
    }
    return false;
}

bool CJackServer::StartOnName(std::chrono::steady_clock::time_point deadline)
{
    Stop();
    if (Answers(m_name))
        return false; // another test's server
    const char* argv[] = {"jackd", "--no-realtime", "-n", m_name.c_str(),   "-d",   "dummy",
                          "-r",    "48000",         "-p", m_period.c_str(), nullptr};
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // Only calls a forked child of a threaded process may make.
        (void)prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        execvp("jackd", const_cast<char* const*>(argv));
        _exit(127);
    }
    if (m_pid < 0)
        return false;
    // Up when a client opens on it while it still runs; a name a live server holds (or a full
    // registry) ends jackd first thing.
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (Answers(m_name) && waitpid(m_pid, &status, WNOHANG) == 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return true; // the callers' own waits tell what a server that is slow to answer means
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_pid = -1;
    return false;
}

void CJackServer::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
}

} // namespace Vesk::TestSupport::Standalone
