#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/CIOBypassFilter.h"
#include "audio/dsp/filters/CBusSelector.h"
#include "audio/dsp/filters/CBypassFilter.h"
#include "audio/dsp/filters/CChannelsSelector.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/allocation/CAllocationCounter.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using namespace StripFilterTest;

namespace {

std::vector<float> Zeros(size_t n)
{
    return std::vector<float>(n, 0.0f);
}

// One block of sines through a routing filter: every output copies one input bit for bit, or
// is silence.
struct RoutingCase {
    const char* label;
    std::function<IFilter*()> make;
    int inputs;
    int outputs;
    int samples;
    std::vector<double> params; // set after set-up; empty: none set
    std::vector<int> sources;   // per output: the input it copies, -1 silence
    bool silenceFlagged;        // the silent outputs also carry the silent flag
};

std::vector<RoutingCase> RoutingCases()
{
    // "Channels", "Input 0", "Input 1".
    const auto selector = [] { return new CChannelsSelector(2, 2, true); };
    const auto bus = [] { return new CBusSelector(2, 2); };
    return {
        {"selector: defaults", selector, 2, 2, 32, {2, 0, 1}, {0, 1}, false},
        {"selector: swap", selector, 2, 2, 32, {2, 1, 0}, {1, 0}, false},
        {"selector: none", selector, 2, 2, 32, {2, 0, -1}, {0, -1}, false},
        {"selector: beyond the inputs", selector, 2, 2, 32, {2, 0, 5}, {0, -1}, false},
        {"selector: far below", selector, 2, 2, 32, {2, -7, 1}, {-1, 1}, false},
        {"selector: rounded half away from zero", selector, 2, 2, 32, {2, 0.5, 0.49}, {1, 0}, false},
        {"selector: mono repeats output 0", selector, 2, 2, 32, {1, 1, 0}, {1, 1}, false},
        {"selector: NaN reads as none", selector, 2, 2, 32, {2, NAN, 1}, {-1, 1}, false},
        // A selections count below 1 selects as 1 instead of dividing by zero.
        {"selector: zero selections", selector, 2, 2, 32, {0, 1, 0}, {1, 1}, false},
        {"selector: negative selections", selector, 2, 2, 32, {-3, 0, 1}, {0, 0}, false},
        // The top bus value is silence.
        {"bus 0", bus, 4, 2, 32, {0}, {0, 1}, false},
        {"bus 1", bus, 4, 2, 32, {1}, {2, 3}, false},
        {"bus 2", bus, 4, 2, 32, {2}, {-1, -1}, false},
        {"bus -1", bus, 4, 2, 32, {-1}, {-1, -1}, false},
        {"bus 1e12", bus, 4, 2, 32, {1e12}, {-1, -1}, false},
        {"bus 0.6", bus, 4, 2, 32, {0.6}, {2, 3}, false},
        // More output streams than input streams: the extra outputs are cleared.
        {"bypass: wide", [] { return new CBypassFilter(2); }, 1, 2, 16, {}, {0, -1}, true},
        {"IO bypass: spread", [] { return new CIOBypassFilter(1, 2); }, 1, 2, 16, {}, {0, 0}, false},
        {"IO bypass: repeat", [] { return new CIOBypassFilter(2, 3); }, 2, 3, 16, {}, {0, 1, 1}, false},
    };
}

} // namespace

TEST(RoutingFiltersTest, EveryOutputCopiesItsSourceOrIsSilent)
{
    for (const RoutingCase& c : RoutingCases()) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<IFilter> filter(c.make());
        filter->Setup(MakeSetup(c.samples), 48000.0);
        if (!c.params.empty())
            SetParams(*filter, c.params);
        Block block(c.inputs, c.outputs, c.samples);
        block.FillSines();
        filter->Process(block.data);
        for (size_t o = 0; o < c.sources.size(); ++o) {
            const int source = c.sources[o];
            const size_t n = static_cast<size_t>(c.samples);
            EXPECT_EQ(block.out[o], source < 0 ? Zeros(n) : block.in[static_cast<size_t>(source)]) << "output " << o;
            if (source < 0 && c.silenceFlagged) {
                EXPECT_TRUE(block.OutStream(static_cast<int>(o)).IsSilent()) << "output " << o;
            }
        }
    }
}

