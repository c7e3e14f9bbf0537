#pragma once
// An independent JACK client that plays the frame signal of CJackPeer (every sample names its own
// frame) on its output and watches, live, what comes back on its input from a chain of other
// clients: the lag of every sample (frames from its sending to its coming back), the silent runs
// and the jumps of the lag once the signal came back, each with the frame it happened at, the
// least and most lag of every second, and the server's xruns with their frames (kept by a
// CSignalLog). Nothing is recorded, so a watch may run for hours.
//
// The watch numbers its frames by counting what its callback is given. A cycle whose callback
// never ran (the server found the watch late and went on without it) leaves that count a cycle
// behind the server's clock: what was on its way back then reads short by that cycle. The watch
// notes such a cycle (kMissed) against the server's clock, so that a reader leaves it out as it
// leaves out an xrun.
//
// Threads: Open, Close and the queries on the test's thread; the process and xrun callbacks on
// JACK's threads. The figures may be read from any thread while the watch runs.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/standalone/CJackProbeClient.h"
#include "tests/support/standalone/CSignalLog.h"

namespace Vesk::TestSupport::Standalone {

class CSignalWatch {
public:
    using EEvent = CSignalLog::EEvent;
    using CEvent = CSignalLog::CEvent;

    CSignalWatch() = default;
    ~CSignalWatch();
    CSignalWatch(const CSignalWatch&) = delete;
    CSignalWatch& operator=(const CSignalWatch&) = delete;

    // Opens the client on the server JACK_DEFAULT_SERVER names with ports "out" and "in", room
    // for the figures of seconds seconds; false when no server answers.
    [[nodiscard]] bool Open(const std::string& name, int seconds);
    void Close();
    [[nodiscard]] std::string GetName() const { return m_client.GetName(); }
    [[nodiscard]] std::vector<std::string> GetPorts(const std::string& pattern) const { return m_client.GetPorts(pattern); }
    [[nodiscard]] bool Connect(const std::string& source, const std::string& destination)
    {
        return m_client.Connect(source, destination);
    }
    [[nodiscard]] uint32_t GetSampleRate() const { return m_client.GetSampleRate(); }

    // Any thread.
    [[nodiscard]] int64_t GetFrames() const { return m_frames.load(std::memory_order_acquire); }
    [[nodiscard]] int64_t GetFirstHeard() const { return m_log.GetFirstHeard(); }
    [[nodiscard]] int64_t GetSilentSamples() const { return m_log.GetSilentSamples(); }
    [[nodiscard]] int64_t GetCurrentLag() const { return m_log.GetCurrentLag(); }
    // The lag of second s of the watch's frames (-1 when nothing came back in it).
    [[nodiscard]] int64_t GetLeastLag(int second) const { return m_log.GetLeastLag(second); }
    [[nodiscard]] int64_t GetMostLag(int second) const { return m_log.GetMostLag(second); }
    [[nodiscard]] std::vector<CEvent> GetEvents() const { return m_log.GetEvents(); }
    // Events the log had no room for (see CSignalLog).
    [[nodiscard]] int64_t GetDroppedEvents() const { return m_log.GetDroppedEvents(); }

private:
    static int Process(uint32_t frames, void* self);
    static int OnXRun(void* self);
    // In the process callback, before the cycle's frames are counted.
    void NoteMissedCycles(uint32_t frames, int64_t first);

    CJackProbeClient m_client;
    CSignalLog m_log;
    std::atomic<int64_t> m_frames{0};
    std::atomic<bool> m_xrunPending{false};
    // The process callback's own: the server's frame clock at the start of the last cycle.
    uint32_t m_lastCycle = 0;
    bool m_cycleSeen = false;
};

} // namespace Vesk::TestSupport::Standalone
