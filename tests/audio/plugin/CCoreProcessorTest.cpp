#include "audio/plugin/CCoreProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "tests/audio/plugin/CoreFaceFixture.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Audio::Plugin {
namespace {

using PluginTest::MakeEvent;
using TestSupport::CTestStreams;

constexpr unsigned char kNoteOn = 0x90;

struct CCoreProcessorTest : ::testing::Test, PluginTest::CCoreFaceFixture {
    void TearDown() override { face.reset(); }
};

TEST_F(CCoreProcessorTest, LoopbackEventsLeadAtEqualTimesAndLaterOnesArriveOnceInTheNextBlock)
{
    BuildFace();
    Prepare();
    MIDI::CBufferMIDITarget hostMIDI(8);
    (void)hostMIDI.ReceiveEvent(MakeEvent(kNoteOn, 1, 100, 5.0));
    // The core loops back one event inside the next block and one beyond it.
    core->loopbackToSend = {MakeEvent(kNoteOn, 10, 100, 10.0), MakeEvent(kNoteOn, 70, 100, kBlock + 6.0)};
    RunBlock(nullptr, nullptr, &hostMIDI.GetEvents());
    // Nothing waited in the loopback buffer: the caller's events went on as they were.
    EXPECT_EQ(core->midiVector, &hostMIDI.GetEvents());

    MIDI::CBufferMIDITarget nextMIDI(8);
    (void)nextMIDI.ReceiveEvent(MakeEvent(kNoteOn, 11, 100, 10.0));
    RunBlock(nullptr, nullptr, &nextMIDI.GetEvents());
    const std::vector<std::pair<double, int>> expected = {{10.0, 10}, {10.0, 11}};
    EXPECT_EQ(core->midi, expected);

    RunBlock(nullptr, nullptr);
    const std::vector<std::pair<double, int>> carried = {{6.0, 70}};
    EXPECT_EQ(core->midi, carried);
    RunBlock(nullptr, nullptr);
    EXPECT_TRUE(core->midi.empty());
}

TEST_F(CCoreProcessorTest, ACallersLoopbackTargetTakesTheEventsInstead)
{
    BuildFace();
    Prepare();
    MIDI::CBufferMIDITarget callerLoopback(8);
    core->loopbackToSend = {MakeEvent(kNoteOn, 10, 100, 3.0)};
    DSP::CProcessData data;
    data.samplesCount = kBlock;
    data.midiReturn = &callerLoopback;
    Processor().Process(data);
    Processor().Process(data);
    EXPECT_EQ(callerLoopback.GetCount(), 1);
    EXPECT_TRUE(core->midi.empty());
}

TEST_F(CCoreProcessorTest, TheLastControlMessageOfABlockIsStoredEvenWhenUnchanged)
{
    BuildFace();
    Prepare();
    IMIDICCMessage& last = face->GetInternals().GetMIDIController().GetLastMessage();
    int received = 0;
    TestSupport::CFunctionCommand count([&] { ++received; });
    last.GetChangedEventProvider()->AddListenerRef(count);
    MIDI::CBufferMIDITarget hostMIDI(8);
    (void)hostMIDI.ReceiveEvent(MakeEvent(kNoteOn, 60, 100, 1.0));
    (void)hostMIDI.ReceiveEvent(MakeEvent(0xB0, 7, 64, 2.0));
    RunBlock(nullptr, nullptr, &hostMIDI.GetEvents());
    EXPECT_EQ(last.GetEvent().GetData()[0], 0xB0);
    EXPECT_EQ(last.GetEvent().GetData()[1], 7);
    EXPECT_EQ(received, 1);
    // The same message again still counts: it is stored with force.
    RunBlock(nullptr, nullptr, &hostMIDI.GetEvents());
    EXPECT_EQ(received, 2);
    last.GetChangedEventProvider()->RemoveListenerRef(count);
}

// While the host processes and nothing waits for the idle tick, it leaves its ticks to a watch
// that looks only when the idle take-over would fall due, with the editor open (as the program
// has it) or not; a program change that a block brings is taken within the tick's own period,
// and the take-over still comes 1.5 s after the last block, to the millisecond.
TEST_F(CCoreProcessorTest, WhileTheHostProcessesTheIdleTickRunsOnlyForARequest)
{
    constexpr int kIdlePeriodMs = CAudioPluginInternalsBase::kIdlePeriodMs;
    constexpr int kTakeOverMs = CAudioPluginInternalsBase::kIdleTakeOverMs;
    timers.SetSkipsDisarmed(true);
    timers.MoveClock(&clock);
    for (const bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen ? "editor open" : "editor closed");
        BuildFace();
        Prepare();
        CAudioPluginInternalsBase& internals = face->GetInternals();
        internals.SetEditorOpen(editorOpen);
        CMIDIControl& control = *internals.GetMIDIControl();
        control.SetProgramChangeChannel(0);
        // The host calls a block every millisecond.
        auto play = [&](int ms) {
            for (int i = 0; i < ms; ++i) {
                RunBlock(nullptr, nullptr);
                timers.Advance(1);
            }
        };
        play(2000); // past the second that the start's wake keeps the tick going
        const int runsBefore = timers.GetRunCount();
        play(6000);
        // The watch once every 1.5 s (ticks of 50 ms would be 120).
        EXPECT_LE(timers.GetRunCount() - runsBefore, 6000 / kTakeOverMs + 1);

        MIDI::CBufferMIDITarget hostMIDI(8);
        (void)hostMIDI.ReceiveEvent(MakeEvent(0xC0, 3, 0));
        RunBlock(nullptr, nullptr, &hostMIDI.GetEvents());
        ASSERT_TRUE(control.HasPresetWork());
        play(kIdlePeriodMs);
        EXPECT_FALSE(control.HasPresetWork()) << "the tick took the program change";

        // The host stops, at every phase of the watch and of the ticks after a wake.
        for (const int playMs : {3000, 1777, 1013, 350, 40}) {
            SCOPED_TRACE(playMs);
            play(playMs);
            RunBlock(nullptr, nullptr);
            timers.Advance(kTakeOverMs - 1);
            EXPECT_TRUE(internals.IsProcessingActive()) << "1499 ms after the last block";
            timers.Advance(1);
            EXPECT_FALSE(internals.IsProcessingActive()) << "1500 ms after the last block";
            internals.Wake();
        }
        // An open editor keeps the ticks going once the host stopped.
        timers.Advance(5000);
        EXPECT_EQ(internals.IsAwake(), editorOpen);
        EXPECT_EQ(timers.GetArmedCount() > 0, editorOpen);
        face.reset();
    }
}

