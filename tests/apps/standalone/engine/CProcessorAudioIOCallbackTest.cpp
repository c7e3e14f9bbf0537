/*
 * Drives the standalone audio callback by hand, block by block, between a test processor and fake
 * device streams, and checks what reaches each side. A fixture joins the three; its Run overwrites
 * the device outputs, calls Process once and leaves the results in the session's streams and the
 * processor's records. The tests cover channel routing, MIDI placement and loop-back, transport
 * movement, oversized blocks, allocation and worker priority. State shared with the audio thread
 * is changed under the callback's locks: one for maps and transport, another for the list of MIDI
 * sessions.
 */
#include "apps/standalone/engine/CProcessorAudioIOCallback.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <deque>
#include <mutex>
#include <thread>

#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CFakeSession;
using TestSupport::Standalone::CTestProcessor;
using VeskExt::StandAlonePlugin::CProcessorAudioIOCallback;

// Shows a vector of streams through the interface that Process takes. It holds a reference and
// copies nothing, so the vector must outlive the view, and an index outside the vector is not
// caught.
class CStreamsView : public Audio::IO::IAudioStreams {
public:
    explicit CStreamsView(std::vector<Audio::DSP::CDynamicAudioStream>& streams) : m_streams(streams) {}
    int GetCount() const override { return static_cast<int>(m_streams.size()); }
    const Audio::DSP::IAudioStream& GetAt(int i) const override { return m_streams[static_cast<size_t>(i)]; }
    Audio::DSP::IAudioStream& GetAt(int i) override { return m_streams[static_cast<size_t>(i)]; }

private:
    std::vector<Audio::DSP::CDynamicAudioStream>& m_streams;
};

// A MIDI source whose events carry times in seconds on the session clock.
class CListInputSession : public Audio::MIDIIO::IMIDIInputSession {
public:
    double GetTime() override { return 0.0; }
    bool PollInput() override { return pending.empty(); }
    bool ReadEvent(Audio::MIDI::IMIDIEvent&) override { return false; }
    // Fills at most as many records as the caller's vector holds and returns how many it filled.
    // Events beyond that stay queued in order, so a caller that wants the whole queue has to read
    // again.
    int ReadEvents(Containers::IVector<Audio::MIDI::IMIDIEvent>& events) override
    {
        int n = 0;
        while (n < events.GetCount() && !pending.empty()) {
            auto& target = events.GetAt(n++);
            target.SetSize(pending.front().GetSize());
            std::memcpy(target.GetMutableData(), pending.front().GetData(), 4);
            target.SetTime(pending.front().GetTime());
            if (setsPort)
                target.SetPort(pending.front().GetPort());
            pending.pop_front();
        }
        return n;
    }
    std::deque<Audio::MIDI::CMIDIEvent> pending;
    // A device's reader leaves the record's port as it finds it.
    bool setsPort = true;
};

// Wires a processor with the given core channels to a fake device session of 64-frame blocks. The
// callback is declared last, so it is destroyed first, while the processor and session it was
// given still exist. Prepare runs in the constructor, which makes the first Run the first block of
// a session.
struct CFixture {
    CFixture(int coreInputs, int coreOutputs, int deviceInputs, int deviceOutputs, double rate = 48000.0)
        : processor(coreInputs, coreOutputs), session(deviceInputs, deviceOutputs, 64, rate)
    {
        callback.SetProcessor(&processor);
        callback.Prepare(&session);
    }
    // Replaces both maps under the lock, as a running block reads them. Entry i names the device
    // channel of core channel i, and -1 means none.
    void SetMaps(std::vector<int32_t> inputs, std::vector<int32_t> outputs)
    {
        std::lock_guard guard(callback.GetLock());
        callback.GetInputMap() = std::move(inputs);
        callback.GetOutputMap() = std::move(outputs);
    }
    void Run(int frames = 64, double inputTime = 0.0)
    {
        // A channel the callback forgets to write keeps the 7, so it cannot pass for silence.
        for (auto& s : session.Outputs())
            std::fill_n(s.GetSamplesForWriting(), s.GetSamplesCount(), 7.0f);
        CStreamsView inputs(session.Inputs());
        CStreamsView outputs(session.Outputs());
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // expectations.
        ASSERT_TRUE(callback.Process(inputs, outputs, frames, {inputTime, inputTime, inputTime}));
    }
    float Out(int channel, int k = 0) { return session.Outputs()[static_cast<size_t>(channel)].GetSamples()[k]; }

    CTestProcessor processor;
    CFakeSession session;
    CProcessorAudioIOCallback callback;
};