TEST(CChannelsSelectorTest, ParameterTexts)
{
    CChannelsSelector stereo(2, 2, true);
    const auto& params = stereo.GetInputParamsInfo();
    EXPECT_EQ(TextOf(params.GetAt(0).GetValueToText()->ValueToText(1.0)), "Mono");
    EXPECT_EQ(TextOf(params.GetAt(0).GetValueToText()->ValueToText(2.0)), "Stereo");
    EXPECT_EQ(TextOf(params.GetAt(1).GetValueToText()->ValueToText(-1.0)), "None");
    EXPECT_EQ(TextOf(params.GetAt(1).GetValueToText()->ValueToText(0.0)), "Channel 1");
    EXPECT_EQ(TextOf(params.GetAt(2).GetValueToText()->ValueToText(1.0)), "Channel 2");

    CChannelsSelector three(4, 3, true);
    EXPECT_EQ(TextOf(three.GetInputParamsInfo().GetAt(0).GetValueToText()->ValueToText(3.0)), "3");
    EXPECT_EQ(TextOf(three.GetInputParamsInfo().GetAt(1).GetValueToText()->ValueToText(3.0)), "Channel 4");
}

// The selectors of a sub-mixer's strips (one or two outputs from eight sources of as many
// channels) hold one set of descriptions per module; every shape describes its own inputs.
TEST(CChannelsSelectorTest, EveryShapeDescribesItsInputsAndStripShapesShareThem)
{
    const struct {
        int32_t inputs, outputs;
        bool withChannels, shared;
    } kCases[] = {{16, 2, false, true}, {8, 1, false, true}, {16, 2, true, false}, {6, 2, false, false}, {16, 1, false, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.inputs << " to " << c.outputs << (c.withChannels ? " with count" : ""));
        CChannelsSelector first(c.inputs, c.outputs, c.withChannels);
        CChannelsSelector second(c.inputs, c.outputs, c.withChannels);
        const auto& params = first.GetInputParamsInfo();
        const int32_t offset = c.withChannels ? 1 : 0;
        ASSERT_EQ(params.GetCount(), c.outputs + offset);
        for (int32_t o = 0; o < c.outputs; ++o) {
            const auto& info = params.GetAt(o + offset);
            EXPECT_STREQ(info.GetName(), ("Input " + std::to_string(o)).c_str());
            EXPECT_EQ(info.GetMax(), c.inputs - 1);
            EXPECT_EQ(info.GetDefault(), o);
            EXPECT_EQ(TextOf(info.GetValueToText()->ValueToText(-1.0)), "None");
            EXPECT_EQ(TextOf(info.GetValueToText()->ValueToText(c.inputs - 1.0)), "Channel " + std::to_string(c.inputs));
        }
        EXPECT_EQ(&params == &second.GetInputParamsInfo(), c.shared);
        const std::unique_ptr<IFilter> copy(first.Clone());
        EXPECT_EQ(&params == &copy->GetInputParamsInfo(), c.shared);
    }
}

TEST(CChannelsSelectorTest, DefaultsBeforeAnyValueSelectNothing)
{
    CChannelsSelector selector(2, 2, false);
    EXPECT_EQ(selector.GetChannelMapEntry(0), -1);
    EXPECT_EQ(selector.GetChannelMapEntry(1), -1);
    EXPECT_EQ(selector.GetSelectionsCount(), 2);
    // A filter without outputs has no selection and must not divide by zero.
    CChannelsSelector empty(2, 0, true);
    empty.Setup(MakeSetup(16), 48000.0);
    Block block(2, 0, 16);
    empty.Process(block.data);
}

