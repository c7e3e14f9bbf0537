// The receive state's priming, dropouts, channel fan-out, pull mode and latency parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "product/mixer/net/AudioReceiveState.h"
#include "tests/support/CRecordingMIDITarget.h"
#include "tests/support/allocation/CAllocationCounter.h"

using namespace Vesk::Audio::IO::TCPIO;
using Vesk::Audio::MIDI::CBufferMIDITarget;
using Vesk::Audio::MIDI::CMIDIEvent;

namespace {

// Writes ramps (channel c, sample k holds first + k + 1000 c) and reads into owned outputs.
class ReceiveStateFixture : public ::testing::Test {
protected:
    explicit ReceiveStateFixture(int rings = 2, int capacity = 4096) : m_state(8010)
    {
        m_state.Allocate(rings, capacity);
        m_state.Reset(48000.0);
    }
    void WriteRamp(int n, int channels = 2, const CBufferMIDITarget* events = nullptr, double transferMs = 0.0)
    {
        auto data = std::vector<std::vector<float>>(size_t(channels), std::vector<float>(size_t(n)));
        std::vector<CConstChannel> streams;
        for (int c = 0; c < channels; ++c) {
            for (int k = 0; k < n; ++k)
                data[size_t(c)][size_t(k)] = float(m_next + k + 1000 * c);
            streams.push_back({data[size_t(c)].data(), 1});
        }
        m_next += n;
        CReceiveWriteBlock block{streams.data(), channels, n, events != nullptr ? &events->GetEvents() : nullptr};
        m_state.Write(block, transferMs);
    }
    // Allocates only when the outputs' shape changes.
    bool Read(int n, int outputs = 2, bool pull = false, int* available = nullptr)
    {
        m_out.resize(size_t(outputs));
        m_channels.resize(size_t(outputs));
        for (size_t c = 0; c < m_out.size(); ++c) {
            m_out[c].resize(size_t(n));
            std::fill(m_out[c].begin(), m_out[c].end(), -1.0f);
            m_channels[c] = {m_out[c].data(), 1};
        }
        CReceiveReadBlock block{m_channels.data(), outputs, n, &m_midi};
        return m_state.Read(block, pull, available);
    }

