#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterBypassManager.h"
#include "audio/dsp/core/CFilterParallelizer.h"
#include "audio/dsp/core/CIOBypassFilter.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/allocation/CHeapPeak.h"
#include "tests/support/allocation/MappedBytes.h"
#include "tests/support/dsp/CTestGainFilter.h"
#include "tests/support/dsp/CTestGeneratorFilter.h"
#include "tests/support/dsp/CTestLatencyFilter.h"
#include "tests/support/dsp/CTestMIDIFilter.h"
#include "tests/support/dsp/CTestMonoFilter.h"
#include "tests/support/dsp/CTestRoutingFilter.h"
#include "tests/support/dsp/CTestSpilloverFilter.h"
#include "tests/support/dsp/CTestStreams.h"

using namespace Vesk;
using namespace Vesk::Audio::DSP;
using namespace Vesk::TestSupport;

namespace {

constexpr double kRate = 48000.0;

// Sets a filter and its manager up the way an aggregate does.
void SetUpManaged(IFilter& filter, CFilterBypassManager& manager, int32_t maxBlock, double fadeMs)
{
    CProcessSetup setup;
    setup.maxBlockSize = maxBlock;
    filter.Setup(setup, kRate);
    manager.Setup(&filter, maxBlock, kRate);
    manager.SetFadeTime(fadeMs);
}

void RunBlock(CFilterBypassManager& manager, CTestStreams& in, CTestStreams& out, int32_t n)
{
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = n;
    manager.Process(data);
}

// Processes single samples until the crossfade is over; answers how many it took.
int FadeLength(CFilterBypassManager& manager, int channels, int limit)
{
    CTestStreams in(channels, 1);
    CTestStreams out(channels, 1);
    int samples = 0;
    while (!manager.IsSteady() && samples < limit) {
        RunBlock(manager, in, out, 1);
        ++samples;
    }
    return samples;
}

} // namespace

TEST(FilterBypassManager, StepFollowsFadeTimeRateAndLatency)
{
    struct Case {
        int32_t latency;
        double fadeMs;
        float step;
        int minLength;
        int maxLength;
    };
    const Case cases[] = {
        // 20 ms at 48 kHz lasts about 960 samples.
        {0, 20.0, static_cast<float>(999.999952502551 / 960000.0), 960, 961},
        // A crossfade never lasts less than the latency.
        {2048, 20.0, 1.0f / 2048.0f, 2048, 2048},
        {0, 10.0, static_cast<float>(999.999952502551 / 480000.0), 480, 481},
        // Without a fade time the switch is immediate.
        {0, 0.0, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "latency " << c.latency << " fade " << c.fadeMs);
        CTestLatencyFilter filter(1, c.latency);
        CFilterBypassManager manager;
        SetUpManaged(filter, manager, 64, c.fadeMs);
        EXPECT_FLOAT_EQ(manager.GetStep(), c.step);

        CTestStreams in(1, 64);
        CTestStreams out(1, 64);
        RunBlock(manager, in, out, 64); // audio seen: the next switch fades
        manager.SetBypassed(true);
        EXPECT_LE(manager.GetStep(), 0.0f);
        const int length = FadeLength(manager, 1, 10000);
        EXPECT_GE(length, c.minLength);
        EXPECT_LE(length, c.maxLength);
        EXPECT_TRUE(manager.IsSteady());
        EXPECT_TRUE(manager.IsBypassed());
        if (c.fadeMs > 0.0) {
            EXPECT_EQ(manager.GetGain(), 0.0f);
        }
    }
}