TEST(CChannelsSelectorTest, SharedBuffersSwapCorrectly)
{
    CChannelsSelector selector(2, 2, false);
    selector.Setup(MakeSetup(16), 48000.0);
    SetParams(selector, {1, 0});
    std::vector<float> left(16, 1.0f), right(16, 2.0f);
    CAudioStream views[2] = {CAudioStream(left.data(), 16), CAudioStream(right.data(), 16)};
    CAudioStreams streams(views, 2);
    CProcessData data;
    data.inputs = &streams;
    data.outputs = &streams; // in place
    data.samplesCount = 16;
    selector.Process(data);
    EXPECT_EQ(left, std::vector<float>(16, 2.0f));
    EXPECT_EQ(right, std::vector<float>(16, 1.0f));
}

TEST(CChannelsSelectorTest, SilentInputsPassAsFlagsAndBlocksLongerThanTheSetupWork)
{
    CChannelsSelector selector(2, 2, false);
    selector.Setup(MakeSetup(-1), 48000.0); // no maximum: work streams of 128
    SetParams(selector, {1, 0});
    Block block(2, 2, 300);
    block.FillSines();
    block.InStream(1).SetSilent(true);
    selector.Process(block.data);
    EXPECT_TRUE(block.OutStream(0).IsSilent());
    EXPECT_EQ(block.out[1], block.in[0]);
}

// Without input or output streams nothing happens.
TEST(CBypassFiltersTest, NoStreamsNoWork)
{
    CBypassFilter bypass(2);
    bypass.Setup(MakeSetup(16), 48000.0);
    CIOBypassFilter repeat(2, 3);
    repeat.Setup(MakeSetup(16), 48000.0);
    Block none(2, 2, 16);
    none.data.inputs = nullptr;
    bypass.Process(none.data);
    repeat.Process(none.data);
    EXPECT_EQ(none.out[0][0], Block::kUntouched);
}

TEST(CMuteFilterTest, AnyInputGivesSilenceAndZeroChannelsProcessNothing)
{
    CMuteFilter mute(2);
    mute.Setup(MakeSetup(16), 48000.0);
    Block block(2, 2, 16);
    std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
    mute.Process(block.data);
    EXPECT_TRUE(block.OutStream(0).IsSilent());
    EXPECT_EQ(block.out[1], Zeros(16));

    // A block shorter than the streams zeroes its part only.
    block.ResetOutputs();
    block.data.samplesCount = 4;
    mute.Process(block.data);
    EXPECT_EQ(block.out[0][3], 0.0f);
    EXPECT_EQ(block.out[0][4], Block::kUntouched);

    CMuteFilter none(0);
    EXPECT_EQ(none.GetProcessInfo().GetInputs().GetCount(), 0);
    EXPECT_EQ(none.GetProcessInfo().GetIOConfigurations().GetCount(), 0);
    none.Setup(MakeSetup(16), 48000.0);
    Block empty(0, 0, 16);
    none.Process(empty.data);
}

TEST(CircularBufferFilterTest, RingCapacityFollowsBlockAndDelay)
{
    struct Case {
        double rate;
        int block;
        int capacity;
        int blockSize;
    };
    for (const Case c : {Case{48000.0, 512, 1024, 512}, Case{44100.0, -1, 1024, 256}, Case{48000.0, 64, 1024, 64},
                         Case{96000.0, 512, 2048, 512}}) {
        CircularBufferFilter<float> delay(2, 10.0);
        delay.Setup(MakeSetup(c.block), c.rate);
        ASSERT_EQ(delay.GetRings().size(), 2u);
        EXPECT_EQ(delay.GetRings()[0].GetSize(), c.capacity) << c.rate << " " << c.block;
        EXPECT_EQ(delay.GetBlockSize(), c.blockSize);
        EXPECT_EQ(delay.GetTailSize(), c.capacity);
    }
    // Zero block and zero delay leave rings without storage; processing must not touch them.
    CircularBufferFilter<float> nothing(1, 0.0);
    nothing.Setup(MakeSetup(0), 48000.0);
    EXPECT_EQ(nothing.GetRings()[0].GetSize(), 0);
    Block block(1, 1, 8);
    block.FillSines();
    nothing.Process(block.data);
    EXPECT_EQ(block.out[0], block.in[0]);
}