    AudioReceiveState m_state;
    std::vector<std::vector<float>> m_out;
    std::vector<CChannel> m_channels;
    Vesk::TestSupport::MIDI::CRecordingTarget m_midi;
    int m_next = 0;
};

TEST_F(ReceiveStateFixture, PrimesOnTheSenderPacketAndDeliversInOrder)
{
    WriteRamp(256);
    WriteRamp(512);
    // Primes at max(target 0, read 128, packet 512) and keeps only the newest 512.
    EXPECT_TRUE(Read(128));
    EXPECT_TRUE(m_state.IsPrimed());
    EXPECT_EQ(m_state.GetPrimingLevel(), 512);
    EXPECT_EQ(m_state.GetBufferTarget(), 512);
    EXPECT_EQ(m_out[0][0], 256.0f);
    EXPECT_EQ(m_out[1][127], 256.0f + 127 + 1000);
    EXPECT_DOUBLE_EQ(m_state.GetFillLevel(), 1.0);
    EXPECT_EQ(m_state.GetBufferLatency(), 512 - 128);
    EXPECT_TRUE(Read(128));
    EXPECT_DOUBLE_EQ(m_state.GetFillLevel(), 384.0 / 512.0);
}

TEST_F(ReceiveStateFixture, UnprimedReadsGiveSilenceAndFalse)
{
    WriteRamp(100);
    EXPECT_FALSE(Read(256));
    EXPECT_EQ(m_out[0], std::vector<float>(256, 0.0f));
    EXPECT_FALSE(Read(0));
    EXPECT_EQ(m_state.GetDropoutCount(), 0);
}

TEST_F(ReceiveStateFixture, UnderrunCopiesWhatIsThereThenZerosAndUnprimes)
{
    WriteRamp(256);
    ASSERT_TRUE(Read(256));
    WriteRamp(100);
    EXPECT_FALSE(Read(256));
    EXPECT_EQ(m_out[0][0], 256.0f);
    EXPECT_EQ(m_out[0][99], 355.0f);
    EXPECT_EQ(m_out[0][100], 0.0f);
    EXPECT_EQ(m_out[0][255], 0.0f);
    EXPECT_EQ(m_state.GetDropoutCount(), 1);
    EXPECT_FALSE(m_state.IsPrimed());
    EXPECT_EQ(m_state.GetBufferedCount(), 0);
}

TEST_F(ReceiveStateFixture, OverrunDeliversThenUnprimesAndKeepsTheNewestOnPriming)
{
    WriteRamp(256);
    ASSERT_TRUE(Read(256)); // priming level 256
    WriteRamp(256);
    WriteRamp(256);
    WriteRamp(256); // 768 > 2 x 256
    EXPECT_FALSE(Read(256));
    EXPECT_EQ(m_out[0][0], 256.0f);
    EXPECT_EQ(m_state.GetDropoutCount(), 1);
    EXPECT_FALSE(m_state.IsPrimed());
    // 512 left: priming keeps the newest 256.
    EXPECT_TRUE(Read(256));
    EXPECT_EQ(m_out[0][0], 768.0f);
}

TEST(ReceiveState, MonoSenderFillsEveryRingAndReachesEveryOutput)
{
    AudioReceiveState state(1);
    state.Allocate(2, 1024);
    state.Reset(48000.0);
    std::vector<float> mono(64);
    for (int k = 0; k < 64; ++k)
        mono[size_t(k)] = float(k + 1);
    const CConstChannel stream{mono.data(), 1};
    state.Write({&stream, 1, 64, nullptr}, 0.0);
    std::vector<float> left(64), right(64);
    const CChannel outputs[2] = {{left.data(), 1}, {right.data(), 1}};
    ASSERT_TRUE(state.Read({outputs, 2, 64, nullptr}, false));
    EXPECT_EQ(left, mono);
    EXPECT_EQ(right, mono);
    // One ring read into two outputs: the channel is copied to both.
    AudioReceiveState one(2);
    one.Allocate(1, 1024);
    one.Write({&stream, 1, 64, nullptr}, 0.0);
    std::fill(right.begin(), right.end(), -1.0f);
    ASSERT_TRUE(one.Read({outputs, 2, 64, nullptr}, false));
    EXPECT_EQ(right, mono);
}

class SmallRings : public ReceiveStateFixture {
protected:
    SmallRings() : ReceiveStateFixture(2, 1000) {}
};

TEST_F(SmallRings, BufferedAudioIsClampedToTheRingCapacity)
{
    WriteRamp(500);
    WriteRamp(1000);
    EXPECT_EQ(m_state.GetBufferedCount(), 1024);
    EXPECT_TRUE(Read(1000));
    EXPECT_EQ(m_out[0][0], float(1500 - 1000)); // the newest 1000 of the 1024 kept
}

TEST_F(ReceiveStateFixture, PullModeWithACountNeverUnderruns)
{
    WriteRamp(256);
    int available = 0;
    EXPECT_TRUE(Read(128, 2, true, &available));
    EXPECT_EQ(available, 128);
    EXPECT_TRUE(Read(512, 2, true, &available));
    EXPECT_EQ(available, 128);
    EXPECT_FALSE(Read(512, 2, true, &available));
    EXPECT_EQ(available, 0);
    EXPECT_EQ(m_state.GetDropoutCount(), 0);
    // Without a count a short pull read consumes nothing and fails.
    WriteRamp(256);
    EXPECT_FALSE(Read(512, 2, true));
    EXPECT_EQ(m_state.GetBufferedCount(), 256);
    EXPECT_EQ(m_state.GetDropoutCount(), 0);
}

TEST_F(ReceiveStateFixture, MIDIEventsFollowTheSamplesTheyCameWith)
{
    CBufferMIDITarget events(4);
    CMIDIEvent note;
    note.GetMutableData()[0] = 0x90;
    note.GetMutableData()[1] = 60;
    note.GetMutableData()[2] = 100;
    note.SetTime(10);
    ASSERT_TRUE(events.ReceiveEvent(note));
    WriteRamp(128);
    ASSERT_TRUE(Read(64));      // primed at 128, 64 left
    WriteRamp(128, 2, &events); // the event lands at 64 + 10
    ASSERT_TRUE(Read(64));
    EXPECT_TRUE(m_midi.Take().empty());
    EXPECT_TRUE(Read(64));
    EXPECT_EQ(m_midi.Take(), std::vector<std::string>{"90 3C 64@10"});
    EXPECT_DOUBLE_EQ(m_state.GetMIDIActivity(), 1.0);
}

// Blocks may carry events timed past their own samples: the queue keeps every event in time
// order, drops those a horizon or more ahead (which would never come due in time) and forgets
// what a previous sender left at a reset.
TEST_F(ReceiveStateFixture, MIDIKeepsTimeOrderDropsFarEventsAndResets)
{
    const auto block = [](std::initializer_list<std::pair<int, double>> notes) {
        auto events = std::make_unique<CBufferMIDITarget>(8);
        for (const auto& [key, time] : notes) {
            CMIDIEvent note;
            note.GetMutableData()[0] = 0x90;
            note.GetMutableData()[1] = static_cast<unsigned char>(key);
            note.SetTime(time);
            EXPECT_TRUE(events->ReceiveEvent(note));
        }
        return events;
    };
    const double horizon = AudioReceiveState::kMIDIHorizonSeconds * 48000.0;
    WriteRamp(128, 2, block({{1, 300}, {2, horizon}, {3, 1e12}, {4, horizon - 1}}).get());
    WriteRamp(128, 2, block({{5, 10}, {6, 172}}).get()); // at 138 and 300
    EXPECT_EQ(m_state.GetQueuedMIDICount(), 4);
    ASSERT_TRUE(Read(256));
    EXPECT_EQ(m_midi.Take(), (std::vector<std::string>{"90 05 00@138"}));
    WriteRamp(128);
    ASSERT_TRUE(Read(128));
    // Equal times keep their arrival order.
    EXPECT_EQ(m_midi.Take(), (std::vector<std::string>{"90 01 00@44", "90 06 00@44"}));
    EXPECT_EQ(m_state.GetQueuedMIDICount(), 1);
    m_state.Reset(48000.0);
    EXPECT_EQ(m_state.GetQueuedMIDICount(), 0);
}

// Every real-time priming measures how long its newest sample waited since it arrived (its
// transfer time included), after a flush or a reset alike: the latency told follows each priming.
TEST_F(ReceiveStateFixture, EveryPrimingMeasuresTheWaitOfItsNewestSample)
{
    WriteRamp(256);
    ASSERT_TRUE(Read(256));
    EXPECT_LT(m_state.GetJitterEstimate(), 7.0);
    m_state.Flush();
    EXPECT_EQ(m_state.GetBufferedCount(), 0);
    EXPECT_FALSE(m_state.IsPrimed());
    WriteRamp(256, 2, nullptr, 7.0); // 7 ms in transit
    ASSERT_TRUE(Read(256));
    EXPECT_GE(m_state.GetJitterEstimate(), 7.0);
    m_state.Reset(48000.0);
    WriteRamp(256, 2, nullptr, 0.0);
    ASSERT_TRUE(Read(256));
    EXPECT_LT(m_state.GetJitterEstimate(), 7.0);
}

// The drift estimator's timing: each read tells when it ran and the earliest lateness of the
// blocks written since the read before (the transfer time counts), or that none came.
double g_now = 0.0;

TEST_F(ReceiveStateFixture, EachReadTellsItsTimeAndTheEarliestArrivalSinceTheReadBefore)
{
    m_state.SetClock([] { return g_now; });
    g_now = 10.0;
    WriteRamp(256, 2, nullptr, 2.0); // arrived at 9.998 s, stream time 256 / 48000 s
    g_now = 10.004;
    WriteRamp(256);
    g_now = 10.005;
    (void)Read(256);
    const AudioReceiveState::CReadTimes& first = m_state.GetLastReadTimes();
    EXPECT_EQ(first.readSeconds, 10.005);
    EXPECT_TRUE(first.arrived);
    EXPECT_DOUBLE_EQ(first.earliestLateness, 9.998 - 256 / 48000.0);
    g_now = 10.010;
    (void)Read(256);
    EXPECT_EQ(m_state.GetLastReadTimes().readSeconds, 10.010);
    EXPECT_FALSE(m_state.GetLastReadTimes().arrived);
    m_state.Flush();
    WriteRamp(256);
    (void)Read(256);
    EXPECT_DOUBLE_EQ(m_state.GetLastReadTimes().earliestLateness, 10.010 - 256 / 48000.0)
        << "a flush starts the stream time again";
}

TEST(ReceiveState, LatencyRoundsTheNetworkPartToWholeBlocks)
{
    AudioReceiveState state(1);
    state.Allocate(1, 1024);
    state.Reset(1000.0); // one sample per millisecond
    std::vector<float> zeros(256);
    const CConstChannel stream{zeros.data(), 1};
    state.Write({&stream, 1, 256, nullptr}, 0.0);
    std::vector<float> out(256);
    const CChannel output{out.data(), 1};
    ASSERT_TRUE(state.Read({&output, 1, 256, nullptr}, false));
    ASSERT_EQ(state.GetBlockLength(), 256);
    ASSERT_EQ(state.GetBufferLatency(), 0);
    const double jitter = state.GetJitterEstimate();
    struct Case {
        double x;
        double network;
    };
    for (const Case c : {Case{300, 256}, Case{380, 512}, Case{100, 0}}) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(state.GetLatency(false, c.x - jitter), c.network);
        EXPECT_DOUBLE_EQ(state.GetLatency(true, c.x - jitter), 0.0);
    }
    state.SetExtraLatency(10.0);
    state.SetResamplerLatency(5.5);
    EXPECT_DOUBLE_EQ(state.GetLatency(true, 0.0), 15.5);
}