TEST(FilterBypassManager, BypassedLatencyFilterOutputsInputDelayedExactlyAcrossBlocks)
{
    CTestLatencyFilter filter(2, 256);
    CFilterBypassManager manager;
    SetUpManaged(filter, manager, 100, 20.0);
    // Requested before any audio: no crossfade, the first block is already bypassed.
    manager.SetBypassed(true);
    EXPECT_TRUE(manager.IsSteady());
    EXPECT_TRUE(filter.lastBypassed);
    EXPECT_EQ(manager.GetLatency(), 256);

    CTestStreams in(2, 100);
    CTestStreams out(2, 100);
    int64_t sample = 0;
    for (int block = 0; block < 8; ++block) {
        for (int k = 0; k < 100; ++k) {
            in.Channel(0)[k] = static_cast<float>(sample + k + 1);
            in.Channel(1)[k] = -static_cast<float>(sample + k + 1);
        }
        RunBlock(manager, in, out, 100);
        for (int k = 0; k < 100; ++k) {
            const int64_t t = sample + k;
            const float expected = t >= 256 ? static_cast<float>(t - 256 + 1) : 0.0f;
            ASSERT_EQ(out.Read(0)[k], expected) << "sample " << t;
            ASSERT_EQ(out.Read(1)[k], -expected) << "sample " << t;
        }
        sample += 100;
    }
    // The wrapped filter never processed audio while bypassed.
    EXPECT_EQ(filter.calls.process, 0);
}

// A filter whose latency grows while it runs: the engaged blocks keep the longer dry history
// without allocating, and once bypassed the output is the input delayed by the new latency.
TEST(FilterBypassManager, ALatencyThatGrowsWhileRunningIsDelayedInFullWithoutAllocating)
{
    CTestGainFilter filter(1, 1.0);
    CFilterBypassManager manager;
    SetUpManaged(filter, manager, 100, 0.0);
    CTestStreams in(1, 100);
    CTestStreams out(1, 100);
    int64_t sample = 0;
    for (int block = 0; block < 7; ++block) {
        if (block == 1)
            filter.SetLatencyValue(300);
        if (block == 4)
            manager.SetBypassed(true);
        for (int k = 0; k < 100; ++k)
            in.Channel(0)[k] = static_cast<float>(sample + k + 1);
        {
            CAllocationCounter counter;
            RunBlock(manager, in, out, 100);
            EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
        }
        for (int k = 0; block >= 4 && k < 100; ++k)
            ASSERT_EQ(out.Read(0)[k], static_cast<float>(sample + k - 300 + 1)) << "sample " << sample + k;
        sample += 100;
    }
}

TEST(FilterBypassManager, EngagedBlocksKeepTheDryHistoryForASwitch)
{
    CTestLatencyFilter filter(2, 256);
    CFilterBypassManager manager;
    SetUpManaged(filter, manager, 100, 0.0); // no fade time: the switch is immediate
    CTestStreams in(2, 100);
    CTestStreams out(2, 100);
    int64_t sample = 0;
    auto fill = [&] {
        for (int k = 0; k < 100; ++k) {
            in.Channel(0)[k] = static_cast<float>(sample + k + 1);
            in.Channel(1)[k] = -static_cast<float>(sample + k + 1);
        }
    };
    // Engaged: three blocks of input, then one silent block through ProcessIfNeeded.
    for (int block = 0; block < 3; ++block) {
        fill();
        RunBlock(manager, in, out, 100);
        sample += 100;
    }
    CProcessData silent;
    silent.outputs = &out;
    silent.samplesCount = 100;
    manager.ProcessIfNeeded(silent);
    sample += 100;
    EXPECT_EQ(filter.calls.process, 3);

    // Bypassed from the next sample on: the output is the input of 256 samples ago, taken
    // from what the engaged blocks passed (the silent block counts as zeros).
    manager.SetBypassed(true);
    ASSERT_TRUE(manager.IsSteady());
    for (int block = 0; block < 2; ++block) {
        fill();
        RunBlock(manager, in, out, 100);
        for (int k = 0; k < 100; ++k) {
            const int64_t source = sample + k - 256;
            const float expected = source < 300 ? static_cast<float>(source + 1) : 0.0f;
            ASSERT_EQ(out.Read(0)[k], expected) << "sample " << sample + k;
            ASSERT_EQ(out.Read(1)[k], -expected) << "sample " << sample + k;
        }
        sample += 100;
    }
}

