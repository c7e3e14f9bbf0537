// The link's latency at its default settings against JackTrip's at its default queue (4 packets),
// in one run on one private JACK server (dummy driver, 48 kHz, 256 frames): two programs of this
// build linked as a user links them (bus B1, "Local Machine", Send on A, Receive on B), and
// Debian's jacktrip as a peer-to-peer server and client on 127.0.0.1. A probe of the bench's own
// (a JACK client) plays a pulse of 0.5 at the start of every second into the sending end (A's
// first input, the client's first send port) and listens to the receiving end (B's first output,
// the server's first receive port): the latency is the median, over the seconds after the stream
// settled, of how long after its second's start a pulse came back. A pulse of 0.5 comes through
// JackTrip's default 16-bit samples whole.
// Counters: "link_samples", "jacktrip_samples", "ratio" (ours / theirs; goal at most 1).
#include <signal.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/CPeerProcess.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/WaitFor.h"
#include "tests/support/standalone/CJackProbeClient.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CProgramRun.h"
#include "tests/support/standalone/ProgramPresets.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CProgramRun;
using Vesk::Bench::CPeerProcess;

constexpr int kSettleSeconds = 5;
constexpr int kMeasuredSeconds = 10;

// Plays a pulse at the start of every second and notes, for every second, when the first sample
// above half the pulse came back in it (the lag is its frame less the second's start).
// Threads: Open, Close and the queries on the bench's thread; Process on JACK's.
class CPulseProbe {
public:
    static constexpr int kSeconds = 600;
    CPulseProbe()
    {
        for (auto& lag : m_lags)
            lag.store(-1);
    }
    ~CPulseProbe() { Close(); }
    CPulseProbe(const CPulseProbe&) = delete;
    CPulseProbe& operator=(const CPulseProbe&) = delete;

    [[nodiscard]] bool Open(const char* name)
    {
        if (!m_client.Open(name, Process, this))
            return false;
        m_rate = m_client.GetSampleRate();
        return true;
    }
    void Close() { m_client.Close(); }
    [[nodiscard]] std::string GetName() const { return m_client.GetName(); }
    [[nodiscard]] std::vector<std::string> GetPorts(const std::string& pattern) const { return m_client.GetPorts(pattern); }
    [[nodiscard]] bool Connect(const std::string& source, const std::string& destination)
    {
        return m_client.Connect(source, destination);
    }
    // The second the probe plays now, and the lag of second s (-1: no pulse came back in it).
    [[nodiscard]] int GetSecond() const { return int(m_frames.load() / m_rate); }
    [[nodiscard]] int64_t GetLag(int s) const { return s >= 0 && s < kSeconds ? m_lags[size_t(s)].load() : -1; }
    // The first second a pulse came back in (-1: none yet).
    [[nodiscard]] int GetFirstHeard() const
    {
        for (int s = 0; s < kSeconds; ++s)
            if (m_lags[size_t(s)].load() >= 0)
                return s;
        return -1;
    }

private:
    static int Process(uint32_t frames, void* self)
    {
        auto* probe = static_cast<CPulseProbe*>(self);
        float* out = probe->m_client.GetOutput(frames);
        const float* in = probe->m_client.GetInput(frames);
        const int64_t first = probe->m_frames.load(std::memory_order_relaxed);
        for (uint32_t k = 0; k < frames; ++k) {
            const int64_t frame = first + k;
            out[k] = frame % probe->m_rate == 0 ? 0.5f : 0.0f;
            const auto second = static_cast<size_t>(frame / probe->m_rate);
            if (in[k] > 0.25f && second < kSeconds && probe->m_lags[second].load(std::memory_order_relaxed) < 0)
                probe->m_lags[second].store(frame % probe->m_rate);
        }
        probe->m_frames.store(first + frames);
        return 0;
    }

    TestSupport::Standalone::CJackProbeClient m_client;
    int64_t m_rate = 48000;
    std::atomic<int64_t> m_frames{0};
    std::array<std::atomic<int64_t>, kSeconds> m_lags;
};

// The median lag of the measured seconds after the pulses came back and settled; -1 when they did
// not come back within a minute or came back in fewer than half the measured seconds.
int64_t SettledLag(CPulseProbe& probe)
{
    if (!TestSupport::WaitFor([&] { return probe.GetFirstHeard() >= 0; }, std::chrono::seconds(60)))
        return -1;
    const int from = probe.GetFirstHeard() + kSettleSeconds;
    const int to = from + kMeasuredSeconds;
    if (to >= CPulseProbe::kSeconds || !TestSupport::WaitFor([&] { return probe.GetSecond() > to; },
                                                             std::chrono::seconds(kSettleSeconds + kMeasuredSeconds + 60)))
        return -1;
    std::vector<int64_t> lags;
    for (int s = from; s < to; ++s)
        if (probe.GetLag(s) >= 0)
            lags.push_back(probe.GetLag(s));
    if (2 * lags.size() < size_t(kMeasuredSeconds))
        return -1;
    std::sort(lags.begin(), lags.end());
    return lags[lags.size() / 2];
}