TEST(ReceiveState, WritesAndReadsAllocateNothingOnceAllocated)
{
    AudioReceiveState state(1);
    state.Allocate(2, 4096);
    state.Reset(48000.0);
    CBufferMIDITarget events(4);
    CMIDIEvent note;
    note.SetTime(3);
    ASSERT_TRUE(events.ReceiveEvent(note));
    CBufferMIDITarget sink(4096);
    std::vector<float> in(64, 0.25f), left(64), right(64);
    const CConstChannel streams[2] = {{in.data(), 1}, {in.data(), 1}};
    const CChannel outputs[2] = {{left.data(), 1}, {right.data(), 1}};
    Vesk::TestSupport::CAllocationCounter counter;
    for (int i = 0; i < 200; ++i) {
        state.Write({streams, 2, 64, &events.GetEvents()}, 0.0);
        (void)state.Read({outputs, 2, 64, &sink}, false);
        if (i % 50 == 49)
            state.Flush();
        sink.Clear();
    }
    EXPECT_EQ(counter.GetCount(), 0u);
}

TEST(ReceiveState, WithoutRingsNeverPrimes)
{
    AudioReceiveState state(1);
    std::vector<float> samples(64);
    const CConstChannel stream{samples.data(), 1};
    state.Write({&stream, 1, 64, nullptr}, 0.0);
    std::vector<float> out(64);
    const CChannel output{out.data(), 1};
    EXPECT_FALSE(state.Read({&output, 1, 64, nullptr}, false));
    EXPECT_FALSE(state.IsPrimed());
}