// Which processing call a block takes, by what its inputs carry: the second channel holds level
// after a first sample of its own, through owned streams or through a block of views (as the
// plug-in adapters bring theirs, which is read without the stream interface).
struct CSilenceCase {
    const char* label;
    bool nullInputs;
    float level;
    bool expectIfNeeded;
    bool views = false;
    float first = 0.0f;
};

class CCoreProcessorSilenceTest : public CCoreProcessorTest, public ::testing::WithParamInterface<CSilenceCase> {};

TEST_P(CCoreProcessorSilenceTest, SilentInputsTakeTheProcessIfNeededPath)
{
    const CSilenceCase& c = GetParam();
    BuildFace();
    Prepare();
    CTestStreams inputs(2, kBlock);
    inputs.Fill(1, c.level);
    if (c.first != 0.0f)
        inputs.GetAt(1).GetSamplesForWriting()[0] = c.first;
    std::vector<DSP::CAudioStream> views;
    for (int j = 0; j < 2; ++j)
        views.emplace_back(inputs.GetAt(j).GetSamplesForWriting(), kBlock);
    DSP::CAudioStreams viewBlock(views.data(), 2);
    CTestStreams outputs(2, kBlock);
    Containers::IVector<DSP::IAudioStream>* given = &inputs;
    if (c.views)
        given = &viewBlock;
    RunBlock(c.nullInputs ? nullptr : given, &outputs);
    EXPECT_EQ(core->ifNeeded, c.expectIfNeeded) << c.label;
    EXPECT_EQ(core->hadInputs, !c.nullInputs) << c.label;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Inputs, CCoreProcessorSilenceTest,
                         ::testing::Values(CSilenceCase{"null", true, 0.0f, true}, CSilenceCase{"zero", false, 0.0f, true},
                                           CSilenceCase{"belowThreshold", false, 1e-11f, true},
                                           CSilenceCase{"audible", false, 1e-3f, false},
                                           CSilenceCase{"nanThenAudible", false, 1e-3f, false, false, kNaN},
                                           CSilenceCase{"nanThenZero", false, 0.0f, true, false, kNaN},
                                           CSilenceCase{"viewsZero", false, 0.0f, true, true},
                                           CSilenceCase{"viewsBelowThreshold", false, 1e-11f, true, true},
                                           CSilenceCase{"viewsAudible", false, 1e-3f, false, true},
                                           CSilenceCase{"viewsAudibleFirst", false, 0.0f, false, true, 1e-3f},
                                           CSilenceCase{"viewsNaNThenAudible", false, 1e-3f, false, true, kNaN},
                                           CSilenceCase{"viewsNaNThenZero", false, 0.0f, true, true, kNaN}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CCoreProcessorTest, MissingInputsAreSilentStreamsAfterTheCallersOnes)
{
    BuildFace(4, 2);
    Prepare();
    CTestStreams inputs(2, kBlock);
    inputs.FillAll(0.5f);
    CTestStreams outputs(2, kBlock);
    RunBlock(&inputs, &outputs);
    ASSERT_EQ(core->inputs.size(), 4u);
    EXPECT_EQ(core->inputs[0], &inputs.GetAt(0));
    EXPECT_EQ(core->inputs[1], &inputs.GetAt(1));
    const std::vector<bool> silent = {false, false, true, true};
    EXPECT_EQ(core->inputsSilent, silent);
    EXPECT_EQ(TestSupport::CTestFilter::Read(outputs.GetAt(1), kBlock - 1), 0.5f);

    // The next block brings other streams of the same count: they are the ones mapped.
    CTestStreams others(2, kBlock);
    others.FillAll(0.75f);
    RunBlock(&others, &outputs);
    EXPECT_EQ(core->inputs[0], &others.GetAt(0));
    EXPECT_EQ(core->inputs[1], &others.GetAt(1));
    EXPECT_EQ(TestSupport::CTestFilter::Read(outputs.GetAt(1), kBlock - 1), 0.75f);
}

// Outputs announced at preparation but missing from a block still land in scratch streams
// (under AddressSanitizer a mapping past them fails here).
TEST_F(CCoreProcessorTest, BlocksWithFewerOutputsThanAnnouncedKeepEveryOutputMapped)
{
    BuildFace(3, 3);
    Prepare(3);
    CTestStreams inputs(3, kBlock);
    inputs.FillAll(0.25f);
    for (int given : {2, 1, 0}) {
        CTestStreams outputs(given, kBlock);
        RunBlock(&inputs, &outputs);
        EXPECT_EQ(core->outputsSeen, 3) << given;
        for (int j = 0; j < given; ++j)
            EXPECT_EQ(TestSupport::CTestFilter::Read(outputs.GetAt(j), 3), 0.25f) << given;
    }
}

TEST_F(CCoreProcessorTest, BypassFollowsParameterZeroAboveOneHalf)
{
    BuildFace();
    Prepare();
    int fired = 0;
    TestSupport::CFunctionCommand count([&] { ++fired; });
    Processor().GetBypassEvents()->AddListenerRef(count);
    auto& bypass = Processor().GetInputParams().GetVector()[0];

    Processor().SetBypass(true);
    EXPECT_EQ(bypass.GetValue(), 1.0);
    EXPECT_TRUE(Processor().IsBypassed());
    EXPECT_EQ(fired, 1);
    RunBlock(nullptr, nullptr);
    EXPECT_TRUE(face->GetInternals().GetBypassManager().IsBypassed());

    bypass.SetValue(0.5);
    EXPECT_FALSE(Processor().IsBypassed());
    bypass.SetValue(0.7);
    EXPECT_TRUE(Processor().IsBypassed());
    EXPECT_EQ(fired, 3);
    Processor().GetBypassEvents()->RemoveListenerRef(count);

    // A new preparation sets the bypass manager up again; the next block still bypasses.
    Prepare();
    RunBlock(nullptr, nullptr);
    EXPECT_TRUE(face->GetInternals().GetBypassManager().IsBypassed());
    bypass.SetValue(0.0);
    RunBlock(nullptr, nullptr);
    EXPECT_FALSE(face->GetInternals().GetBypassManager().IsBypassed());
}

TEST_F(CCoreProcessorTest, HostValuesAreNotEchoedButOtherChangesAre)
{
    BuildFace();
    Prepare();
    CParamAdapter& adapter = Processor().GetAdapter(1);
    int echoes = 0;
    int paramChanges = 0;
    TestSupport::CFunctionCommand onAdapter([&] { ++echoes; });
    TestSupport::CFunctionCommand onParam([&] { ++paramChanges; });
    adapter.GetValueChangedEventProvider().AddListenerRef(onAdapter);
    Processor().GetInputParams().GetVector()[1].GetValueChangedEventProvider().AddListenerRef(onParam);

    Processor().SetParamValue(1, 0.25);
    EXPECT_EQ(adapter.GetValue(), 0.25);
    EXPECT_EQ(paramChanges, 1);
    EXPECT_EQ(echoes, 0);
    adapter.SetValue(0.75);
    EXPECT_EQ(echoes, 1);
    // Out of range: nothing happens.
    Processor().SetParamValue(Processor().GetParams()->GetCount(), 0.5);
    Processor().SetParamValue(-1, 0.5);
    EXPECT_EQ(paramChanges, 2);

    adapter.GetValueChangedEventProvider().RemoveListenerRef(onAdapter);
    Processor().GetInputParams().GetVector()[1].GetValueChangedEventProvider().RemoveListenerRef(onParam);
}

TEST_F(CCoreProcessorTest, ConcurrentHostSetsAreNeverEchoed)
{
    BuildFace();
    Prepare();
    std::atomic<int> echoes{0};
    TestSupport::CFunctionCommand onAdapter([&] { ++echoes; });
    Processor().GetAdapter(1).GetValueChangedEventProvider().AddListenerRef(onAdapter);
    Processor().GetAdapter(2).GetValueChangedEventProvider().AddListenerRef(onAdapter);
    constexpr int kSets = 2000;
    auto host = [this](int index) {
        for (int i = 0; i < kSets; ++i)
            Processor().SetParamValue(index, (i % 100) / 100.0);
    };
    std::thread first(host, 1);
    std::thread second(host, 2);
    first.join();
    second.join();
    EXPECT_EQ(echoes.load(), 0);
    EXPECT_EQ(Processor().GetAdapter(1).GetValue(), 0.99);
    EXPECT_EQ(Processor().GetAdapter(2).GetValue(), 0.99);
    Processor().GetAdapter(1).GetValueChangedEventProvider().RemoveListenerRef(onAdapter);
    Processor().GetAdapter(2).GetValueChangedEventProvider().RemoveListenerRef(onAdapter);
}

TEST_F(CCoreProcessorTest, OutputsRefreshAtTheSyncRateWithoutAMIDITarget)
{
    BuildFace();
    Prepare();
    const int before = core->calls.updateOutputParams;
    // One second of blocks at the default refresh rate of 50 Hz.
    for (int i = 0; i < static_cast<int>(kRate) / kBlock; ++i)
        RunBlock(nullptr, nullptr);
    const int refreshes = core->calls.updateOutputParams - before;
    EXPECT_GE(refreshes, 49);
    EXPECT_LE(refreshes, 51);
}

// An insert's MIDI through: the caller's events that MIDI control does not take (a CC it maps to a
// parameter) leave with the block's output, in time order with what the DSP core sends, and an
// event the DSP core sent on itself leaves once; events the DSP core looped back to itself stay
// its own. Without MIDI through (the program) only the DSP core's output leaves.
TEST_F(CCoreProcessorTest, MIDIThroughPassesTheCallersEventsThatControlDoesNotTakeInTimeOrder)
{
    BuildFace();
    Prepare();
    IMIDICCSetting& trim = face->GetInternals().GetMIDIController().GetInputCCSettings().GetAt(1);
    trim.SetType(IMIDICCSetting::kCC);
    trim.SetNumber(7);
    trim.SetChannel(0);
    trim.SetMIDIEnabled(true);
    MIDI::CBufferMIDITarget hostMIDI(8);
    (void)hostMIDI.ReceiveEvent(MakeEvent(kNoteOn, 60, 100, 5.0));
    (void)hostMIDI.ReceiveEvent(MakeEvent(0xB0, 7, 90, 10.0));
    (void)hostMIDI.ReceiveEvent(MakeEvent(0xB0, 10, 64, 20.0));
    (void)hostMIDI.ReceiveEvent(MakeEvent(0x80, 60, 0, 30.0));
    // The core sends a note of its own and echoes the first of the caller's.
    core->outputToSend = {MakeEvent(kNoteOn, 99, 100, 15.0), MakeEvent(kNoteOn, 60, 100, 5.0)};
    MIDI::CBufferMIDITarget out(16);
    auto run = [&] {
        out.Clear();
        DSP::CProcessData data;
        data.samplesCount = kBlock;
        data.midiInput = &hostMIDI.GetEvents();
        data.midiOutput = &out;
        Processor().Process(data);
        std::vector<std::pair<double, int>> left;
        for (int i = 0; i < out.GetCount(); ++i)
            left.emplace_back(out.GetAt(i).GetTime(), out.GetAt(i).GetData()[1]);
        return left;
    };
    const std::vector<std::pair<double, int>> dspOnly = {{15.0, 99}, {5.0, 60}};
    EXPECT_EQ(run(), dspOnly);

    Processor().SetMIDIThrough(true);
    core->loopbackToSend = {MakeEvent(kNoteOn, 40, 100, 2.0)};
    const std::vector<std::pair<double, int>> passed = {{5.0, 60}, {15.0, 99}, {20.0, 10}, {30.0, 60}};
    EXPECT_EQ(run(), passed);
    // The looped-back event reaches the DSP core in the next block but does not leave.
    EXPECT_EQ(run(), passed);
    EXPECT_EQ(core->midi.front(), (std::pair<double, int>{2.0, 40}));
}

} // namespace
} // namespace Vesk::Audio::Plugin