TEST(CircularBufferFilterTest, PassesInputAndKeepsHistory)
{
    CircularBufferFilter<float> delay(2, 10.0);
    delay.Setup(MakeSetup(512), 48000.0);
    Block block(2, 2, 512);
    block.FillSines();
    delay.Process(block.data);
    EXPECT_EQ(block.out, block.in);
    for (size_t c = 0; c < 2; ++c) {
        const auto& ring = delay.GetRings()[c];
        EXPECT_EQ(ring.GetWritePosition(), 512);
        // The position points at the newest sample; k frames earlier is (position - k) & mask.
        for (int k = 0; k < 512; ++k)
            ASSERT_EQ(ring.Read(k), block.in[c][static_cast<size_t>(511 - k)]) << k;
    }
    // Reads past the written history see the cleared ring.
    EXPECT_EQ(delay.GetRings()[0].Read(700), 0.0f);
}

TEST(CircularBufferFilterTest, FlushEdgesResetBypassAndSetup)
{
    CircularBufferFilter<float> delay(1, 10.0);
    delay.Setup(MakeSetup(64), 48000.0);
    Block block(1, 1, 64);
    block.FillSines(1);
    auto process = [&] {
        block.ResetOutputs();
        delay.Process(block.data);
    };
    auto held = [&] { return delay.GetRings()[0].GetWritePosition() != 0; };

    process();
    ASSERT_TRUE(held());
    SetParams(delay, {1.0}); // rising edge flushes
    EXPECT_FALSE(held());
    EXPECT_EQ(delay.GetRings()[0].Read(1), 0.0f);
    process();
    SetParams(delay, {0.8}); // still on: kept
    EXPECT_TRUE(held());
    SetParams(delay, {0.2}); // falling edge flushes too
    EXPECT_FALSE(held());

    process();
    delay.Reset();
    EXPECT_FALSE(held());

    // Bypassed: audio passes, the rings stay as they were cleared at the switch.
    process();
    delay.SetBypassed(true);
    EXPECT_FALSE(held());
    process();
    EXPECT_EQ(block.out[0], block.in[0]);
    EXPECT_FALSE(held());
    delay.SetBypassed(false);
    process();
    EXPECT_TRUE(held());

    // A set-up hook that keeps the capacity keeps contents and position; one that changes it
    // starts from a cleared ring. (The whole Setup also resets the filter, which clears them.)
    const int position = delay.GetRings()[0].GetWritePosition();
    const float newest = delay.GetRings()[0].Read(0);
    delay.OnSetup(MakeSetup(64), false, 48000.0, 48000.0);
    EXPECT_EQ(delay.GetRings()[0].GetWritePosition(), position);
    EXPECT_EQ(delay.GetRings()[0].Read(0), newest);
    delay.OnSetup(MakeSetup(4096), true, 48000.0, 48000.0);
    EXPECT_EQ(delay.GetRings()[0].GetSize(), 8192);
    EXPECT_FALSE(held());
    EXPECT_EQ(delay.GetRings()[0].Read(0), 0.0f);
}