// Output i of the processor writes the constant i + 1.
struct CRoutingCase {
    const char* name;
    // Indexed by processor output, while the expected values are indexed by device channel.
    std::vector<int32_t> outputMap;
    int deviceOutputs;
    std::vector<float> expected;
};

class ProcessorAudioIOCallbackRouting : public testing::TestWithParam<CRoutingCase> {};

TEST_P(ProcessorAudioIOCallbackRouting, DeviceChannelsGetTheMappedOutputs)
{
    const CRoutingCase& row = GetParam();
    CFixture fixture(0, 3, 0, row.deviceOutputs);
    fixture.processor.constants = true;
    fixture.SetMaps({}, row.outputMap);
    fixture.Run();
    for (size_t c = 0; c < row.expected.size(); ++c) {
        EXPECT_EQ(fixture.Out(static_cast<int>(c)), row.expected[c]) << "channel " << c;
        // Sample 63 is the last of the block, so a channel written for part of the block fails
        // here.
        EXPECT_EQ(fixture.Out(static_cast<int>(c), 63), row.expected[c]) << "channel " << c;
    }
}

// With {0, 0, 1}, outputs 0 and 1 meet on channel 0 as 1 + 2 = 3, output 2 puts 3 on channel 1,
// and channel 2 gets nothing. {1, 1, 1} gives 1 + 2 + 3 = 6. Channel 5 of a two-channel device
// does not exist, so those outputs vanish without disturbing channel 0. The name becomes part of
// the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, ProcessorAudioIOCallbackRouting,
                         testing::Values(CRoutingCase{"SharedChannelIsSummed", {0, 0, 1}, 3, {3.0f, 3.0f, 0.0f}},
                                         CRoutingCase{"LoneOutputsWriteDirectly", {2, 1, 0}, 3, {3.0f, 2.0f, 1.0f}},
                                         CRoutingCase{"UnmappedChannelIsSilent", {0, -1, -1}, 3, {1.0f, 0.0f, 0.0f}},
                                         CRoutingCase{"OutputOnMissingChannelIsDropped", {0, 5, 5}, 2, {1.0f, 0.0f}},
                                         CRoutingCase{"ThreeOnOneChannel", {1, 1, 1}, 2, {0.0f, 6.0f}}),
                         [](const testing::TestParamInfo<CRoutingCase>& info) { return info.param.name; });

TEST(ProcessorAudioIOCallback, InputPastTheDeviceReadsSilence)
{
    CFixture fixture(2, 2, 4, 2);
    for (auto& s : fixture.session.Inputs())
        std::fill_n(s.GetSamplesForWriting(), 64, 0.5f);
    // The device has inputs 0 to 3, so 5 lies past the end and core input 1 must read zeros,
    // although every real input holds 0.5. Mapping it to 3, the last real input, brings the 0.5
    // back.
    fixture.SetMaps({0, 5}, {0, 1});
    fixture.Run();
    EXPECT_EQ(fixture.Out(0), 0.5f);
    EXPECT_EQ(fixture.processor.input1Head[0], 0.0f);
    fixture.SetMaps({0, 3}, {0, 1});
    fixture.Run();
    EXPECT_EQ(fixture.processor.input1Head[0], 0.5f);
}

// The routing is kept from block to block: it must follow the streams a block hands, and maps
// written between blocks, as a routing built every block would.
TEST(ProcessorAudioIOCallback, KeptRoutingFollowsOtherStreamsAndChangedMaps)
{
    CFixture fixture(2, 2, 2, 2);
    fixture.SetMaps({0, 1}, {0, 1});
    fixture.Run();
    // The session's inputs have not been filled, so the pass-through gives zero in place of the 7.
    EXPECT_EQ(fixture.Out(1), 0.0f);

    // Other streams behind the same maps: the core reads and writes the streams handed now.
    CFakeSession other(2, 2, 64, 48000.0);
    std::fill_n(other.Inputs()[0].GetSamplesForWriting(), 64, 0.25f);
    std::fill_n(other.Inputs()[1].GetSamplesForWriting(), 64, 0.5f);
    // Marks the old outputs again, so that a write through a stream pointer kept from the block
    // before would show.
    for (auto& s : fixture.session.Outputs())
        std::fill_n(s.GetSamplesForWriting(), 64, 7.0f);
    CStreamsView inputs(other.Inputs());
    CStreamsView outputs(other.Outputs());
    ASSERT_TRUE(fixture.callback.Process(inputs, outputs, 64, {}));
    EXPECT_EQ(fixture.processor.input1Head[0], 0.5f);
    EXPECT_EQ(other.Outputs()[0].GetSamples()[63], 0.25f);
    EXPECT_EQ(other.Outputs()[1].GetSamples()[63], 0.5f);
    EXPECT_EQ(fixture.Out(1), 7.0f) << "the streams of the block before are left alone";

    // A map written between two blocks over the same streams.
    fixture.processor.constants = true;
    fixture.Run();
    EXPECT_EQ(fixture.Out(0), 1.0f);
    {
        std::lock_guard guard(fixture.callback.GetLock());
        // One entry changes in place, so the map keeps its size and its storage. A kept routing
        // that looked just at those would miss the change.
        fixture.callback.GetOutputMap()[0] = 1;
    }
    fixture.Run();
    EXPECT_EQ(fixture.Out(0), 0.0f);
    EXPECT_EQ(fixture.Out(1, 63), 3.0f) << "both core outputs are summed on the channel they now share";
}