TEST(FilterBypassManager, UnityFilterKeepsTheLevelThroughBothSwitches)
{
    CTestGainFilter filter(2, 1.0);
    CFilterBypassManager manager;
    SetUpManaged(filter, manager, 64, 20.0);
    CTestStreams in(2, 64);
    CTestStreams out(2, 64);
    in.FillAll(0.5f);
    RunBlock(manager, in, out, 64);

    for (bool bypass : {true, false}) {
        manager.SetBypassed(bypass);
        ASSERT_FALSE(manager.IsSteady());
        int blocks = 0;
        while (!manager.IsSteady() && blocks < 100) {
            in.FillAll(0.5f);
            RunBlock(manager, in, out, 64);
            for (int j = 0; j < 2; ++j) {
                for (int k = 0; k < 64; ++k)
                    ASSERT_NEAR(out.Read(j)[k], 0.5f, 1e-6f) << "bypass " << bypass << " block " << blocks;
            }
            ++blocks;
        }
        // About 960 samples in blocks of 64.
        EXPECT_GE(blocks, 15);
        EXPECT_LE(blocks, 16);
        EXPECT_EQ(manager.IsBypassed(), bypass);
    }
}

TEST(FilterBypassManager, SecondToggleReversesTheFadeFromWhereItIs)
{
    // A filter that outputs silence makes the dry share visible: out = in x (1 - g^2).
    CTestGainFilter filter(1, 0.0);
    CFilterBypassManager manager;
    SetUpManaged(filter, manager, 300, 20.0);
    CTestStreams in(1, 300);
    CTestStreams out(1, 300);
    in.FillAll(1.0f);
    RunBlock(manager, in, out, 300);
    const float step = std::fabs(manager.GetStep());

    manager.SetBypassed(true);
    in.FillAll(1.0f);
    RunBlock(manager, in, out, 300);
    const float reached = manager.GetGain();
    EXPECT_NEAR(reached, 1.0f - 300 * step, 1e-4f);
    const float lastOut = out.Read(0)[299];

    manager.SetBypassed(false);
    EXPECT_FALSE(manager.IsSteady());
    EXPECT_EQ(manager.GetGain(), reached); // no jump
    in.FillAll(1.0f);
    RunBlock(manager, in, out, 300);
    // The first sample after the reversal continues from the last one before it.
    EXPECT_NEAR(out.Read(0)[0], lastOut, 2.0f * step);
    EXPECT_GT(out.Read(0)[0], out.Read(0)[299]); // back towards the engaged (silent) filter
    // Running back takes as long as the way there.
    const int rest = FadeLength(manager, 1, 10000);
    EXPECT_LE(rest, 2);
    EXPECT_FALSE(manager.IsBypassed());
    EXPECT_EQ(manager.GetGain(), 1.0f);
}

TEST(FilterBypassManager, MIDIGoesAroundABypassedFilterOnlyWhenItAsks)
{
    for (bool thru : {true, false}) {
        SCOPED_TRACE(thru ? "thru" : "not thru");
        CTestMIDIFilter filter(1, thru);
        CFilterBypassManager manager;
        SetUpManaged(filter, manager, 64, 20.0);
        manager.SetBypassed(true);

        Audio::MIDI::CMIDIEvent events[3];
        for (int i = 0; i < 3; ++i) {
            events[i].SetSize(3);
            events[i].GetMutableData()[0] = 0x90;
            events[i].SetTime(i * 10.0);
        }
        Audio::MIDI::CBufferMIDITarget input(8);
        for (const auto& e : events)
            input.ReceiveEvent(e);
        Audio::MIDI::CBufferMIDITarget output(8);
        CTestStreams in(1, 64);
        CTestStreams out(1, 64);
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = 64;
        data.midiInput = &input.GetEvents();
        data.midiOutput = &output;
        manager.Process(data);

        // Either way the events reach the output exactly once: straight, or through the filter.
        EXPECT_EQ(output.GetCount(), 3);
        EXPECT_EQ(filter.eventsReceived, thru ? 0 : 3);
    }
}