// Steps in order on one filter (48 kHz, blocks of 64, room for 1024 samples of delay, up to
// 1 s): each asks for a delay with a tolerance; the ring grows, shrinks or keeps its size (and
// history) without allocating. A fit beyond the room holds the ring at the room and asks for
// more, which another thread makes; taken over, it keeps the ring's history, and the next fit
// grows the ring, still without allocating.
TEST(CircularBufferFilterTest, FitDelayResizesWithinTheRoomAndTheRoomGrowsOffTheAudioThread)
{
    CircularBufferFilter<float> delay(2, 10.0);
    delay.SetMaxDelay(1000.0);
    delay.SetReservedDelay(1024);
    delay.Setup(MakeSetup(64), 48000.0);
    ASSERT_EQ(delay.GetRings()[0].GetSize(), 1024);
    ASSERT_EQ(delay.GetRings()[0].GetCapacity(), 2048);
    struct Step {
        const char* what;
        int samples;
        int tolerance;
        int size;
        bool wantsRoom;
    };
    const Step steps[] = {
        {"grows to the delay plus a block, a power of two", 1024, 2400, 2048, false},
        {"a small change keeps it", 1100, 2400, 2048, false},
        {"beyond the room: held at the room, more is asked for", 3000, 2400, 2048, true},
        {"the room made elsewhere taken over: grows", 3000, 2400, 4096, false},
        {"larger by no more than the tolerance: kept", 1000, 2400, 4096, false},
        {"larger by more than the tolerance: shrunk", 1000, 1000, 2048, false},
        {"beyond the longest delay: room up to it is asked for", 1 << 30, 0, 4096, true},
        {"taken over: held at the longest delay's room", 1 << 30, 0, 65536, false},
        {"a negative delay counts as none", -5, 0, 64, false},
    };
    Block block(2, 2, 64);
    block.FillSines(3);
    for (const Step& step : steps) {
        delay.Process(block.data);
        const float newest = delay.GetRings()[1].Read(0);
        const int before = delay.GetRings()[1].GetSize();
        bool changed = false;
        std::size_t allocations = 0;
        {
            Vesk::TestSupport::CAllocationCounter counter;
            (void)delay.AdoptRoom();
            EXPECT_EQ(delay.GetRings()[1].Read(0), newest) << step.what;
            changed = delay.FitDelay(step.samples, step.tolerance);
            allocations = counter.GetCount() + counter.GetFreeCount();
        }
        EXPECT_EQ(allocations, 0u) << step.what;
        for (const auto& ring : delay.GetRings())
            EXPECT_EQ(ring.GetSize(), step.size) << step.what;
        EXPECT_EQ(changed, before != step.size) << step.what;
        // A resized ring starts from silence; a kept one keeps its history.
        EXPECT_EQ(delay.GetRings()[1].Read(0), changed ? 0.0f : newest) << step.what;
        EXPECT_EQ(delay.WantsRoom(), step.wantsRoom) << step.what;
        if (step.wantsRoom)
            std::thread([&delay] { delay.PrepareRoom(); }).join();
    }
    // Without a longer maximum delay a ring cannot grow.
    CircularBufferFilter<float> plain(1, 10.0);
    plain.Setup(MakeSetup(64), 48000.0);
    EXPECT_FALSE(plain.FitDelay(5000, 0));
    EXPECT_FALSE(plain.WantsRoom());
    EXPECT_EQ(plain.GetRings()[0].GetSize(), 1024);
}

TEST(CircularBufferFilterTest, CloneCopiesRings)
{
    CircularBufferFilter<float> delay(1, 10.0);
    delay.Setup(MakeSetup(64), 48000.0);
    Block block(1, 1, 64);
    block.FillSines(5);
    delay.Process(block.data);
    std::unique_ptr<IFilter> clone(delay.Clone());
    auto* copy = dynamic_cast<CircularBufferFilter<float>*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRings()[0].GetWritePosition(), 64);
    EXPECT_EQ(copy->GetRings()[0].Read(3), delay.GetRings()[0].Read(3));
    EXPECT_NE(copy->GetRings()[0].GetData(), delay.GetRings()[0].GetData());
    EXPECT_EQ(copy->GetDelay(), 10.0);
    delay.Reset();
    EXPECT_EQ(copy->GetRings()[0].Read(3), block.in[0][60]);
}
