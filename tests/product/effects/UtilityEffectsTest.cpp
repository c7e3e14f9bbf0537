// Level, phase flip, MIDI thru, the mid-side pair and the stereo strip.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "product/effects/CLevel.h"
#include "product/effects/CMIDIThruFilter.h"
#include "product/effects/CMSDecoder.h"
#include "product/effects/CMSEncoder.h"
#include "product/effects/CPhaseFlipFilter.h"
#include "product/effects/CSimpleStereoStrip.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CRecordingMIDITarget.h"
#include "tests/support/midi/MIDITestEvents.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::Block;
using StripFilterTest::MakeSetup;
using StripFilterTest::SetParams;

namespace {

constexpr double kRate = 48000.0;

// Gives the raw bits of a float, because == treats 0.0f and -0.0f as equal and would hide a lost
// sign.
uint32_t Bits(float v)
{
    return std::bit_cast<uint32_t>(v);
}

TEST(UtilityEffects, ProductInfos)
{
    struct Case {
        IFilter* filter;
        const char* name;
        const char* version;
        int code;
    };
    const Case cases[] = {
        {new CLevel(2), "Level", "1.0", 13},
        {new CPhaseFlipFilter(2), "Phase Flip", "1.0", 13},
        {new CMIDIThruFilter(), "MIDI Thru", "1.0", 2},
        {new CMSEncoder(), "M/S Encoder", "1", 13},
        {new CMSDecoder(), "M/S Decoder", "1", 13},
        {new CSimpleStereoStrip(), "Stereo Strip", "1.0", 13},
    };
    for (const Case& c : cases) {
        // Each pass takes over one of the raw pointers from the table. The checks below are
        // EXPECTs, so a mismatch does not leave the loop before the remaining filters are owned
        // and freed.
        std::unique_ptr<IFilter> filter(c.filter);
        EXPECT_STREQ(filter->GetProductInfo().GetName(), c.name);
        EXPECT_STREQ(filter->GetProductInfo().GetVendor(), "Tarnwick Audio");
        EXPECT_STREQ(filter->GetProductInfo().GetVersion(), c.version) << c.name;
        EXPECT_EQ(filter->GetProductInfo().GetCode(), c.code) << c.name;
    }
}

// Level -----------------------------------------------------------------------------------------

std::unique_ptr<CLevel> MakeLevel(double level, int channels = 2)
{
    auto filter = std::make_unique<CLevel>(channels);
    filter->Setup(MakeSetup(256), kRate);
    SetParams(*filter, {level});
    return filter;
}

TEST(LevelEffect, ParamCarriesItsLargestSlope)
{
    CLevel level(1);
    const auto& info = level.GetInputParamsInfo().GetAt(0);
    EXPECT_STREQ(info.GetName(), "Level");
    EXPECT_EQ(info.GetDefault(), 100.0);
    // The slope is not a plain field of the parameter info: it is created by name through the
    // info's factory. The result is cast to the type whose id was passed, and the test owns it.
    std::unique_ptr<Vesk::DataModel::IConstCaptureParam> slope(
        static_cast<Vesk::DataModel::IConstCaptureParam*>(info.GetFactory()->CreateNamedObject(
            "max_slope", Vesk::Runtime::TTypeInfo<Vesk::DataModel::IConstCaptureParam>::Id(), nullptr)));
    ASSERT_NE(slope, nullptr);
    EXPECT_EQ(slope->GetValue(), 1250.0);
}

TEST(LevelEffect, FullLevelCopiesBitForBit)
{
    std::unique_ptr<CLevel> level = MakeLevel(100.0);
    Block block(2, 2, 4);
    // A subnormal and a negative zero would not survive the per-sample path.
    block.in[0] = {std::numeric_limits<float>::denorm_min(), -0.0f, 0.3f, -1e-30f};
    block.in[1] = {1.0f, -2.0f, 0.1f, 3.0f};
    level->Process(block.data);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Bits(block.out[c][i]), Bits(block.in[c][i]));
    // Second run on the same block: with input 0 marked silent, the copy has to pass on the mark
    // as well as the samples.
    block.InStream(0).SetSilent(true);
    block.ResetOutputs();
    level->Process(block.data);
    EXPECT_TRUE(block.OutStream(0).IsSilent());
}