TEST(FilterBypassManager, BypassedMonoToStereoFilterFeedsBothOutputs)
{
    CTestMonoFilter filter(2, 3.0f);
    CFilterBypassManager manager;
    SetUpManaged(filter, manager, 32, 20.0);
    manager.SetBypassed(true);
    CTestStreams in(1, 32);
    CTestStreams out(2, 32);
    for (int k = 0; k < 32; ++k)
        in.Channel(0)[k] = 0.01f * k;
    RunBlock(manager, in, out, 32);
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(out.Read(0)[k], 0.01f * k);
        EXPECT_EQ(out.Read(1)[k], 0.01f * k);
    }
}

TEST(FilterBypassManager, RoutingFilterRunsDirectlyAndOnlyLearnsTheState)
{
    CTestRoutingFilter filter(2);
    CFilterBypassManager manager;
    SetUpManaged(filter, manager, 16, 20.0);
    CTestStreams in(2, 16);
    CTestStreams out(2, 16);
    RunBlock(manager, in, out, 16);
    manager.SetBypassed(true);
    EXPECT_TRUE(filter.lastBypassed);
    in.Fill(0, 1.0f);
    in.Fill(1, 2.0f);
    RunBlock(manager, in, out, 16);
    // No crossfade, no delay: the filter's own (swapped) output.
    EXPECT_EQ(filter.calls.process, 2);
    EXPECT_EQ(out.Read(0)[0], 2.0f);
    EXPECT_EQ(out.Read(1)[15], 1.0f);
}

TEST(FilterBypassManager, SilentWhenBypassedGivesSilence)
{
    CTestGainFilter filter(2, 1.0);
    CFilterBypassManager manager;
    manager.SetSilentWhenBypassed(true);
    SetUpManaged(filter, manager, 16, 20.0);
    manager.SetBypassed(true);
    CTestStreams in(2, 16);
    CTestStreams out(2, 16);
    in.FillAll(0.7f);
    out.FillAll(9.0f);
    RunBlock(manager, in, out, 16);
    for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 16; ++k)
            ASSERT_EQ(out.Read(j)[k], 0.0f);
    }
}

TEST(FilterBypassManager, SpilloverTailIsAddedToTheDrySignalWhileItLasts)
{
    for (bool spillover : {true, false}) {
        SCOPED_TRACE(spillover ? "spillover" : "no spillover");
        CTestSpilloverFilter filter(1, 256, 0.25f);
        filter.spillover = spillover;
        CFilterBypassManager manager;
        SetUpManaged(filter, manager, 64, 0.0); // no fade: the switch is immediate
        CTestStreams in(1, 64);
        CTestStreams out(1, 64);
        in.FillAll(1.0f);
        RunBlock(manager, in, out, 64);
        EXPECT_EQ(out.Read(0)[0], 1.25f);

        manager.SetBypassed(true);
        for (int block = 0; block < 6; ++block) {
            in.FillAll(1.0f);
            RunBlock(manager, in, out, 64);
            // The filter runs on silence for its 256-sample tail (four blocks).
            const float expected = spillover && block < 4 ? 1.25f : 1.0f;
            EXPECT_EQ(out.Read(0)[10], expected) << "block " << block;
        }
        EXPECT_TRUE(manager.IsIdle());
    }
}

// The dry path's room goes only where a dry path can be delayed: a filter whose latency may grow
// gets its block plus 8192 samples a channel, a router (run as it is), a branch whose bypassed
// output is silence and a filter without latency that can have none till its next set-up get no
// delay line.
TEST(FilterBypassManager, DelayLinesAreSizedOnlyWhereADryPathCanBeDelayed)
{
    constexpr int32_t kBlock = 512;
    constexpr int64_t kRoom = 2 * (kBlock + 8192) * int64_t{sizeof(float)};
    CTestGainFilter gain(2, 1.0);
    CTestRoutingFilter router(2);
    CTestGainFilter branch(2, 1.0);
    Audio::DSP::Filters::CMuteFilter mute(2);
    const struct {
        const char* label;
        IFilter* filter;
        bool silentWhenBypassed;
        bool room;
    } kCases[] = {{"latency may grow", &gain, false, true},
                  {"router", &router, false, false},
                  {"silent branch", &branch, true, false},
                  {"no latency, ever", &mute, false, false}};
    for (const auto& c : kCases) {
        CFilterBypassManager manager;
        manager.SetSilentWhenBypassed(c.silentWhenBypassed);
        // The room is held on the heap or in pages taken from the system.
        CHeapPeak heap;
        const int64_t mapped = MappedBytes();
        SetUpManaged(*c.filter, manager, kBlock, 20.0);
        const int64_t rise = heap.GetRise() + (MappedBytes() - mapped);
        if (c.room)
            EXPECT_GE(rise, kRoom) << c.label;
        else
            EXPECT_LT(rise, kRoom / 4) << c.label;
    }
}

