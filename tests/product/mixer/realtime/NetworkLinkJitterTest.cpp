// A send filter and a receive filter at the receiver's default settings ("Rcv Buffer" none,
// "Drift Comp" on, "Lossless"), each on a thread of its own paced in real time by one clock as
// two programs on one machine are, linked over TCP through a relay on 127.0.0.1 that delays every
// chunk by 20 ms +/- 5 ms from its arrival. The stream must play every sample bit-exact: nothing
// covered, spliced, silent or changed, but in an incident that a stall of the test machine itself
// explains (a thread waking later than the margin the receiver keeps above the worst delay it met,
// shortly before). The latency the receiver reports to the sender must be what the path costs.
//
// LUMBRA_LINK_SOAK_SECONDS lengthens the streaming of the gap test (a soak run outside CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/net/AudioReceiveState.h"
#include "tests/support/CRunQueueWaits.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CDelayRelay.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CDelayRelay;
using Vesk::TestSupport::CNetworkFilterDriver;
using Vesk::TestSupport::CRunQueueWaits;
using Vesk::TestSupport::WaitFor;
using Clock = std::chrono::steady_clock;
using Vesk::Audio::IO::TCPIO::AudioReceiveState;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kChannels = 2;
// The ramp repeats every 2^22 samples, so every value is exact in float: channel c of sample s
// is ((s mod 2^22) + 1) / 2^22 - c.
constexpr int64_t kWrap = int64_t(1) << 22;

float RampValue(int64_t s, int c)
{
    return float((s % kWrap) + 1) / float(kWrap) - float(c);
}

// The sample position a ramp value of channel 0 stands for, as the one nearest to near.
int64_t RampPosition(float value, int64_t near)
{
    const int64_t residue = std::llround(double(value) * double(kWrap)) - 1;
    int64_t ahead = ((residue - near) % kWrap + kWrap) % kWrap;
    if (ahead > kWrap / 2)
        ahead -= kWrap;
    return near + ahead;
}

// Interruptions this close together are one incident; a stall explains an incident that begins
// within kStallReach after it and lasts no longer than kIncidentMost (a late block covered, the
// stream back in, the backlog dropped).
constexpr double kIncidentGap = 0.25;
constexpr double kStallReach = 1.0;
constexpr double kIncidentMost = 2.0;

// One run of interruptions (receiver positions), with what it held and whether a stall explains it.
struct Incident {
    int64_t first = 0;
    int64_t last = 0;
    int jumps = 0;
    int64_t silentSamples = 0;
    int64_t wrongSamples = 0;
    bool explained = false;
    double stallBeforeMs = -1.0; // how long before it the last stall within reach came (-1: none)
    // The lag (receiver position less sender position) played before it and after it.
    int64_t lagBefore = 0;
    int64_t lagAfter = 0;
    // A drop that gave back lag that explained incidents before it had added.
    bool givenBack = false;
};

// Which incidents a stall of the test machine explains; stalls in seconds from the start of the
// receiver's time line. A stall explains an incident that begins within kStallReach after it and
// ends soon. A late block covered leaves the receiver playing later than it needs: it drops back
// by a splice once the stall's seconds have left the arrivals it measures, many seconds on. A
// drop without silence is explained by the stalls before it as far as it gives back what the
// incidents they explained added to the lag; any drop beyond that is the receiver's own.
void JudgeIncidents(std::vector<Incident>& incidents, const std::vector<double>& stalls)
{
    int64_t added = 0;
    for (Incident& incident : incidents) {
        // When the receiver played its first sample, with a block of slack (a late read).
        const double at = double(incident.first + kBlock) / kRate;
        for (const double s : stalls)
            if (s <= at && at - s <= kStallReach) {
                const double before = 1000.0 * (at - s);
                incident.stallBeforeMs = incident.stallBeforeMs < 0.0 ? before : std::min(incident.stallBeforeMs, before);
            }
        const bool brief = double(incident.last - incident.first) / kRate <= kIncidentMost;
        incident.explained = incident.stallBeforeMs >= 0.0 && brief;
        const int64_t change = incident.lagAfter - incident.lagBefore;
        if (!incident.explained && brief && incident.silentSamples == 0 && change < 0 && -change <= added) {
            incident.explained = true;
            incident.givenBack = true;
        }
        if (incident.explained)
            added = std::max<int64_t>(0, added + change);
    }
}