TEST(ReceiveState, NamesStartNotConnectedAndChannelNamesFlagChanges)
{
    AudioReceiveState state(1);
    EXPECT_EQ(state.GetClientName(), "[NOT CONNECTED]");
    EXPECT_EQ(state.GetServerName(), "[NOT CONNECTED]");
    state.Allocate(2, 16);
    EXPECT_TRUE(state.TakeNamesChanged());
    state.SetChannelName(1, "Bass");
    state.SetChannelName(2, "out of range");
    EXPECT_TRUE(state.TakeNamesChanged());
    state.SetChannelName(1, "Bass");
    EXPECT_FALSE(state.TakeNamesChanged());
    EXPECT_EQ(state.GetChannelName(1), "Bass");
}

} // namespace

// Continuous playout on a clock of the test's: a stream paced in real time, a block that comes
// late (covered by the samples played before it, never by silence) and the backlog behind it
// (dropped down to the offset wanted at the crossfade back, its events delivered there, once).
double g_playoutNow = 0.0;

class ContinuousPlayout : public ReceiveStateFixture {
protected:
    static constexpr int kBlock = 256;
    ContinuousPlayout()
    {
        m_state.SetClock([] { return g_playoutNow; });
        m_state.SetContinuousPlayout(true);
        g_playoutNow = 100.0;
        m_state.Reset(48000.0);
    }
    // One period: the sender's block arrives (unless held), then the receiver reads.
    bool Period(bool arrives = true, const CBufferMIDITarget* events = nullptr)
    {
        g_playoutNow += kBlock / 48000.0;
        if (arrives)
            WriteRamp(kBlock, 2, events);
        ++m_periods;
        return Read(kBlock);
    }
    int m_periods = 0;
};