TEST(ProcessorAudioIOCallback, WithoutAProcessorEveryOutputIsSilent)
{
    CFixture fixture(0, 2, 0, 2);
    // Maps are still set below, so silence has to come from the absent processor and not from
    // unmapped channels. Run's 7s must be overwritten even though nothing renders.
    fixture.callback.SetProcessor(nullptr);
    fixture.callback.Prepare(&fixture.session);
    fixture.SetMaps({}, {0, 1});
    fixture.Run();
    EXPECT_EQ(fixture.Out(0), 0.0f);
    EXPECT_EQ(fixture.Out(1, 63), 0.0f);
}

TEST(ProcessorAudioIOCallback, EarlyMIDIArrivesAtOffsetZeroAndLateOnesWait)
{
    CFixture fixture(0, 1, 0, 1);
    CListInputSession input;
    {
        // The session list has its own lock, apart from the one that guards maps and transport.
        std::lock_guard guard(fixture.callback.GetSessionsLock());
        fixture.callback.GetInputSessions() = {&input};
    }
    fixture.callback.SetHasSessions(true);
    Audio::MIDI::CMIDIEvent early;
    early.SetSize(3);
    // The block starts at 1.0 s, so an event at 0.9 s is already late and is placed at offset 0
    // rather than at a negative one.
    early.SetTime(0.9);
    Audio::MIDI::CMIDIEvent inBlock(early);
    inBlock.SetTime(1.0 + 10.0 / 48000.0);
    Audio::MIDI::CMIDIEvent next(early);
    // Sample 70 lies beyond the 64 frames of this block. It has to wait and then arrive at 70 - 64
    // = 6 in the next one.
    next.SetTime(1.0 + 70.0 / 48000.0);
    input.pending = {early, inBlock, next};
    fixture.Run(64, 1.0);
    ASSERT_EQ(fixture.processor.midiInputCount, 2);
    EXPECT_EQ(fixture.processor.midiInput[0].GetTime(), 0.0);
    // Times come in as seconds and reach the processor as sample offsets, so the comparison allows
    // for rounding in the conversion.
    EXPECT_NEAR(fixture.processor.midiInput[1].GetTime(), 10.0, 1e-6);
    fixture.Run(64, 1.0 + 64.0 / 48000.0);
    ASSERT_EQ(fixture.processor.midiInputCount, 1);
    EXPECT_NEAR(fixture.processor.midiInput[0].GetTime(), 6.0, 1e-6);

    // After quiet blocks, events are placed and held back as in any block.
    double start = 1.0 + 128.0 / 48000.0;
    // Start moves on with each quiet block and ends at 1 s plus 320 samples, so the events below
    // are measured from the block that follows directly. The one at 67 is held back and lands at
    // 67 - 64 = 3.
    for (int quiet = 0; quiet < 3; ++quiet, start += 64.0 / 48000.0) {
        fixture.Run(64, start);
        EXPECT_EQ(fixture.processor.midiInputCount, 0);
    }
    inBlock.SetTime(start + 20.0 / 48000.0);
    next.SetTime(start + 67.0 / 48000.0);
    input.pending = {inBlock, next};
    fixture.Run(64, start);
    ASSERT_EQ(fixture.processor.midiInputCount, 1);
    EXPECT_NEAR(fixture.processor.midiInput[0].GetTime(), 20.0, 1e-6);
    fixture.Run(64, start + 64.0 / 48000.0);
    ASSERT_EQ(fixture.processor.midiInputCount, 1);
    EXPECT_NEAR(fixture.processor.midiInput[0].GetTime(), 3.0, 1e-6);
}

