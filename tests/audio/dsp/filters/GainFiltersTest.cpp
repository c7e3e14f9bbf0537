/*
 * Checks the gain that CGain and CFaderGain apply sample by sample, their ramps, their handling of
 * tiny products, and the texts, fader positions and curves they offer to the outside. The block
 * tests run Setup first, then set a value or attach variations, call Process and compare the
 * outputs. Ramp expectations are rebuilt step by step and compared exactly, so the precision and
 * order of the arithmetic matter. CGain takes decibels and is checked against FromdBf, while
 * CFaderGain takes a linear factor and is checked in double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "audio/dsp/filters/CFaderGain.h"
#include "audio/dsp/filters/CFaderGainParamValueToText.h"
#include "audio/dsp/filters/CFaderGainPositionMapper.h"
#include "audio/dsp/filters/CGain.h"
#include "framework/math/IFunction.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using namespace StripFilterTest;

namespace {

// The power is taken in double and rounded once: 20 dB gives 10 and -200 dB gives 1e-10f.
float FromdBf(double dB)
{
    return static_cast<float>(std::pow(10.0, dB * 0.05));
}

// Comparing bits tells +0 from -0, which == treats as equal. memcpy reads them without breaking
// the aliasing rules.
uint32_t Bits(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

} // namespace

TEST(CGainTest, UnityCopiesBitForBitAndPassesSilenceAsAFlag)
{
    CGain gain(CGain::Create{2});
    gain.Setup(MakeSetup(64), 48000.0);
    Block block(2, 2, 64);
    block.FillSines();
    block.in[0][3] = 1e-40f; // a subnormal input passes untouched at unity
    gain.Process(block.data);
    EXPECT_EQ(block.out[0], block.in[0]);
    EXPECT_EQ(block.out[1], block.in[1]);

    block.ResetOutputs();
    block.InStream(1).SetSilent(true);
    gain.Process(block.data);
    EXPECT_TRUE(block.OutStream(1).IsSilent());
}

TEST(CGainTest, ProductsBelowTheSmallestNormalAreWrittenAsZero)
{
    // The lower limit of -300 leaves room for the -200 dB set below.
    CGain gain(CGain::Create{1, -300.0, 60.0});
    gain.Setup(MakeSetup(8), 48000.0);
    SetParams(gain, {-200.0});
    Block block(1, 1, 8);
    // The factor is 1e-10. 1e-30 becomes 1e-40, below the smallest normal float of about 1.18e-38,
    // and must turn into 0. 1e-20 and 1e-25 become 1e-30 and 1e-35, which are still normal.
    block.in[0] = {1e-30f, -1e-30f, 1.0f, 1e-20f, 0.0f, -0.0f, INFINITY, 1e-25f};
    gain.Process(block.data);
    EXPECT_EQ(Bits(block.out[0][0]), 0u); // +0, never a subnormal, never -0
    EXPECT_EQ(Bits(block.out[0][1]), 0u);
    EXPECT_EQ(block.out[0][2], FromdBf(-200.0));
    EXPECT_EQ(Bits(block.out[0][5]), 0u);
    EXPECT_TRUE(std::isinf(block.out[0][6])); // infinities pass
    for (float v : block.out[0])
        EXPECT_NE(std::fpclassify(v), FP_SUBNORMAL);
}

TEST(CGainTest, FirstOrderRampIsLinearInDecibelsAndEndsOnTheTarget)
{
    CGain gain(CGain::Create{1});
    gain.Setup(MakeSetup(512), 48000.0);
    Block block(1, 1, 512);
    std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
    // 512 steps of 0.1 dB make up the 51.2 dB between start and target.
    auto variations = MakeVariations(gain, 0.0, 51.2, {0.1});
    block.data.variations = variations.get();
    gain.Process(block.data);

    // Sample k carries the gain after k steps of the per-sample factor.
    const float step = FromdBf(0.1);
    // The product is accumulated in float like the ramp itself. Computing each power directly
    // would round differently and miss the exact match.
    float expected = 1.0f;
    for (int k = 0; k < 512; ++k) {
        ASSERT_EQ(block.out[0][static_cast<size_t>(k)], expected) << k;
        expected *= step;
    }
    // The last sample has had 511 steps, hence 51.1 dB. The target is reached only after the
    // block.
    EXPECT_NEAR(20.0 * std::log10(block.out[0][511]), 51.1, 0.01);
    // The end properties set the exact end value, not the accumulated product.
    EXPECT_EQ(gain.GetCurrentGain(), FromdBf(51.2));
}

TEST(CGainTest, SecondOrderChangesTheFactorFirst)
{
    CGain gain(CGain::Create{1});
    gain.Setup(MakeSetup(4), 48000.0);
    Block block(1, 1, 4);
    std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
    auto variations = MakeVariations(gain, 0.0, 1.0, {0.1, 0.05});
    block.data.variations = variations.get();
    gain.Process(block.data);
    // Since f1 changes before it is applied, the four samples stand at 0, 0.15, 0.35 and 0.60 dB.
    // With the opposite order the second would be at 0.1 dB.
    float g = 1.0f, f1 = FromdBf(0.1);
    const float f2 = FromdBf(0.05);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(block.out[0][static_cast<size_t>(k)], g) << k;
        f1 *= f2;
        g *= f1;
    }
}

TEST(CGainTest, DefaultIsZeroDecibelsClampedIntoTheRangeAndIgnoredBeforeSetup)
{
    // 0 dB lies outside 10 to 40, so the nearest limit becomes both the default and the gain in
    // force before Setup.
    CGain narrow(CGain::Create{1, 10.0, 40.0});
    EXPECT_EQ(narrow.GetInputParamsInfo().GetAt(0).GetDefault(), 10.0);
    EXPECT_EQ(narrow.GetCurrentGain(), FromdBf(10.0));
    EXPECT_EQ(TextOf(narrow.GetInputParamsInfo().GetAt(0).GetValueToText()->ValueToText(12.345)), "+12.35");

    // A change that arrives while the rate is still 0 is dropped.
    CGain gain(CGain::Create{1});
    SetParams(gain, {-12.0});
    EXPECT_EQ(gain.GetCurrentGain(), 1.0f);
    gain.Setup(MakeSetup(16), 48000.0);
    SetParams(gain, {-12.0});
    EXPECT_EQ(gain.GetCurrentGain(), FromdBf(-12.0));
}

TEST(CGainTest, TooFewStreamsLeaveTheBlockUntouched)
{
    CGain gain(CGain::Create{2});
    gain.Setup(MakeSetup(16), 48000.0);
    SetParams(gain, {-6.0});
    Block block(1, 2, 16); // one input stream for a set-up of two
    block.FillSines();
    gain.Process(block.data);
    // Channel 0 has an input and is still left alone: the block is refused as a whole, not channel
    // by channel.
    for (const auto& channel : block.out)
        for (float v : channel)
            EXPECT_EQ(v, Block::kUntouched);
}

TEST(CGainTest, OutputCurvesPublishTheGainOncePerChange)
{
    CGain gain(CGain::Create{1});
    const auto& infos = gain.GetOutputCurvesInfo();
    ASSERT_EQ(infos.GetCount(), 2);
    EXPECT_STREQ(infos.GetAt(0).GetName(), "Frequency Response (Gain)");
    EXPECT_STREQ(infos.GetAt(1).GetName(), "Frequency Response (Phase)");
    EXPECT_STREQ(infos.GetAt(0).GetXInfo().GetName(), "Frequency");
    EXPECT_STREQ(infos.GetAt(0).GetXInfo().GetUnit(), "Hz");
    EXPECT_EQ(infos.GetAt(0).GetXInfo().GetMin(), 20.0);
    EXPECT_EQ(infos.GetAt(0).GetXInfo().GetMax(), 22000.0);
    EXPECT_STREQ(infos.GetAt(0).GetYInfo().GetUnit(), "dB");
    // The limits are linear factors although the unit reads dB: 0.01 to 100 spans -40 to +40 dB,
    // and the default of 1 is 0 dB.
    EXPECT_DOUBLE_EQ(infos.GetAt(0).GetYInfo().GetMin(), 0.01);
    EXPECT_DOUBLE_EQ(infos.GetAt(0).GetYInfo().GetMax(), 100.0);
    EXPECT_EQ(infos.GetAt(0).GetYInfo().GetDefault(), 1.0);
    EXPECT_STREQ(infos.GetAt(1).GetYInfo().GetName(), "Phase");
    EXPECT_EQ(infos.GetAt(1).GetYInfo().GetMax(), 1.0);

    gain.Setup(MakeSetup(16), 48000.0);
    EXPECT_FALSE(gain.UpdateOutputData()); // 1.0 already published
    SetParams(gain, {6.0});
    EXPECT_TRUE(gain.UpdateOutputData());
    EXPECT_TRUE(gain.GetOutputCurvesDirtyFlags().GetAt(0).IsDirty());
    // The phase stays at 0 whatever the gain, so a gain change marks the first curve alone.
    EXPECT_FALSE(gain.GetOutputCurvesDirtyFlags().GetAt(1).IsDirty());
    // The first call has already published this gain, so a repeat without a change reports nothing
    // new.
    EXPECT_FALSE(gain.UpdateOutputData());
    const auto& values = gain.GetOutputCurvesValues();
    ASSERT_EQ(values.GetCount(), 2);
    EXPECT_EQ(values.GetAt(0)->Evaluate(1000.0), static_cast<double>(FromdBf(6.0)));
    EXPECT_EQ(values.GetAt(1)->Evaluate(1000.0), 0.0);

    // A clone keeps the published gain and starts with clear flags.
    gain.GetOutputCurvesDirtyFlags().GetAt(0).SetDirty();
    std::unique_ptr<CGain> clone(dynamic_cast<CGain*>(gain.Clone()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetOutputCurvesValues().GetAt(0)->Evaluate(0.0), static_cast<double>(FromdBf(6.0)));
    // The original's flag was set just before cloning, so a clear flag here shows that it was not
    // copied.
    EXPECT_FALSE(clone->GetOutputCurvesDirtyFlags().GetAt(0).IsDirty());
    EXPECT_EQ(clone->GetOutputCurvesInfo().GetCount(), 2);
}

TEST(CFaderGainTest, TextShowsDecibelsAndSilence)
{
    CFaderGain fader(CFaderGain::Create{});
    const auto* text = fader.GetInputParamsInfo().GetAt(0).GetValueToText();
    struct Case {
        double value;
        const char* shown;
    };
    // The text switches to -oo between -120 dB, which is still shown, and -121 dB, the case of
    // 10^-6.05. Zero and negative factors have no logarithm and read -oo as well.
    for (const Case c : {Case{0.0, "-oo"}, Case{-1.0, "-oo"}, Case{1e-5, "-100.0"}, Case{std::pow(10.0, -6.05), "-oo"},
                         Case{1.0, "+0.0"}, Case{10.0, "+20.0"}, Case{2.0, "+6.0"}, Case{std::pow(10.0, -6.0), "-120.0"}})
        EXPECT_EQ(TextOf(text->ValueToText(c.value)), c.shown) << c.value;

    // Starts at a value other than 0, so the check below proves that "-oo" really wrote 0.
    double value = -1.0;
    EXPECT_TRUE(text->TextToValue("-oo", value));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(text->TextToValue("-6", value));
    EXPECT_EQ(value, std::pow(10.0, -6.0 / 20.0));
    EXPECT_NEAR(value, 0.501, 0.001);
    EXPECT_TRUE(text->TextToValue("-6200", value)); // 1e-310: below 2^-1021
    EXPECT_EQ(value, 0.0);
    // A text that cannot be read must leave the caller's value alone, so 3 has to survive both
    // failures.
    value = 3.0;
    EXPECT_FALSE(text->TextToValue("loud", value));
    EXPECT_FALSE(text->TextToValue("-OO", value)); // case-sensitive
    EXPECT_EQ(value, 3.0);

    std::unique_ptr<Vesk::DataModel::Objects::IParamValueToText> clone(text->Clone());
    EXPECT_EQ(TextOf(clone->ValueToText(0.0)), "-oo");
    EXPECT_EQ(TextOf(clone->ValueToText(0.5)), "-6.0");
}

TEST(CFaderGainTest, TaperOfTheMixerFaders)
{
    CFaderGain fader(CFaderGain::Create{});
    const auto* mapper = fader.GetInputParamsInfo().GetAt(0).GetPositionMapper();
    ASSERT_NE(mapper, nullptr);
    // The knee is at -50 dB, a factor of about 0.00316.
    const double knee = std::pow(10.0, -2.5);
    struct Case {
        double position;
        double value;
    };
    // Below position 0.125 the factor is linear, so half that position gives half the knee. Above
    // it, 70 dB spread over 0.875: position 0.75 is 0.625 past the knee, which adds 50 dB and
    // lands on 0 dB, a factor of 1.
    for (const Case c : {Case{0.0, 0.0}, Case{0.0625, knee / 2.0}, Case{0.125, knee}, Case{0.75, 1.0}, Case{1.0, 10.0}}) {
        EXPECT_NEAR(mapper->PositionToValue(c.position), c.value, 1e-12 * (1.0 + c.value)) << c.position;
        EXPECT_NEAR(mapper->ValueToPosition(c.value), c.position, 1e-12) << c.value;
    }
    // Just under the knee the linear branch applies, continuous with the dB branch.
    const double under = knee * (1.0 - 1e-9);
    EXPECT_NEAR(mapper->ValueToPosition(under), 0.125 * (1.0 - 1e-9), 1e-15);
    EXPECT_LT(mapper->ValueToPosition(under), 0.125);
    // 80 dB per unit of position above the knee.
    EXPECT_NEAR(20.0 * std::log10(mapper->PositionToValue(0.5)) - 20.0 * std::log10(mapper->PositionToValue(0.25)), 20.0, 1e-9);

    std::unique_ptr<Vesk::DataModel::Objects::IParamPositionMapper> clone(mapper->Clone());
    EXPECT_EQ(clone->PositionToValue(0.75), mapper->PositionToValue(0.75));
    const auto* typed = dynamic_cast<const CFaderGainPositionMapper*>(clone.get());
    ASSERT_NE(typed, nullptr);
    // The span runs from the knee at -50 dB to the top at +20 dB.
    EXPECT_EQ(typed->GetSpan(), 70.0);
    EXPECT_EQ(typed->GetKneeGain(), -50.0);
    EXPECT_EQ(typed->GetKneePosition(), 0.125);
}

TEST(CFaderGainTest, AdditiveRampAndExactEnd)
{
    CFaderGain fader(CFaderGain::Create{1});
    fader.Setup(MakeSetup(100), 48000.0);
    Block block(1, 1, 100);
    std::fill(block.in[0].begin(), block.in[0].end(), 0.25f);
    auto variations = MakeVariations(fader, 1.0, 1.1, {0.001});
    block.data.variations = variations.get();
    fader.Process(block.data);
    // 0.001 has no exact binary form, so the sum is built by repeated addition to collect the same
    // rounding as the ramp.
    double g = 1.0;
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(block.out[0][static_cast<size_t>(k)], static_cast<float>(0.25 * g)) << k;
        g += 0.001;
    }
    EXPECT_NEAR(g, 1.1, 1e-12); // risen by 0.1 over the block
    // The accumulated sum is merely close to 1.1, so an exact match means the end value was set
    // from the target.
    EXPECT_EQ(fader.GetCurrentGain(), 1.1);
}

TEST(CFaderGainTest, TinyGainsBecomeZeroAndProductsFlush)
{
    CFaderGain fader(CFaderGain::Create{1});
    fader.Setup(MakeSetup(4), 48000.0);
    // 1e-310 is subnormal even in double, so the gain itself becomes 0. The 1e-20 set next is an
    // ordinary double and is kept.
    SetParams(fader, {1e-310});
    EXPECT_EQ(fader.GetCurrentGain(), 0.0);
    SetParams(fader, {1e-20});
    Block block(1, 1, 4);
    // The first two products are 1e-40 and -1e-40, too small for a normal float. Both must come
    // out as +0, which is why they are checked by bits.
    block.in[0] = {1e-20f, -1e-20f, 1.0f, 0.0f};
    fader.Process(block.data);
    EXPECT_EQ(Bits(block.out[0][0]), 0u);
    EXPECT_EQ(Bits(block.out[0][1]), 0u);
    EXPECT_EQ(block.out[0][2], 1e-20f);
}
