// The bit crusher: the quantiser, the sample-and-hold sequences of the rate reduction, the
// anti-alias designs and ramps of its params.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/CSimpleBitCrusher.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::MakeSetup;
using StripFilterTest::SetParams;
using Vesk::TestSupport::CFilterHarness;

namespace {

// A bit depth of 32 reads as "Off". Tests of the rate reduction pass it so that samples come
// through unquantised and can be compared exactly.
constexpr double kOff = 32.0;

// The params come in the order bit depth, decimation, anti alias. The rate is set first, because
// the number of reduction stages follows from the decimation and the rate together.
std::unique_ptr<CSimpleBitCrusher> MakeCrusher(double rate, const std::vector<double>& params, int channels = 1)
{
    auto crusher = std::make_unique<CSimpleBitCrusher>(channels);
    crusher->Setup(MakeSetup(256), rate);
    SetParams(*crusher, params);
    return crusher;
}

// 1, 2, 3, ...: every sample tells which input it holds.
std::vector<float> Ramp(int n)
{
    // Whole numbers this small are exact in a float, so the tests can compare held samples with
    // strict equality.
    std::vector<float> ramp(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ramp[static_cast<size_t>(i)] = static_cast<float>(i + 1);
    return ramp;
}

TEST(BitCrusherEffect, DescribesItself)
{
    CSimpleBitCrusher crusher(2);
    EXPECT_STREQ(crusher.GetProductInfo().GetName(), "Bit Crusher");
    EXPECT_STREQ(crusher.GetProductInfo().GetVersion(), "1.0");
    const auto& params = crusher.GetInputParamsInfo();
    ASSERT_EQ(params.GetCount(), 3);
    EXPECT_STREQ(params.GetAt(0).GetName(), "Bit Depth");
    EXPECT_STREQ(params.GetAt(1).GetName(), "Decimation");
    EXPECT_STREQ(params.GetAt(2).GetName(), "Anti Alias");
    EXPECT_EQ(StripFilterTest::TextOf(params.GetAt(0).GetValueToText()->ValueToText(32.0)), "Off");
    EXPECT_EQ(StripFilterTest::TextOf(params.GetAt(0).GetValueToText()->ValueToText(1.0)), "1 bit");
    EXPECT_EQ(StripFilterTest::TextOf(params.GetAt(1).GetValueToText()->ValueToText(7.0)), "~300Hz");
    EXPECT_EQ(StripFilterTest::TextOf(params.GetAt(2).GetValueToText()->ValueToText(6.0)), "Full");
    // Decimation's knob is reversed: position 0 is the strongest reduction.
    EXPECT_EQ(params.GetAt(1).GetPositionMapper()->PositionToValue(0.0), 7.0);
    EXPECT_EQ(params.GetAt(1).GetPositionMapper()->PositionToValue(1.0), 0.0);
}

TEST(BitCrusherEffect, QuantiserRoundsHalfAwayFromZero)
{
    struct Case {
        double bits;
        float in;
        float out;
    };
    // The quantiser scales by 2^(bits - 1), rounds and scales back. At 2 bits the scale is 2: 0.3
    // becomes 0.6, rounds to 1 and returns as 0.5, while 0.2 becomes 0.4 and rounds to 0. Values
    // beyond 1.0 are not clipped: 4.0 at 31 bits stays 4.0, although its scaled value is 2^32.
    const Case cases[] = {
        {1, 0.49f, 0.0f},
        {1, 0.5f, 1.0f},
        {1, -0.5f, -1.0f},
        {1, 1.2f, 1.0f},
        {1, -0.49f, 0.0f},
        {2, 0.3f, 0.5f},
        {2, 0.2f, 0.0f},
        {16, 0.1f, static_cast<float>(std::round(0.1f * 32768.0) / 32768.0)},
        // Past the 32-bit integer range at 30 and 31 bits: still exact.
        {31, 4.0f, 4.0f},
        {31, -3.0f, -3.0f},
        {30, 1e6f, 1e6f},
        {31, 2.75f, 2.75f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSimpleBitCrusher> crusher = MakeCrusher(48000.0, {c.bits, 0, 0});
        CFilterHarness harness(*crusher, 48000.0, 16, 1, false);
        EXPECT_EQ(harness.ProcessMono({c.in})[0], c.out) << c.bits << " bits, " << c.in;
    }
    // Every 16-bit output is a multiple of 1 / 32768.
    std::unique_ptr<CSimpleBitCrusher> crusher = MakeCrusher(48000.0, {16, 0, 0});
    CFilterHarness harness(*crusher, 48000.0, 64, 1, false);
    // Multiplying by a power of two is exact, so any remainder comes from the quantiser. A
    // negative zero from fmod still compares equal to 0.0.
    for (float v : harness.ProcessMono(CFilterHarness::Sine(997.0, 48000.0, 256, 0.9)))
        ASSERT_EQ(std::fmod(v * 32768.0, 1.0), 0.0) << v;
}

TEST(BitCrusherEffect, OffPassesAndFlushesSubnormals)
{
    std::unique_ptr<CSimpleBitCrusher> crusher = MakeCrusher(48000.0, {kOff, 0, 0});
    CFilterHarness harness(*crusher, 48000.0, 16, 1, false);
    // Only the subnormal may change. 1e-3 shows that small normal values are left alone, and the
    // exact comparison shows that "Off" does not round.
    const std::vector<float> in = {0.123f, -0.7f, std::numeric_limits<float>::denorm_min(), 1e-3f};
    const std::vector<float> out = harness.ProcessMono(in);
    EXPECT_EQ(out, (std::vector<float>{0.123f, -0.7f, 0.0f, 1e-3f}));
}

TEST(BitCrusherEffect, DecimationHoldSequences)
{
    struct Case {
        double rate;
        double decimation;
        int stages;
    };
    // The stage count is the decimation plus the octaves that the rate lies above the 44.1 / 48
    // kHz range: 96 kHz adds one (1 + 1 = 2) and 192 kHz adds two (3 + 2 = 5).
    const Case cases[] = {
        {44100.0, 1, 1}, {48000.0, 2, 2}, {96000.0, 1, 2}, {192000.0, 3, 5}, {88200.0, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, decimation " << c.decimation);
        std::unique_ptr<CSimpleBitCrusher> crusher = MakeCrusher(c.rate, {kOff, c.decimation, 0});
        ASSERT_EQ(crusher->GetReducers()[0].GetStageCount(), c.stages);
        CFilterHarness harness(*crusher, c.rate, 64, 1, false);
        const int n = 200;
        const std::vector<float> out = harness.ProcessMono(Ramp(n));
        // Each stage halves the effective rate, so the run length is 2^stages: two stages hold
        // four samples.
        const int hold = 1 << c.stages;
        for (int i = 0; i < n; ++i) {
            // The first hold - 1 samples pass; then the last sample of each run of hold is held.
            const int source = i < hold - 1 ? i : (i + 1) / hold * hold - 1;
            // With a hold of 4 the output runs 1, 2, 3, 4, 4, 4, 4, 8: index 6 gives 7 / 4 * 4 - 1
            // = 3, whose ramp value is 4, and index 7 gives source 7, value 8. The integer
            // division does the grouping.
            ASSERT_EQ(out[static_cast<size_t>(i)], static_cast<float>(source + 1)) << i;
        }
    }
}

TEST(BitCrusherEffect, StageCountFollowsTheRateAndStopsAtTen)
{
    struct Case {
        double rate;
        double decimation;
        int offset;
        int stages;
    };
    // Decimation 0 means no stages at all, even where the offset is 1. Otherwise the sum is
    // capped: 7 + 3 = 10 just fits at 384 kHz, and 7 + 4 = 11 is cut to 10 at 768 kHz. A rate
    // below 44.1 kHz gives offset 0, not a negative one.
    for (const Case& c : {Case{48000.0, 0, 0, 0}, Case{96000.0, 0, 1, 0}, Case{192000.0, 7, 2, 9}, Case{384000.0, 7, 3, 10},
                          Case{768000.0, 7, 4, 10}, Case{22050.0, 1, 0, 1}}) {
        std::unique_ptr<CSimpleBitCrusher> crusher = MakeCrusher(c.rate, {kOff, c.decimation, 0}, 2);
        EXPECT_EQ(crusher->GetOctaveOffset(), c.offset) << c.rate;
        for (const auto& reducer : crusher->GetReducers())
            EXPECT_EQ(reducer.GetStageCount(), c.stages) << c.rate;
    }
}

TEST(BitCrusherEffect, AntiAliasDesignsAndSwitchesTheFilters)
{
    std::unique_ptr<CSimpleBitCrusher> crusher = MakeCrusher(48000.0, {kOff, 2, 1});
    // Held by reference, so the checks after later SetParams calls look at the same reducer.
    const auto& reducer = crusher->GetReducers()[0];
    EXPECT_TRUE(reducer.IsAntiAliased());
    // Decimation 2 at 48 kHz uses two stages, yet the filters of all kMaxStages are designed.
    for (int i = 0; i < CSimpleBitCrusher::CRateReducer::kMaxStages; ++i) {
        EXPECT_EQ(reducer.GetStage(i).GetDecimator().GetOrder(), 1);
        EXPECT_EQ(reducer.GetStage(i).GetInterpolator().GetOrder(), 1);
    }
    SetParams(*crusher, {kOff, 2, 0});
    EXPECT_FALSE(reducer.IsAntiAliased());
    EXPECT_EQ(reducer.GetStage(0).GetDecimator().GetOrder(), 1); // the design stays

    // With the filters on, a steady level comes through at unity gain.
    SetParams(*crusher, {kOff, 2, 6});
    CFilterHarness harness(*crusher, 48000.0, 64, 1, false);
    // The filters need time to settle from silence, so 4096 samples are run and only the last one
    // is checked.
    const std::vector<float> out = harness.ProcessMono(std::vector<float>(4096, 0.5f));
    EXPECT_NEAR(out.back(), 0.5, 1e-3);
}

TEST(BitCrusherEffect, RampsMoveTheQuantiserNowAndTheHoldAtTheEnd)
{
    CSimpleBitCrusher crusher(1);
    crusher.Setup(MakeSetup(256), 48000.0);
    SetParams(crusher, {16, 0, 0});
    CFilterHarness harness(crusher, 48000.0, 256, 1, false);
    std::vector<double> steps;
    std::vector<int> stages;
    // The callback runs once per ramped sample, hence 80 entries. Bit depth falls from 16 to 8, a
    // tenth of a bit per sample, while decimation climbs from 0 to 3.
    harness.TraceRamp(crusher, {16, 0, 0}, {8, 3, 0}, 80, [&] {
        steps.push_back(crusher.GetQuantiserStep());
        stages.push_back(crusher.GetReducers()[0].GetStageCount());
    });
    ASSERT_EQ(steps.size(), 80u);
    EXPECT_EQ(steps.front(), 32768.0); // 15.9 bits still round to 16
    // Around sample 60 the depth is near 10 bits, a scale of 512, which lies strictly between the
    // two ends.
    EXPECT_LT(steps[60], 32768.0);
    EXPECT_GT(steps[60], 128.0);
    // The decimation ramp must not change the stage count on the way; the jump from 0 to 3 shows
    // only after the ramp has ended.
    for (int s : stages)
        EXPECT_EQ(s, 0);
    EXPECT_EQ(crusher.GetQuantiserStep(), 128.0);
    EXPECT_EQ(crusher.GetReducers()[0].GetStageCount(), 3);
}

TEST(BitCrusherEffect, CloneCarriesTheReducers)
{
    std::unique_ptr<CSimpleBitCrusher> crusher = MakeCrusher(48000.0, {8, 3, 4});
    // With decimation 3 the hold is 8 samples, and 77 is not a multiple of 8, so the copy is taken
    // in the middle of a held run. Anti alias is on as well, so the filters also have history to
    // carry over.
    CFilterHarness original(*crusher, 48000.0, 64, 1, false);
    (void)original.ProcessMono(CFilterHarness::Sine(500.0, 48000.0, 77, 0.5));
    // Clone returns an object the caller owns.
    std::unique_ptr<IFilter> copy(crusher->Clone());
    CFilterHarness cloned(*copy, 48000.0, 64, 1, false);
    const std::vector<float> more = CFilterHarness::Sine(700.0, 48000.0, 300, 0.4);
    // Strict equality over 300 further samples: a held value, a run position or filter memory left
    // out of the copy would make the two outputs part.
    EXPECT_EQ(original.ProcessMono(more), cloned.ProcessMono(more));
}

} // namespace