TEST(LevelEffect, SquaredLaw)
{
    // The gain is the square of the level as a fraction: 50 % gives 0.5 * 0.5 = 0.25 and 80 %
    // gives 0.64.
    for (const auto& [percent, gain] : {std::pair{50.0, 0.25}, std::pair{0.0, 0.0}, std::pair{80.0, 0.64}}) {
        std::unique_ptr<CLevel> level = MakeLevel(percent);
        Block block(2, 2, 2);
        block.in[0] = {0.5f, -0.75f};
        // The second channel has other values, so swapped or repeated channels would show.
        block.in[1] = {1.0f, 0.25f};
        level->Process(block.data);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(block.out[c][i], static_cast<float>(block.in[c][i] * gain)) << percent;
    }
}

TEST(LevelEffect, RampFollowsTheSquareAndEndsOnTarget)
{
    std::unique_ptr<CLevel> level = MakeLevel(100.0, 1);
    const int n = 100;
    Block block(1, 1, n);
    block.in[0].assign(n, 1.0f);
    // From 100 down to 0 in steps of -1 per sample, which matches the block of 100 samples.
    auto variations = StripFilterTest::MakeVariations(*level, 100.0, 0.0, {-1.0});
    block.data.variations = variations.get();
    level->Process(block.data);
    for (int i = 0; i < n; ++i) {
        // A sample uses the level before its own step: sample 0 is at full level, sample 50 at 0.5
        // and so at a gain of 0.25. Squaring a ramped level differs from ramping the gain in a
        // straight line, which would give 0.5 there.
        const double x = 1.0 - 0.01 * i;
        ASSERT_NEAR(block.out[0][i], x * x, 1e-6) << i;
    }
    // The last sample still had a gain of about 0.0001, so the filter must settle exactly on the
    // target after the ramp.
    EXPECT_EQ(level->GetGain(), 0.0);
}

// Phase flip ------------------------------------------------------------------------------------

TEST(PhaseFlipEffect, FlipsSignsAndKeepsSilence)
{
    CPhaseFlipFilter flip(3);
    flip.Setup(MakeSetup(256), kRate);
    // Two inputs, three outputs and three samples, so one output has no input of its own.
    Block block(2, 3, 3);
    block.in[0] = {0.0f, 0.5f, -0.25f};
    block.in[1] = {1.0f, -1.0f, 0.0f};
    flip.Process(block.data);
    // Only the bits show that a zero changes its sign too; computing 0 - x would give +0 here.
    EXPECT_EQ(Bits(block.out[0][0]), Bits(-0.0f));
    EXPECT_EQ(block.out[0][1], -0.5f);
    EXPECT_EQ(block.out[0][2], 0.25f);
    // The extra output carries the last input, inverted.
    EXPECT_EQ(block.out[2], (std::vector<float>{-1.0f, 1.0f, -0.0f}));
    block.InStream(0).SetSilent(true);
    block.ResetOutputs();
    flip.Process(block.data);
    EXPECT_TRUE(block.OutStream(0).IsSilent());
}

// MIDI thru -------------------------------------------------------------------------------------

TEST(MIDIThruEffect, ForwardsEveryEventOnlyWhenNotBypassed)
{
    CMIDIThruFilter thru;
    EXPECT_TRUE(thru.IsRoutingOnly());
    EXPECT_TRUE(thru.AcceptsMIDI());
    // No audio goes in or out, so the data below carries only a sample count and the MIDI ends.
    EXPECT_EQ(thru.GetProcessInfo().GetInputs().GetCount(), 0);
    EXPECT_EQ(thru.GetProcessInfo().GetOutputs().GetCount(), 0);
    thru.Setup(MakeSetup(64), kRate);

    Vesk::Audio::MIDI::CBufferMIDITarget input(8);
    (void)input.ReceiveEvent(Vesk::TestSupport::MIDI::MakeEvent({0x90, 60, 100}, 3, 2.0, 1));
    (void)input.ReceiveEvent(Vesk::TestSupport::MIDI::MakeEvent({0xF8}, 1, 5.0));
    (void)input.ReceiveEvent(Vesk::TestSupport::MIDI::MakeEvent({0x80, 60, 0}, 3, 9.0));
    Vesk::TestSupport::MIDI::CRecordingTarget output;
    CProcessData data;
    data.samplesCount = 64;
    data.midiInput = &input.GetEvents();
    data.midiOutput = &output;

    // The bypassed run comes first, while the recording is still empty, so any event found after
    // it was let through wrongly.
    thru.SetBypassed(true);
    thru.Process(data);
    EXPECT_TRUE(output.Take().empty());
    thru.SetBypassed(false);
    thru.Process(data);
    // Each text is the event's bytes in hex with its position in the block: {0x90, 60, 100} at 2.0
    // becomes "90 3C 64@2". The list also fixes the order and shows that the one-byte clock event
    // keeps its length.
    EXPECT_EQ(output.Take(), (std::vector<std::string>{"90 3C 64@2", "F8@5", "80 3C 00@9"}));
    data.midiOutput = nullptr;
    thru.Process(data); // no target: nothing to do
}