// A sub-mixer's shape: sixteen inputs, a stereo output. Bypassed, its output is inputs 0 and 1
// delayed by its latency, so those two are the only ones delayed (sixteen lines took 0.56 MB a
// manager).
TEST(FilterBypassManager, OnlyTheChannelsOfTheDrySignalAreDelayed)
{
    class CNarrowingFilter : public CTestFilter {
    public:
        CNarrowingFilter() : CTestFilter(16, 2) { SetLatencyValue(64); }
        IFilter* Clone() const override { return new CNarrowingFilter(*this); }
    };
    constexpr int32_t kBlock = 512;
    constexpr int64_t kLine = (kBlock + 8192) * int64_t{sizeof(float)};
    CNarrowingFilter filter;
    CFilterBypassManager manager;
    CHeapPeak heap;
    SetUpManaged(filter, manager, kBlock, 20.0);
    EXPECT_LT(heap.GetRise(), 3 * kLine);
    manager.SetBypassed(true);
    CTestStreams in(16, 100);
    CTestStreams out(2, 100);
    for (int block = 0; block < 2; ++block) {
        for (int c = 0; c < 16; ++c)
            for (int k = 0; k < 100; ++k)
                in.Channel(c)[k] = static_cast<float>((c + 1) * 1000 + block * 100 + k);
        RunBlock(manager, in, out, 100);
    }
    EXPECT_EQ(out.Read(0)[63], 1099.0f);
    EXPECT_EQ(out.Read(0)[64], 1100.0f);
    EXPECT_EQ(out.Read(1)[99], 2135.0f);
}

// A mute keeps no streams for its output (74 of a mixer instance's managers are mutes): its
// switches and bypassed blocks, in place or not, with or without spillover, and also for blocks
// of silent input, give exactly what a filter that writes silence gives, and allocate nothing.
TEST(FilterBypassManager, AMuteFadesAsAFilterOfSilenceWithoutStreamsForItsOutput)
{
    constexpr int32_t kBlock = 64;
    for (bool inPlace : {false, true}) {
        for (bool spillover : {false, true}) {
            SCOPED_TRACE(std::string(inPlace ? "in place" : "apart") + (spillover ? ", spillover" : ""));
            Audio::DSP::Filters::CMuteFilter mute(2);
            CTestGainFilter silence(2, 0.0);
            CFilterBypassManager muteManager;
            CFilterBypassManager silenceManager;
            muteManager.SetForceSpillover(spillover);
            silenceManager.SetForceSpillover(spillover);
            {
                CHeapPeak heap;
                SetUpManaged(mute, muteManager, kBlock, 5.0);
                EXPECT_LT(heap.GetRise(), kBlock * int64_t{sizeof(float)});
            }
            SetUpManaged(silence, silenceManager, kBlock, 5.0);
            CTestStreams muteIn(2, kBlock), muteOut(2, kBlock), silenceIn(2, kBlock), silenceOut(2, kBlock);
            for (int block = 0; block < 40; ++block) {
                // Bypassed, turned round in its fade, bypassed and steady, engaged again.
                if (block == 1 || block == 3 || block == 11 || block == 24) {
                    muteManager.SetBypassed(!muteManager.IsBypassed());
                    silenceManager.SetBypassed(!silenceManager.IsBypassed());
                }
                for (CTestStreams* in : {&muteIn, &silenceIn})
                    for (int j = 0; j < 2; ++j)
                        for (int k = 0; k < kBlock; ++k)
                            in->Channel(j)[k] = static_cast<float>((j + 1) * 1000 + block * kBlock + k);
                const bool silentInput = block % 4 == 3;
                const auto run = [&](CFilterBypassManager& manager, CTestStreams& in, CTestStreams& out) {
                    CProcessData data;
                    data.inputs = &in;
                    data.outputs = inPlace ? &in : &out;
                    data.samplesCount = kBlock;
                    CAllocationCounter counter;
                    if (silentInput)
                        manager.ProcessIfNeeded(data);
                    else
                        manager.Process(data);
                    EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
                };
                run(muteManager, muteIn, muteOut);
                run(silenceManager, silenceIn, silenceOut);
                const CTestStreams& muteResult = inPlace ? muteIn : muteOut;
                const CTestStreams& silenceResult = inPlace ? silenceIn : silenceOut;
                for (int j = 0; j < 2; ++j)
                    for (int k = 0; k < kBlock; ++k)
                        ASSERT_EQ(muteResult.Read(j)[k], silenceResult.Read(j)[k])
                            << "block " << block << " channel " << j << " sample " << k;
                ASSERT_EQ(muteManager.IsSteady(), silenceManager.IsSteady()) << "block " << block;
                // A bypassed, steady mute that rests through its block still counts it.
                ASSERT_EQ(mute.GetSamplesSinceInput(), silence.GetSamplesSinceInput()) << "block " << block;
                ASSERT_EQ(mute.IsInputSilent(), silence.IsInputSilent()) << "block " << block;
            }
            EXPECT_FALSE(muteManager.IsBypassed());
            EXPECT_TRUE(muteManager.IsSteady());
        }
    }
}