// Every session reads into blank records: a port one reader wrote is not seen on the events of a
// reader that sets none in a later block, and more events than one read takes all arrive.
TEST(ProcessorAudioIOCallback, EverySessionReadsIntoBlankRecords)
{
    CFixture fixture(0, 1, 0, 1);
    CListInputSession network, device;
    device.setsPort = false;
    {
        std::lock_guard guard(fixture.callback.GetSessionsLock());
        fixture.callback.GetInputSessions() = {&network, &device};
    }
    fixture.callback.SetHasSessions(true);
    Audio::MIDI::CMIDIEvent event;
    event.SetSize(3);
    event.SetPort(5);
    const auto queue = [&](CListInputSession& session, int count, double time) {
        event.SetTime(time);
        for (int i = 0; i < count; ++i)
            session.pending.push_back(event);
    };
    // All 2050 events are due at the block's start, so the callback must go on reading until the
    // queue is empty instead of leaving the rest for a later block.
    queue(network, 2050, 1.0);
    fixture.Run(64, 1.0);
    EXPECT_EQ(fixture.processor.midiInputTotal.load(), 2050);
    EXPECT_TRUE(network.pending.empty());
    ASSERT_GT(fixture.processor.midiInputCount, 0);
    EXPECT_EQ(fixture.processor.midiInput[0].GetPort(), 5);

    const double next = 1.0 + 64.0 / 48000.0;
    queue(device, 3, next);
    fixture.Run(64, next);
    ASSERT_EQ(fixture.processor.midiInputCount, 3);
    // The queued events carry port 5, but this reader does not pass it on. The processor must see
    // -1, the port of a blank record; a 5 here would be left over from the network session's
    // block.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fixture.processor.midiInput[static_cast<size_t>(i)].GetPort(), -1) << "event " << i;
}

TEST(ProcessorAudioIOCallback, LoopBackReturnsNextBlockAtTheSameOffsetOnPortMinusTwo)
{
    CFixture fixture(0, 1, 0, 1);
    fixture.processor.loopBackOffset = 10.0;
    fixture.Run();
    // The processor's own event does not come back within the block that sent it. The next block
    // gets it at offset 10 again, not at 10 - 64.
    EXPECT_EQ(fixture.processor.midiInputCount, 0);
    fixture.Run();
    ASSERT_EQ(fixture.processor.midiInputCount, 1);
    EXPECT_EQ(fixture.processor.midiInput[0].GetTime(), 10.0);
    EXPECT_EQ(fixture.processor.midiInput[0].GetPort(), -2);
    EXPECT_EQ(fixture.processor.midiInput[0].GetData()[0], 0x90);
}

TEST(ProcessorAudioIOCallback, TransportAdvancesOnlyWhilePlayingAndFollowsTheRate)
{
    CFixture fixture(0, 1, 0, 1);
    fixture.Run();
    fixture.Run();
    // The position the processor saw is that of its block's start: 0 in the first block and 64 in
    // the second. After the second block the transport itself stands at 128.
    EXPECT_EQ(fixture.processor.transportPosition, 64);
    {
        std::lock_guard guard(fixture.callback.GetLock());
        fixture.callback.GetTransport().playing = false;
    }
    fixture.Run();
    fixture.Run();
    std::lock_guard guard(fixture.callback.GetLock());
    EXPECT_EQ(fixture.callback.GetTransport().positionInSamples, 128);
    EXPECT_NEAR(fixture.callback.GetTransport().positionInBeats, 128 * 120.0 / (48000.0 * 60.0), 1e-12);
    CFakeSession faster(0, 1, 64, 96000.0);
    fixture.callback.Prepare(&faster);
    // The move to 96 kHz keeps the time and not the sample count: 128 samples at 48 kHz last as
    // long as 256 at 96 kHz.
    EXPECT_EQ(fixture.callback.GetTransport().positionInSamples, 256);
    EXPECT_EQ(fixture.callback.GetTransport().sampleRate, 96000.0);
}

TEST(ProcessorAudioIOCallback, ATransportStartedWhileABlockRunsAdvancesFromTheFirstBlockThatPlays)
{
    // The block ran with the transport standing, so the first block that plays starts where the
    // transport was started, not a block later.
    CFixture fixture(0, 1, 0, 1);
    auto setPlaying = [&](bool playing) {
        std::lock_guard guard(fixture.callback.GetLock());
        fixture.callback.GetTransport().playing = playing;
    };
    setPlaying(false);
    // The hook takes the callback's lock on the thread that runs the block, so Process must not
    // hold a non-recursive lock while the processor works.
    fixture.processor.duringBlock = [&] { setPlaying(true); };
    fixture.Run();
    fixture.processor.duringBlock = nullptr;
    fixture.Run();
    // Whether to advance is decided by the state the block began with. Reading the flag after the
    // block would have moved the transport by 64 already, and this block would have started there.
    EXPECT_EQ(fixture.processor.transportPosition, 0);
    std::lock_guard guard(fixture.callback.GetLock());
    EXPECT_EQ(fixture.callback.GetTransport().positionInSamples, 64);
}