// Blocks come at any moment of the reader's period (another program's cycle, a network's steady
// delay): the stream starts once it was learnt, whatever the moment. A stream whose blocks came
// more than the margin before the reads never started.
TEST_F(ContinuousPlayout, StartsWhateverMomentOfThePeriodTheBlocksComeAt)
{
    const double period = kBlock / 48000.0;
    for (const double ahead : {0.0, 0.25, 0.5, 0.85, 0.99}) {
        SCOPED_TRACE(ahead);
        m_state.Reset(48000.0);
        int reads = 0;
        bool started = false;
        while (!started && reads < int(3 * AudioReceiveState::kLearnSeconds / period)) {
            g_playoutNow += period * (1.0 - ahead);
            WriteRamp(kBlock);
            g_playoutNow += period * ahead;
            started = Read(kBlock);
            ++reads;
        }
        ASSERT_TRUE(started) << "never started";
        for (int i = 0; i < 200; ++i) {
            g_playoutNow += period * (1.0 - ahead);
            WriteRamp(kBlock);
            g_playoutNow += period * ahead;
            ASSERT_TRUE(Read(kBlock));
            ASSERT_EQ(m_out[0][1], m_out[0][0] + 1.0f);
        }
        EXPECT_EQ(m_state.GetDropoutCount(), 0);
    }
}

TEST_F(ContinuousPlayout, ALateBlockIsCoveredAndTheBacklogDroppedWithoutSilenceOrLostEvents)
{
    while (!Period())
        ASSERT_LT(m_periods, 200) << "never started";
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(Period());
    EXPECT_EQ(m_state.GetDropoutCount(), 0);
    // Four blocks held back; the first of them carries a note.
    CBufferMIDITarget events(4);
    CMIDIEvent note;
    note.GetMutableData()[0] = 0x90;
    note.GetMutableData()[1] = 60;
    note.GetMutableData()[2] = 100;
    note.SetTime(5);
    ASSERT_TRUE(events.ReceiveEvent(note));
    size_t silent = 0;
    Vesk::TestSupport::CAllocationCounter counter;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Period(false));
        silent += size_t(std::count(m_out[0].begin(), m_out[0].end(), 0.0f));
    }
    const size_t covering = counter.GetCount();
    // They come at once with the next one.
    g_playoutNow += kBlock / 48000.0;
    WriteRamp(kBlock, 2, &events);
    for (int i = 0; i < 4; ++i)
        WriteRamp(kBlock);
    ASSERT_TRUE(Read(kBlock));
    silent += size_t(std::count(m_out[0].begin(), m_out[0].end(), 0.0f));
    EXPECT_EQ(covering, 0u) << "the cover allocated";
    EXPECT_EQ(silent, 0u) << "a late block gave silence";
    EXPECT_EQ(m_state.GetDropoutCount(), 1);
    const auto counts = m_state.GetPlayoutCounts();
    EXPECT_GE(counts.concealed, 2 * kBlock);
    EXPECT_GT(counts.dropped, 2 * kBlock) << "the backlog was played late";
    EXPECT_EQ(m_midi.Take(), std::vector<std::string>{"90 3C 64@0"}) << "the held note, once, where the stream came back";
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(Period());
    EXPECT_TRUE(m_midi.Take().empty());
}