// A parallelizer's idle pass-through takes sixteen inputs to a stereo output, silent when
// bypassed: its manager fades only the two channels the outputs come from (fourteen more streams
// a sub-mixer before). Through both switches each output is its own input times the one fade
// gain of that sample.
TEST(FilterBypassManager, APassThroughFadesOnlyTheChannelsItsOutputsComeFrom)
{
    constexpr int32_t kBlock = 64;
    constexpr int64_t kStream = kBlock * int64_t{sizeof(float)};
    Filters::CIOBypassFilter filter(16, 2);
    CFilterBypassManager manager;
    manager.SetSilentWhenBypassed(true);
    {
        CHeapPeak heap;
        SetUpManaged(filter, manager, kBlock, 5.0);
        EXPECT_LT(heap.GetRise(), 8 * kStream);
    }
    CTestStreams in(16, kBlock);
    CTestStreams out(2, kBlock);
    int fadingSamples = 0;
    for (int block = 0; block < 24; ++block) {
        if (block == 1 || block == 12)
            manager.SetBypassed(block == 1);
        for (int j = 0; j < 16; ++j)
            for (int k = 0; k < kBlock; ++k)
                in.Channel(j)[k] = static_cast<float>((j + 1) * 1000 + k);
        {
            CAllocationCounter counter;
            RunBlock(manager, in, out, kBlock);
            EXPECT_EQ(counter.GetCount(), 0u) << "block " << block;
        }
        for (int k = 0; k < kBlock; ++k) {
            const float gain = out.Read(0)[k] / in.Read(0)[k];
            ASSERT_GE(gain, 0.0f) << "block " << block << " sample " << k;
            ASSERT_LE(gain, 1.0f) << "block " << block << " sample " << k;
            ASSERT_NEAR(out.Read(1)[k], in.Read(1)[k] * gain, 1e-3f) << "block " << block << " sample " << k;
            if (block == 0 || block == 23) {
                ASSERT_EQ(gain, 1.0f);
            }
            if (block == 10) {
                ASSERT_EQ(gain, 0.0f);
            }
            fadingSamples += gain > 0.0f && gain < 1.0f ? 1 : 0;
        }
    }
    // Two fades of 240 samples.
    EXPECT_GE(fadingSamples, 2 * 230);
    EXPECT_FALSE(manager.IsBypassed());
    EXPECT_TRUE(manager.IsSteady());
}

