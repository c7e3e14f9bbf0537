#pragma once
// An independent JACK client for the tests of the program on JACK: it lists other clients' ports
// and their latencies, connects ports, counts the frames the server delivers, notes when ports
// connect, and plays and records a signal whose every sample names its own frame, so that what
// comes back tells from which frame it was taken (or that it is silence).
//
// The signal: sample n of the output is Encode(n), (n mod 2^23 + 1) / 2^23, exact in a float and
// never 0; Decode answers n mod 2^23 again, or -1 for silence. The recording holds, for every
// frame the server delivered since StartSignal, the sample the input port received then.
//
// Threads: Open, the queries and Connect on the test's thread; the process and notification
// callbacks on JACK's threads. Recorded() and the counters may be read from any thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/standalone/CJackProbeClient.h"

namespace Vesk::TestSupport::Standalone {

class CJackPeer {
public:
    static constexpr int64_t kSignalPeriod = int64_t{1} << 23;
    static float Encode(int64_t frame)
    {
        return static_cast<float>(frame % kSignalPeriod + 1) / static_cast<float>(kSignalPeriod);
    }
    // -1 for a silent sample, -2 for one that is no frame's.
    static int64_t Decode(float sample);

    struct CLatency {
        uint32_t min = 0;
        uint32_t max = 0;
    };

    CJackPeer() = default;
    // Closes the client before the members its callbacks use go.
    ~CJackPeer() { Close(); }
    CJackPeer(const CJackPeer&) = delete;
    CJackPeer& operator=(const CJackPeer&) = delete;

    // Opens the client on the server JACK_DEFAULT_SERVER names (never starting one); false when no
    // server answers. With ports, registers "out" and "in" first; recordFrames sizes the recording;
    // connections of ports whose names start with watchedPrefix are noted (none when empty).
    [[nodiscard]] bool Open(const std::string& name, bool ports = false, int64_t recordFrames = 0,
                            const std::string& watchedPrefix = std::string());
    void Close() { m_client.Close(); }
    [[nodiscard]] std::string GetName() const { return m_client.GetName(); }

    // Names of the ports matching the regular expression, in the server's order.
    [[nodiscard]] std::vector<std::string> GetPorts(const std::string& pattern) const { return m_client.GetPorts(pattern); }
    // The port's capture or playback latency range; false when there is no such port.
    [[nodiscard]] bool GetLatency(const std::string& port, bool playback, CLatency& latency) const;
    [[nodiscard]] bool Connect(const std::string& source, const std::string& destination)
    {
        return m_client.Connect(source, destination);
    }
    [[nodiscard]] uint32_t GetBufferSize() const;
    [[nodiscard]] uint32_t GetSampleRate() const;

    // Frames the server has delivered to this client's process callback since Open. Any thread.
    [[nodiscard]] int64_t GetDeliveredFrames() const { return m_delivered.load(std::memory_order_acquire); }
    // The server's frame clock: the frames its cycles have run (JACK's frame time, 32 bits that
    // wrap). Any thread.
    [[nodiscard]] uint32_t GetFrameTime() const;
    // The server's frame clock at the first connection and at the last disconnection of a port
    // with the watched prefix (-1 before either). Any thread.
    [[nodiscard]] int64_t GetFirstConnectFrameTime() const { return m_firstConnect.load(); }
    [[nodiscard]] int64_t GetLastDisconnectFrameTime() const { return m_lastDisconnect.load(); }
    // The cycles the server reported as missed by a client (any client, this one included) since
    // Open. Any thread.
    [[nodiscard]] int64_t GetXRunCount() const { return m_xruns.load(); }
    // Frames from one reading of the frame clock to a later one.
    [[nodiscard]] static int64_t FramesBetween(int64_t from, int64_t to) { return static_cast<uint32_t>(to - from); }

    // The samples the input port received, one per delivered frame since Open (at most the
    // recording's size). Any thread; the vector is a copy.
    [[nodiscard]] std::vector<float> GetRecorded() const;
    // Frames recorded so far. Any thread.
    [[nodiscard]] int64_t GetRecordedCount() const { return m_recordedCount.load(std::memory_order_acquire); }

private:
    static int Process(uint32_t frames, void* self);
    static void OnConnect(uint32_t a, uint32_t b, int connected, void* self);
    static int OnXRun(void* self);
    void NoteConnection(uint32_t a, uint32_t b, bool connected);

    CJackProbeClient m_client;
    std::vector<float> m_recording;
    std::atomic<int64_t> m_recordedCount{0};
    std::atomic<int64_t> m_delivered{0};
    std::string m_watchedPrefix;
    std::atomic<int64_t> m_firstConnect{-1};
    std::atomic<int64_t> m_lastDisconnect{-1};
    std::atomic<int64_t> m_xruns{0};
};

// Splits a recording into the frames that came back and with which delay: the steady delay is the
// most frequent one, and every other non-silent sample is a stale (or foreign) one.
struct CSignalAnalysis {
    int64_t silent = 0;
    int64_t current = 0;
    int64_t stale = 0;
    int64_t steadyDelay = -1;
    int64_t firstStaleAt = -1;
    int64_t firstStaleDelay = 0;
};
[[nodiscard]] CSignalAnalysis AnalyseSignal(const std::vector<float>& recorded, int64_t from = 0);

} // namespace Vesk::TestSupport::Standalone
