#pragma once
// A private JACK server for device tests: `jackd --no-realtime -n <name> -d dummy -r 48000
// -p 256` (or another period), reachable by clients through JACK_DEFAULT_SERVER (set here, with JACK_NO_START_SERVER
// so that no client starts a server of its own). The destructor ends it with SIGTERM and, when it
// has not gone within five seconds, SIGKILL; a test that aborts takes its server with it (the
// server would otherwise hold the test's output open and keep CTest waiting until its time-out).
//
// JACK keeps the servers of a machine in a registry of eight places, and a server that did not
// end cleanly (killed, or crashed) keeps its place until a server of the same name starts: a name
// of its own for every test process would leave the registry full after a few such ends, and no
// test of the machine could start a server. So the names come from a small pool
// ("lumbra-test-0" to "lumbra-test-15"), and Start takes the first one, from this process's own,
// whose server answers; a name another test's live server holds makes jackd end at once.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "audio/io/IAudioSystem.h"
#include "tests/support/WaitFor.h"

namespace Vesk::TestSupport::Standalone {

class CJackServer {
public:
    static constexpr int kNames = 16;
    static constexpr int kPeriodFrames = 256;

    explicit CJackServer(int periodFrames = kPeriodFrames) : m_name(PoolName(0)), m_period(std::to_string(periodFrames))
    {
        UseThisServer(m_name);
    }
    ~CJackServer() { Stop(); }
    CJackServer(const CJackServer&) = delete;
    CJackServer& operator=(const CJackServer&) = delete;

    // Points JACK clients of this process at the named server and forbids them to start one.
    static void UseThisServer(const std::string& name)
    {
        setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
    }

    // Starts a server on the first name of the pool whose server comes up and answers a client
    // within the time limit, and points this process's clients at it; false when none did.
    [[nodiscard]] bool Start(std::chrono::seconds limit = std::chrono::seconds(30));
    void Stop();

    const std::string& GetName() const { return m_name; }

private:
    // The pool's name at the place after this process's own one.
    static std::string PoolName(int offset) { return "lumbra-test-" + std::to_string((getpid() + offset) % kNames); }
    // Starts jackd on m_name; false when it ended before a client could open on it.
    bool StartOnName(std::chrono::steady_clock::time_point deadline);

    std::string m_name;
    std::string m_period;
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