TEST(ProcessorAudioIOCallback, ABlockLongerThanPreparedIsSilencedNotRouted)
{
    CFixture fixture(0, 1, 0, 1);
    fixture.processor.constants = true;
    fixture.SetMaps({}, {0});
    // The device streams are enlarged to 128 frames, while the callback stays prepared for 64. The
    // processor is never called, and the silence must reach the last sample, 127.
    for (auto& s : fixture.session.Outputs())
        s.Resize(128);
    fixture.Run(128);
    EXPECT_EQ(fixture.processor.blockCount.load(), 0);
    EXPECT_EQ(fixture.Out(0, 127), 0.0f);
}

TEST(ProcessAllocationTest, StandaloneAudioCallbackBlocksAllocateNothing)
{
    CFixture fixture(2, 3, 2, 2);
    // Three core outputs on two device channels, so the counted blocks include summing on channel
    // 0.
    fixture.SetMaps({0, 1}, {0, 0, 1});
    CListInputSession input;
    {
        std::lock_guard guard(fixture.callback.GetSessionsLock());
        fixture.callback.GetInputSessions() = {&input};
    }
    fixture.callback.SetHasSessions(true);
    Audio::MIDI::CMIDIEvent event;
    event.SetSize(3);
    for (int i = 0; i < 8; ++i) {
        event.SetTime(i * 0.0001);
        input.pending.push_back(event);
    }
    fixture.processor.loopBackOffset = 5.0;
    // An uncounted block first, so that one-time work of the first run stays out of the count.
    fixture.Run();
    // Set again so that the counted blocks have an event to loop back too.
    fixture.processor.loopBackOffset = 5.0;
    // Prepared again: the first counted block gives the worker pool its priority.
    fixture.callback.Prepare(&fixture.session);
    CStreamsView inputs(fixture.session.Inputs());
    CStreamsView outputs(fixture.session.Outputs());
    // Counting starts here, so the fixture and the views are built before it. Process is called
    // directly to keep Run's own work out of the count.
    TestSupport::CAllocationCounter counter;
    for (int block = 0; block < 4; ++block)
        (void)fixture.callback.Process(inputs, outputs, 64, {block * 0.001, block * 0.001, block * 0.001});
    EXPECT_EQ(counter.GetCount(), 0u);
    EXPECT_EQ(counter.GetWaitCount(), 0u);
}

// The first block of a session gives the worker pool of multi-core mixing the audio thread's own
// real-time priority (the pool's workers are those it waits for); a later block asks nothing.
TEST(ProcessorAudioIOCallback, TheFirstBlockGivesTheWorkerPoolTheAudioThreadsPriority)
{
    System::CWorkerThreadsPool& pool = *System::CWorkerThreadsPool::GetSharedPool();
    // The pool is shared by the whole process, so the test starts from a known priority and puts 0
    // back at its end.
    pool.SetRealtimePriority(0);
    CFixture fixture(2, 2, 2, 2);
    std::thread audio([&] {
        sched_param param{};
        param.sched_priority = 6;
        // Without the right to real-time scheduling the thread returns before any block, and the
        // pool stays at 0 for the check below.
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
            return;
        fixture.Run();
        // A marker that differs from the thread's 6. If the second block set the priority again,
        // the pool would read 6 instead of 3.
        pool.SetRealtimePriority(3);
        fixture.Run();
    });
    audio.join();
    if (System::CWorkerThreadsPool::GetCallingThreadRealtimePriority() == 0 && pool.GetRealtimePriority() == 0)
        GTEST_SKIP() << "this process may not use real-time priorities";
    EXPECT_EQ(pool.GetRealtimePriority(), 3) << "the second block left the priority alone";
    fixture.callback.Prepare(&fixture.session);
    std::thread again([&] {
        sched_param param{};
        param.sched_priority = 6;
        (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        fixture.Run();
    });
    again.join();
    EXPECT_EQ(pool.GetRealtimePriority(), 6) << "a new session gives it again";
    pool.SetRealtimePriority(0);
}

} // namespace