// A bypassed parallelizer that sleeps through silence leaves its block to the dry signal alone,
// but only while nothing would wake it: MIDI in the block still reaches the children, a child
// that may start generating on its own is still asked, and a latency still delays the dry signal. Outputs that are
// other streams than the inputs get the input, also through a map naming the outputs themselves.
TEST(FilterBypassManager, ABypassedParallelizerRestsOnlyWhileItWouldSleepThroughTheBlock)
{
    enum class EWake { none, midi, generation };
    enum class EOutputs { apart, inPlace, mapOfOutputs };
    struct Case {
        const char* name;
        int32_t latency;
        EWake wake;
        EOutputs outputs;
    };
    const Case cases[] = {
        {"apart", 0, EWake::none, EOutputs::apart},
        {"in place", 0, EWake::none, EOutputs::inPlace},
        {"inputs map the outputs", 0, EWake::none, EOutputs::mapOfOutputs},
        {"latency", 32, EWake::none, EOutputs::mapOfOutputs},
        {"MIDI", 0, EWake::midi, EOutputs::apart},
        {"generation", 0, EWake::generation, EOutputs::inPlace},
    };
    constexpr int32_t kBlock = 64;
    constexpr int kBlocks = 6;
    constexpr int kWakeBlock = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFilterParallelizer parallelizer(1);
        auto* child = new CTestMIDIFilter(2, false);
        child->SetLatencyValue(c.latency);
        parallelizer.AddFilter(child, true);
        CTestGeneratorFilter* generator = nullptr;
        if (c.wake == EWake::generation) {
            generator = new CTestGeneratorFilter(2);
            generator->generating = false;
            parallelizer.AddFilter(generator, true);
        }
        CTestFilter* woken = generator != nullptr ? static_cast<CTestFilter*>(generator) : child;
        CFilterBypassManager manager;
        SetUpManaged(parallelizer, manager, kBlock, 0.0);
        manager.SetBypassed(true);

        Audio::MIDI::CMIDIEvent note;
        note.SetSize(3);
        note.GetMutableData()[0] = 0x90;
        Audio::MIDI::CBufferMIDITarget noEvents(4), oneEvent(4), midiOut(8);
        oneEvent.ReceiveEvent(note);
        CTestStreams in(2, kBlock), out(2, kBlock);
        Containers::TVectorMapper<IAudioStream, IAudioStreams> outputsMap;
        outputsMap.SetCount(2);
        for (int j = 0; j < 2; ++j)
            outputsMap.SetItem(j, &out, j);
        std::vector<float> sent;
        for (int block = 0; block < kBlocks; ++block) {
            CTestStreams& source = c.outputs == EOutputs::apart ? in : out;
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < kBlock; ++k) {
                    source.Channel(j)[k] = static_cast<float>((j + 1) * 10000 + block * kBlock + k + 1);
                    sent.push_back(source.Channel(j)[k]);
                }
            const bool wakes = block == kWakeBlock;
            if (generator != nullptr)
                generator->generating = wakes;
            const CTestFilterCalls before = woken->calls;
            CProcessData data;
            data.inputs = c.outputs == EOutputs::apart
                              ? static_cast<IAudioStreams*>(&in)
                              : (c.outputs == EOutputs::inPlace ? static_cast<IAudioStreams*>(&out) : &outputsMap);
            data.outputs = &out;
            data.samplesCount = kBlock;
            data.midiInput = wakes && c.wake == EWake::midi ? &oneEvent.GetEvents() : &noEvents.GetEvents();
            data.midiOutput = &midiOut;
            manager.Process(data);

            const int runs = woken->calls.process + woken->calls.processIfNeeded;
            if (wakes && c.wake != EWake::none) {
                EXPECT_GT(runs, before.process + before.processIfNeeded) << "block " << block;
            }
            if (wakes && c.wake == EWake::midi) {
                EXPECT_EQ(child->eventsReceived, 1);
            }
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < kBlock; ++k) {
                    const int64_t at = int64_t{block} * kBlock + k - c.latency;
                    const float expected =
                        at < 0 ? 0.0f : sent[static_cast<size_t>(((at / kBlock) * 2 + j) * kBlock + at % kBlock)];
                    ASSERT_EQ(out.Read(j)[k], expected) << "block " << block << " channel " << j << " sample " << k;
                }
        }
    }
}