// A stream whose first arrivals were late by most of a period (a sender's slow first blocks)
// starts a block later than one that came on time; once its blocks come on time the block is
// kept, not dropped: the default settings play every sample of a steady stream, and a drop is
// due only once the offset passes the wanted one by a block and half the tolerance.
TEST_F(ContinuousPlayout, AStartLateByABlockKeepsItsLatencyOnceTheArrivalsAreOnTime)
{
    const double period = kBlock / 48000.0;
    // Steady blocks come this part of a period before the read; a late one this part after it.
    constexpr double kAhead = 0.45;
    constexpr double kLateAfter = 0.3;
    m_state.Reset(48000.0);
    m_next = 0;
    std::vector<int64_t> lags;
    const int learning = int(2 * AudioReceiveState::kLearnSeconds / period);
    const int periods = int(20.0 / period);
    const double base = g_playoutNow + period;
    for (int k = 0; k < periods; ++k) {
        const double read = base + k * period;
        const bool late = k < learning && k % 2 == 1;
        if (!late) {
            g_playoutNow = read - kAhead * period;
            WriteRamp(kBlock);
        }
        g_playoutNow = read;
        if (Read(kBlock) && k > learning)
            lags.push_back(m_next - int64_t(m_out[0][kBlock - 1]) - 1);
        if (late) {
            g_playoutNow = read + kLateAfter * period;
            WriteRamp(kBlock);
        }
    }
    ASSERT_FALSE(lags.empty()) << "never played";
    EXPECT_EQ(m_state.GetDropoutCount(), 0);
    EXPECT_EQ(*std::min_element(lags.begin(), lags.end()), *std::max_element(lags.begin(), lags.end()))
        << "the lag moved from " << lags.front() << " to " << lags.back();
}

// A stretch of blocks of uneven lengths (a drift correction engaged for a while, then let go)
// and even blocks again: once the even blocks have come for a window or two, the stream plays
// at the lag it played at before the stretch, whichever lengths the stretch held.
TEST_F(ContinuousPlayout, AStretchOfUnevenBlocksLeavesTheLagItFound)
{
    const double period = kBlock / 48000.0;
    constexpr double kAhead = 0.45;
    const struct {
        const char* name;
        std::vector<int> lengths;
    } stretches[] = {
        {"shorter first", {255, 257}},
        {"longer first", {257, 255}},
        {"even between", {257, 256, 255, 256}},
        // A correction above 1 adds samples, here fewer than a block: the block of wait the stretch
        // took is given back as well.
        {"longer only", {257, 256, 256, 256, 256, 256, 256, 256}},
    };
    for (const auto& stretch : stretches) {
        SCOPED_TRACE(stretch.name);
        m_state.Reset(48000.0);
        m_next = 0;
        double read = g_playoutNow + period;
        // One period: a block comes, then the read; the lag of the read (samples written less
        // the newest one played), or -1 while not playing.
        const auto periodWith = [&](int length) {
            g_playoutNow = read - kAhead * period;
            WriteRamp(length);
            g_playoutNow = read;
            read += period;
            return Read(kBlock) ? m_next - int64_t(m_out[0][kBlock - 1]) - 1 : int64_t(-1);
        };
        int64_t before = -1;
        for (int k = 0; k < int(12.0 / period); ++k)
            before = periodWith(kBlock);
        ASSERT_GE(before, 0) << "never played";
        // Five seconds of uneven blocks.
        for (int k = 0; k < int(5.0 / period); ++k)
            (void)periodWith(stretch.lengths[size_t(k) % stretch.lengths.size()]);
        int64_t after = -1;
        for (int k = 0; k < int(40.0 / period); ++k)
            after = periodWith(kBlock);
        EXPECT_EQ(after, before) << "the lag stayed where the stretch left it";
    }
}