// What the receiver's output showed.
struct Heard {
    int64_t firstArrival = -1;      // receiver position of the first ramp sample
    int64_t lag = 0;                // receiver position minus sender position, at the last block
    int gaps = 0;                   // places where the ramp did not go on by one sample
    int64_t wrongSamples = 0;       // samples of any channel that differ from the ramp at their place
    int64_t silentSamples = 0;      // silence after the first arrival
    int silences = 0;               // runs of such silence
    int64_t firstInterruption = -1; // receiver position of the first silence or jump
    // Wake-ups of either end, of the relay's sending thread or of a watch of the machine, more
    // than kStallMs late: the test machine, not the link, stalled (a receiver that wakes that late
    // finds more than the link may hold, a sender or a relay that does holds the blocks back).
    int machineStalls = 0;
    std::vector<Incident> incidents;

    int Unexplained() const
    {
        return int(std::count_if(incidents.begin(), incidents.end(), [](const Incident& i) { return !i.explained; }));
    }
};

// The margin the receiver keeps above the worst delay it met: a thread waking later than that
// may hold a block back beyond it.
constexpr double kStallMs = 1000.0 * AudioReceiveState::kMarginSeconds;

// The two ends, paced by one clock: the sender's block k runs at t0 + k periods, the receiver's
// a quarter period later, as two programs on one audio server run in the same cycle.
class PacedLink {
public:
    // seed: the relay's delays.
    PacedLink(double meanDelayMs, double spreadMs, unsigned seed = 83)
        : m_receiver(kChannels, "Lumbra test", false), m_sender(kChannels, false), m_rx(m_receiver, kChannels, kRate, kBlock),
          m_tx(m_sender, kChannels, kRate, kBlock)
    {
        m_rx.Param(CNetworkServerFilter::kScope, 1);
        m_rx.Param(CNetworkServerFilter::kPort, 0);
        m_rx.Param(CNetworkServerFilter::kDriftComp, 1.0); // the mixer's default
        m_rx.Param(CNetworkServerFilter::kReceive, 1.0);
        m_rx.Apply();
        EXPECT_TRUE(WaitFor([&] {
            m_rx.Process();
            return m_receiver.IsServerActive();
        }));
        m_relay = std::make_unique<CDelayRelay>(m_receiver.GetListeningPort(), meanDelayMs, spreadMs, seed);
        m_tx.Param(CNetworkClientFilter::kScope, 1);
        m_tx.Param(CNetworkClientFilter::kPort, m_relay->GetPort());
        m_tx.Param(CNetworkClientFilter::kSend, 1.0);
        m_tx.Apply();
    }

    // Streams for the given time; the receiver's output is checked block by block. A sender
    // stall (stallSeconds from stallAt on) holds its blocks back, then sends them at once.
    Heard Run(double seconds, double stallAt = -1.0, double stallSeconds = 0.0)
    {
        const int64_t blocks = int64_t(seconds * kRate / kBlock);
        const auto period = std::chrono::duration<double>(kBlock / kRate);
        const Clock::time_point t0 = Clock::now() + std::chrono::milliseconds(20);
        std::thread sender([&] {
            const int64_t stallBlock = stallAt < 0.0 ? -1 : int64_t(stallAt * kRate / kBlock);
            for (int64_t k = 0; k < blocks; ++k) {
                const auto due = t0 + std::chrono::duration_cast<Clock::duration>(k * period);
                std::this_thread::sleep_until(due);
                CountStall(due);
                if (k == stallBlock)
                    std::this_thread::sleep_for(std::chrono::duration<double>(stallSeconds));
                for (int c = 0; c < kChannels; ++c)
                    for (int i = 0; i < kBlock; ++i)
                        m_tx.in[size_t(c)][size_t(i)] = RampValue(k * kBlock + i, c);
                m_tx.Process();
                m_reported.store(m_sender.GetCurrentLatency());
            }
        });
        std::atomic<bool> streaming{true};
        std::thread watch([&] { WatchMachine(streaming); });
        Heard heard;
        for (int64_t j = 0; j < blocks; ++j) {
            const auto due = t0 + std::chrono::duration_cast<Clock::duration>((j + 0.25) * period);
            std::this_thread::sleep_until(due);
            CountStall(due);
            m_rx.Process();
            Check(j * kBlock, heard);
        }
        sender.join();
        streaming.store(false);
        watch.join();
        heard.machineStalls = m_stalls.load() + m_relay->GetLateSendCount();
        Explain(t0, heard);
        return heard;
    }