// The two programs, linked over B1, on the probe's server.
int64_t LinkLag(CPulseProbe& probe)
{
    TestSupport::CTempFolder folderA;
    TestSupport::CTempFolder folderB;
    const int port = TestSupport::FreeLoopbackPort();
    const std::string sending = folderA.Sub("Send.preset");
    const std::string receiving = folderB.Sub("Receive.preset");
    if (!TestSupport::Standalone::WriteMixerPreset(sending,
                                                   {{"B1 Scope", 1.0}, {"B1 Send Port", double(port)}, {"B1 Send", 1.0}}) ||
        !TestSupport::Standalone::WriteMixerPreset(receiving,
                                                   {{"B1 Scope", 1.0}, {"B1 Rcv Port", double(port)}, {"B1 Receive", 1.0}}))
        return -1;
    CProgramRun b(folderB);
    b.WriteSetup(CProgramRun::kJackSetup);
    if (!b.Start(LUMBRA_PROGRAM, {"--seconds", "120", receiving}) ||
        !TestSupport::WaitFor([&] { return probe.GetPorts("^Lumbra:").size() >= 4; }, std::chrono::seconds(60)))
        return -1;
    CProgramRun a(folderA);
    a.WriteSetup(CProgramRun::kJackSetup);
    if (!a.Start(LUMBRA_PROGRAM, {"--seconds", "120", sending}))
        return -1;
    std::string nameA;
    if (!TestSupport::WaitFor(
            [&] {
                for (const std::string& name : probe.GetPorts(":in_0$"))
                    if (name != "Lumbra:in_0")
                        nameA = name.substr(0, name.find(':'));
                return !nameA.empty() && probe.GetPorts("^" + nameA + ":").size() >= 4;
            },
            std::chrono::seconds(60)) ||
        !probe.Connect(probe.GetName() + ":out", nameA + ":in_0") || !probe.Connect("Lumbra:out_0", probe.GetName() + ":in"))
        return -1;
    const int64_t lag = SettledLag(probe);
    if (lag < 0)
        std::fprintf(stderr, "A:\n%s\nB:\n%s\n", a.Describe().c_str(), b.Describe().c_str());
    a.Signal(SIGTERM);
    b.Signal(SIGTERM);
    (void)a.Wait(std::chrono::seconds(30));
    (void)b.Wait(std::chrono::seconds(30));
    return lag;
}

// JackTrip peer to peer at its defaults on the probe's server; -1 when it cannot be run here.
int64_t JackTripLag(CPulseProbe& probe)
{
    CPeerProcess server({"jacktrip", "-s", "-n", "1", "-B", "4547", "-P", "4548", "-J", "jtserver", "-D"});
    if (!TestSupport::WaitFor([&] { return probe.GetPorts("^jtserver:").size() >= 2; }, std::chrono::seconds(20)))
        return -1;
    CPeerProcess client({"jacktrip", "-c", "127.0.0.1", "-n", "1", "-B", "4548", "-P", "4547", "-J", "jtclient", "-D"});
    if (!TestSupport::WaitFor([&] { return probe.GetPorts("^jtclient:").size() >= 2; }, std::chrono::seconds(20)))
        return -1;
    const auto sends = probe.GetPorts("^jtclient:send");
    const auto receives = probe.GetPorts("^jtserver:receive");
    // JackTrip makes its ports before it activates (once its peer answered): a connection waits.
    if (sends.empty() || receives.empty() ||
        !TestSupport::WaitFor([&] { return probe.Connect(probe.GetName() + ":out", sends.front()); }, std::chrono::seconds(20)) ||
        !TestSupport::WaitFor([&] { return probe.Connect(receives.front(), probe.GetName() + ":in"); }, std::chrono::seconds(20)))
        return -1;
    return SettledLag(probe);
}

void LinkLatencyAgainstJackTrip(benchmark::State& state)
{
    for (auto _ : state) {
        TestSupport::Standalone::CJackServer server;
        if (!server.Start()) {
            state.SkipWithError("no JACK server could be started");
            return;
        }
        CPulseProbe ours;
        if (!TestSupport::WaitFor([&] { return ours.Open("LumbraLatencyProbe"); }, std::chrono::seconds(20))) {
            state.SkipWithError("the probe could not open on the JACK server");
            return;
        }
        const int64_t link = LinkLag(ours);
        ours.Close();
        CPulseProbe theirs;
        if (!theirs.Open("JackTripLatencyProbe")) {
            state.SkipWithError("the probe could not open on the JACK server");
            return;
        }
        const int64_t jacktrip = JackTripLag(theirs);
        state.counters["link_samples"] = double(link);
        state.counters["jacktrip_samples"] = double(jacktrip);
        if (link < 0 || jacktrip <= 0) {
            state.SkipWithError(link < 0 ? "the programs' link did not play" : "JackTrip could not be run here");
            return;
        }
        state.counters["ratio"] = double(link) / double(jacktrip);
    }
}
BENCHMARK(LinkLatencyAgainstJackTrip)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