// Mid-side --------------------------------------------------------------------------------------

std::vector<float> RunPair(IFilter& filter, float a, float b)
{
    // One sample on each of two channels is enough here, as each output sample of these effects
    // depends on the two inputs at the same instant.
    Block block(2, 2, 1);
    block.in[0][0] = a;
    block.in[1][0] = b;
    filter.Process(block.data);
    return {block.out[0][0], block.out[1][0]};
}

TEST(MidSideEffects, TransformTable)
{
    CMSEncoder encoder;
    CMSDecoder decoder;
    struct Case {
        IFilter* filter;
        float a, b, x, y;
    };
    // The encoder gives mid = (a + b) / 2 and side = (b - a) / 2, so a lone left 1 becomes 0.5 and
    // -0.5. The decoder gives left = mid - side and right = mid + side, which turns that pair back
    // into 1 and 0. Swapping the sign of the side in only one of them would exchange the channels.
    const Case cases[] = {
        {&encoder, 0.3f, 0.3f, 0.3f, 0.0f},  {&encoder, 1.0f, 0.0f, 0.5f, -0.5f}, {&encoder, 0.0f, 1.0f, 0.5f, 0.5f},
        {&decoder, 0.5f, -0.5f, 1.0f, 0.0f}, {&decoder, 0.0f, 1.0f, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const std::vector<float> out = RunPair(*c.filter, c.a, c.b);
        EXPECT_EQ(out[0], c.x) << c.filter->GetProductInfo().GetName() << " " << c.a << ", " << c.b;
        EXPECT_EQ(out[1], c.y) << c.filter->GetProductInfo().GetName() << " " << c.a << ", " << c.b;
    }
}

TEST(MidSideEffects, RoundTripWithinFloatRounding)
{
    CMSEncoder encoder;
    CMSDecoder decoder;
    // The fixed seed repeats the same noise in every run, so a reported index can be looked at
    // again.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    const int n = 512;
    Block encode(2, 2, n);
    for (auto& channel : encode.in)
        for (float& v : channel)
            v = dist(rng);
    encoder.Process(encode.data);
    Block decode(2, 2, n);
    decode.in = encode.out;
    decoder.Process(decode.data);
    // The tolerance is about one float step at 1.0 (2^-23, or 1.19e-7). Sums and differences are
    // rounded, so the way back is not exact to the bit.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(decode.out[c][i], encode.in[c][i], 1.2e-7f) << c << " " << i;
}

TEST(MidSideEffects, SkipsBlocksWithoutAPair)
{
    CMSEncoder encoder;
    // One input and two outputs: there is no pair to encode, and the block must be left as it was,
    // with the fill value still in the output.
    Block block(1, 2, 4);
    encoder.Process(block.data);
    EXPECT_EQ(block.out[0][0], Block::kUntouched);
    // The clone is a new object owned by the caller. It is run on a proper pair to show that it
    // encodes like its source.
    std::unique_ptr<IFilter> clone(encoder.Clone());
    EXPECT_EQ(clone->GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(RunPair(*clone, 1.0f, 0.0f), (std::vector<float>{0.5f, -0.5f}));
}

// Stereo strip ----------------------------------------------------------------------------------

TEST(StereoStripEffect, ControlTable)
{
    struct Case {
        const char* label;
        std::vector<double> params; // Xtalk, Spread, Level, Pan
        double left, right;         // outputs for L = 0.5, R = 0.25
    };
    const double l = 0.5, r = 0.25;
    // With mid 0.375 and side 0.125, spread 0 % leaves only the mid and 200 % only the side, with
    // opposite signs. Pan at 50 lowers just the far side, by (1 - 0.5) / (1 + 0.5) = 1/3, and
    // leaves the near one at full gain. Level follows a square, so 50 % is a quarter.
    const Case cases[] = {
        {"defaults pass", {0, 100, 100, 0}, l, r},
        {"xtalk 50 % is the mono mean", {50, 100, 100, 0}, (l + r) / 2, (l + r) / 2},
        {"xtalk 100 % swaps", {100, 100, 100, 0}, r, l},
        {"spread 0 % is mono", {0, 0, 100, 0}, (l + r) / 2, (l + r) / 2},
        {"spread 200 % is side only", {0, 200, 100, 0}, (l - r) / 2, (r - l) / 2},
        {"pan right", {0, 100, 100, 100}, 0.0, r},
        {"pan left", {0, 100, 100, -100}, l, 0.0},
        {"pan half right", {0, 100, 100, 50}, l / 3, r},
        {"level 50 %", {0, 100, 50, 0}, l / 4, r / 4},
        {"level 0 %", {0, 100, 0, 0}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // A new strip for each row keeps gains of the row before out of the result.
        CSimpleStereoStrip strip;
        strip.Setup(MakeSetup(64), kRate);
        SetParams(strip, c.params);
        const std::vector<float> out = RunPair(strip, static_cast<float>(l), static_cast<float>(r));
        // Some results, such as 0.5 / 3, have no exact float value, hence a tolerance.
        EXPECT_NEAR(out[0], c.left, 1e-7) << c.label;
        EXPECT_NEAR(out[1], c.right, 1e-7) << c.label;
    }
}

TEST(StereoStripEffect, PanRampMovesTheGainsEverySample)
{
    CSimpleStereoStrip strip;
    strip.Setup(MakeSetup(64), kRate);
    SetParams(strip, {0, 100, 100, 0});
    const int n = 50;
    CFilterPropertiesVariations variations;
    variations.SetupForFilter(strip, 2);
    // Only the last parameter, Pan, moves; the others have equal start and end values.
    const double start[] = {0, 100, 100, 0}, end[] = {0, 100, 100, 100};
    for (int i = 0; i < 4; ++i) {
        // Start and end values are marked dirty for all four parameters, the constant ones
        // included.
        variations.GetStart().GetParamsValues().SetAt(i, start[i]);
        variations.GetStart().GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
        variations.GetEnd().GetParamsValues().SetAt(i, end[i]);
        variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
    }
    // One set of rates covers the block, with one rate for each of the four parameters.
    auto& items = variations.GetRampRatesCollection(kParamsKind).GetVector();
    items.SetCount(1, false);
    items[0].SetCount(4);
    // The rate is the change per sample: (100 - 0) / 50 = 2 for Pan and 0 for the rest.
    for (int i = 0; i < 4; ++i)
        items[0].SetAt(i, (end[i] - start[i]) / n);
    Block block(2, 2, n);
    // With inputs of 1 the outputs are the gains themselves.
    block.in[0].assign(n, 1.0f);
    block.in[1].assign(n, 1.0f);
    block.data.variations = &variations;
    strip.Process(block.data);
    for (int i = 0; i < n; ++i) {
        const double p = static_cast<double>(i) / n; // the gains of a sample are those before its step
        // The expected left gain follows the pan law at each sample, not a straight line: at
        // sample 25 p is 0.5 and the gain 1/3, where a linear fade would be at 0.5.
        ASSERT_NEAR(block.out[0][i], (1 - p) / (1 + p), 1e-6) << i;
        ASSERT_NEAR(block.out[1][i], 1.0, 1e-6) << i;
    }
    // The last sample was still at p = 0.98, so the stored gains must end exactly on the values
    // for full right, without the rounding of 50 added steps.
    EXPECT_EQ(strip.GetLeftGain(), 0.0);
    EXPECT_EQ(strip.GetRightGain(), 1.0);
}

} // namespace