    // The latency the sender was last told, in samples.
    double Reported() const { return m_reported.load(); }
    double ReceiverLatency() const { return m_receiver.GetReceiverLatency(); }
    CNetworkServerFilter& Receiver() { return m_receiver; }

private:
    // Naps of a millisecond until streaming ends: a wake-up more than kStallMs late is a stall of
    // the whole machine that may fall between the wake-ups of the ends and the relay. After each
    // nap, the run-queue waits of every thread of the test: one that was ready but held from its
    // CPU for more than kStallMs (a filter's own network thread, which the test cannot time) is a
    // stall of the test machine too.
    void WatchMachine(const std::atomic<bool>& streaming)
    {
        CRunQueueWaits waits;
        (void)waits.LongestNewWaitMs();
        auto due = Clock::now();
        while (streaming.load()) {
            due += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(due);
            CountStall(due);
            // Noted from when the wait began: the receiver may have missed a block during it.
            const double waitedMs = waits.LongestNewWaitMs();
            if (waitedMs > kStallMs)
                NoteStall(Clock::now() -
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(waitedMs)));
            due = std::max(due, Clock::now() - std::chrono::milliseconds(1));
        }
    }

    void CountStall(Clock::time_point due)
    {
        if (Clock::now() - due <= std::chrono::duration<double, std::milli>(kStallMs))
            return;
        NoteStall(due);
    }

    void NoteStall(Clock::time_point at)
    {
        m_stalls.fetch_add(1);
        std::lock_guard guard(m_stallLock);
        m_stallTimes.push_back(at);
    }

    // The stalls of a watched thread or of the relay's sending, from t0, judge the incidents.
    void Explain(Clock::time_point t0, Heard& heard)
    {
        std::vector<Clock::time_point> times = m_relay->GetLateSends();
        {
            std::lock_guard guard(m_stallLock);
            times.insert(times.end(), m_stallTimes.begin(), m_stallTimes.end());
        }
        std::vector<double> stalls;
        for (const Clock::time_point s : times)
            stalls.push_back(std::chrono::duration<double>(s - t0).count());
        JudgeIncidents(heard.incidents, stalls);
    }

    // One interruption at receiver position p: part of the last incident when it is close enough.
    static Incident& NoteInterruption(int64_t p, Heard& heard)
    {
        if (heard.firstInterruption < 0)
            heard.firstInterruption = p;
        if (heard.incidents.empty() || p - heard.incidents.back().last > int64_t(kIncidentGap * kRate)) {
            heard.incidents.push_back({p, p});
            heard.incidents.back().lagBefore = heard.lag;
            heard.incidents.back().lagAfter = heard.lag;
        }
        heard.incidents.back().last = p;
        return heard.incidents.back();
    }

    void Check(int64_t position, Heard& heard)
    {
        for (int i = 0; i < kBlock; ++i) {
            const int64_t p = position + i;
            const float value = m_rx.out[0][size_t(i)];
            if (heard.firstArrival < 0 && value == 0.0f)
                continue;
            if (value == 0.0f) {
                heard.silences += m_silent ? 0 : 1;
                m_silent = true;
                ++heard.silentSamples;
                ++NoteInterruption(p, heard).silentSamples;
                continue;
            }
            m_silent = false;
            const int64_t s = RampPosition(value, p - heard.lag);
            if (heard.firstArrival < 0) {
                heard.firstArrival = p;
                heard.lag = p - s;
            } else if (p - s != heard.lag) {
                ++heard.gaps;
                Incident& incident = NoteInterruption(p, heard);
                ++incident.jumps;
                heard.lag = p - s;
                incident.lagAfter = heard.lag;
            }
            for (int c = 0; c < kChannels; ++c)
                if (m_rx.out[size_t(c)][size_t(i)] != RampValue(p - heard.lag, c)) {
                    ++heard.wrongSamples;
                    ++NoteInterruption(p, heard).wrongSamples;
                }
        }
    }

    CNetworkServerFilter m_receiver;
    CNetworkClientFilter m_sender;
    CNetworkFilterDriver m_rx;
    CNetworkFilterDriver m_tx;
    std::unique_ptr<CDelayRelay> m_relay;
    std::atomic<double> m_reported{0.0};
    std::atomic<int> m_stalls{0};
    std::mutex m_stallLock;
    std::vector<Clock::time_point> m_stallTimes;
    bool m_silent = false;
};

