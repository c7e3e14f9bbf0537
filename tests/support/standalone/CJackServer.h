#pragma once
// A private JACK server for device tests: `jackd --no-realtime -n <name> -d dummy -r 48000
// -p 256`, its name unique to this process, reachable by clients through JACK_DEFAULT_SERVER
// (set here, with JACK_NO_START_SERVER so that no client starts a server of its own). The
// destructor ends it with SIGTERM and, when it has not gone within five seconds, SIGKILL; a test
// that aborts takes its server with it (the server would otherwise hold the test's output open and
// keep CTest waiting until its time-out).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio/io/IAudioSystem.h"
#include "tests/support/WaitFor.h"

namespace Vesk::TestSupport::Standalone {

class CJackServer {
public:
    CJackServer() : m_name("lumbra-test-" + std::to_string(getpid())) { UseThisServer(m_name); }
    ~CJackServer() { Stop(); }
    CJackServer(const CJackServer&) = delete;
    CJackServer& operator=(const CJackServer&) = delete;

    // Points JACK clients of this process at the named server and forbids them to start one.
    static void UseThisServer(const std::string& name)
    {
        setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
    }

    [[nodiscard]] bool Start()
    {
        const char* argv[] = {"jackd", "--no-realtime", "-n", m_name.c_str(), "-d", "dummy", "-r", "48000", "-p", "256", nullptr};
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
        return m_pid > 0;
    }

    void Stop()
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

    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
    pid_t m_pid = -1;
};

// The "system" device of the JACK sub-system (found by part of its name, "JACK Audio Connection
// Kit"); null when the system lists none.
inline Audio::IO::IAudioDevice* FindJackSystemDevice(Audio::IO::IAudioSystem& system)
{
    auto& subSystems = system.GetSubSystems();
    for (int i = 0; i < subSystems.GetCount(); ++i) {
        if (std::string(subSystems.GetAt(i).GetName()).find("JACK") == std::string::npos)
            continue;
        auto& devices = subSystems.GetAt(i).GetDevices();
        for (int d = 0; d < devices.GetCount(); ++d)
            if (std::string(devices.GetAt(d).GetName()) == "system")
                return &devices.GetAt(d);
    }
    return nullptr;
}

// Initialises the system again until it lists JACK's "system" device: a new server takes a
// moment to come up, and PortAudio lists devices at initialisation.
inline bool WaitForJackSystemDevice(Audio::IO::IAudioSystem& system, std::chrono::milliseconds limit)
{
    return WaitFor(
        [&] {
            if (system.IsInitialized() && FindJackSystemDevice(system) != nullptr)
                return true;
            (void)system.Terminate();
            return system.Initialize() && FindJackSystemDevice(system) != nullptr;
        },
        limit);
}

} // namespace Vesk::TestSupport::Standalone