double SoakSeconds(double otherwise)
{
    const char* text = std::getenv("LUMBRA_LINK_SOAK_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    return seconds > 0.0 ? seconds : otherwise;
}

TEST(NetworkLinkJitter, DefaultSettingsPlayEverySampleUnchangedThroughAJitteryNetwork)
{
    PacedLink link(20.0, 5.0);
    const double seconds = SoakSeconds(60.0);
    const Heard heard = link.Run(seconds);
    ASSERT_GE(heard.firstArrival, 0) << "nothing arrived";
    const auto counts = link.Receiver().GetPlayoutCounts();
    std::printf("%.0f s: %d silences (%lld samples), %d jumps, %lld samples changed, %d stalls of the test machine; %d splices "
                "(%lld dropped, %lld repeated), %lld covered\n",
                seconds, heard.silences, static_cast<long long>(heard.silentSamples), heard.gaps,
                static_cast<long long>(heard.wrongSamples), heard.machineStalls, counts.splices,
                static_cast<long long>(counts.dropped), static_cast<long long>(counts.repeated),
                static_cast<long long>(counts.concealed));
    for (size_t i = 0; i < heard.incidents.size() && i < 40; ++i) {
        const Incident& incident = heard.incidents[i];
        char why[96];
        if (incident.givenBack)
            std::snprintf(why, sizeof why, "gives back lag that the stalls before it added");
        else if (incident.stallBeforeMs < 0.0)
            std::snprintf(why, sizeof why, "no stall of the test machine within %.1f s before it", kStallReach);
        else
            std::snprintf(why, sizeof why, "%s the stall of the test machine %.1f ms before it",
                          incident.explained ? "explained by" : "too long for", incident.stallBeforeMs);
        std::printf("  at %.3f s, %.1f ms: %d jumps, %lld silent, %lld changed, lag %+lld; %s\n",
                    double(incident.first - heard.firstArrival) / kRate, 1000.0 * double(incident.last - incident.first) / kRate,
                    incident.jumps, static_cast<long long>(incident.silentSamples), static_cast<long long>(incident.wrongSamples),
                    static_cast<long long>(incident.lagAfter - incident.lagBefore), why);
    }
    EXPECT_LT(heard.firstArrival, int64_t(2.0 * kRate)) << "the stream took more than 2 s to start";
    EXPECT_EQ(heard.Unexplained(), 0) << "incidents (silence, jumps or changed samples) that no stall of the test machine "
                                         "explains, of "
                                      << heard.incidents.size() << " over " << seconds << " s; the first "
                                      << double(heard.firstInterruption - heard.firstArrival) / kRate
                                      << " s after the stream began";
}

// A late block covered at a stall plays the stream a block later; the drop that gives that back
// many seconds on is the stall's, while a drop that nothing added before (a splice of the
// receiver's own) stays unexplained.
TEST(NetworkLinkJitter, ADropIsExplainedOnlyByTheLagThatStallsBeforeItAdded)
{
    // An incident at seconds changing the lag from 1000 by change, silent or not.
    const auto at = [](double seconds, int64_t change, int64_t silent = 0) {
        Incident incident;
        incident.first = int64_t(seconds * kRate);
        incident.last = incident.first + 128;
        incident.jumps = 129;
        incident.silentSamples = silent;
        incident.lagBefore = 1000;
        incident.lagAfter = 1000 + change;
        return incident;
    };
    struct Case {
        const char* what;
        std::vector<Incident> incidents;
        std::vector<bool> explained;
    };
    const std::vector<Case> cases = {
        {"a cover at a stall, the drop back long after", {at(10.0, kBlock), at(30.0, -kBlock)}, {true, true}},
        {"a drop with nothing added before", {at(30.0, -kBlock)}, {false}},
        {"a drop below the lag before the stall", {at(10.0, kBlock), at(30.0, -2 * kBlock)}, {true, false}},
        {"a second drop once the first gave it back",
         {at(10.0, kBlock), at(20.0, -kBlock), at(30.0, -kBlock)},
         {true, true, false}},
        {"the backlog dropped at the stall", {at(10.0, kBlock), at(10.5, -kBlock), at(30.0, -kBlock)}, {true, true, false}},
        {"a repeat that no stall explains", {at(20.0, kBlock), at(30.0, -kBlock)}, {false, false}},
        {"a silence after a cover", {at(10.0, kBlock), at(30.0, -kBlock, 64)}, {true, false}},
    };
    for (const Case& c : cases) {
        std::vector<Incident> incidents = c.incidents;
        JudgeIncidents(incidents, {10.0 - 0.01, 10.5 - 0.01});
        for (size_t i = 0; i < incidents.size(); ++i)
            EXPECT_EQ(incidents[i].explained, c.explained[i]) << c.what << ", incident " << i;
    }
}

// What the receiver tells the sender and its bus is the latency measured from the sender's
// blocks to the receiver's through the jittery network, also after a sender stall made it prime
// again at a higher level: the network's delay the sender tells follows the round trips it keeps
// measuring, not the one it met when it connected.
TEST(NetworkLinkJitter, ReportedLatencyIsWhatThePathCostsAlsoAfterARepriming)
{
    // The relay's delays from seed 4 give the round trip of the connection's start well off the
    // mean (the reported latency was a block long when only that one counted).
    PacedLink link(20.0, 5.0, 4);
    const Heard heard = link.Run(12.0, 4.0, 0.1);
    ASSERT_GE(heard.firstArrival, 0) << "nothing arrived";
    EXPECT_GE(heard.gaps + heard.silences, 1) << "the stall did not interrupt the stream";
    EXPECT_NEAR(link.Reported(), double(heard.lag), kBlock / 10.0) << "told the sender";
    EXPECT_NEAR(link.ReceiverLatency(), double(heard.lag), kBlock / 10.0) << "told the bus";
}

} // namespace
