#include "audio/dsp/filters/CButterworthAllPassFilter.h"
#include "audio/dsp/filters/CButterworthLowPassFilter.h"
#include "product/effects/CBandFilter.h"
#include "product/effects/CResonantHighPassFilter.h"
#include "product/effects/CResonantLowPassFilter.h"
#include "product/effects/CSimpleMultiModeFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;

namespace {

constexpr double kRate = 48000.0;

// Traces every design value of a ramp from start to end over samples and checks that each one
// moves monotonically from its start value to its end value without passing it, and that the
// block ends exactly on the end values.
template <class Filter, int N>
void ExpectRampWithoutOvershoot(const std::string& name, Filter& filter, const std::vector<double>& start,
                                const std::vector<double>& end, int32_t samples)
{
    CFilterHarness harness(filter, kRate, samples);
    harness.SetParams(end);
    std::vector<double> target(filter.GetDesignValues(0), filter.GetDesignValues(0) + N);
    harness.SetParams(start);
    std::vector<double> from(filter.GetDesignValues(0), filter.GetDesignValues(0) + N);
    std::vector<std::vector<double>> trace;
    harness.TraceRamp(filter, start, end, samples,
                      [&] { trace.emplace_back(filter.GetDesignValues(0), filter.GetDesignValues(0) + N); });
    ASSERT_EQ(static_cast<int32_t>(trace.size()), samples) << name;
    for (int k = 0; k < N; ++k) {
        const double lo = std::min(from[k], target[k]);
        const double hi = std::max(from[k], target[k]);
        const double slack = 1e-12 * std::max(1.0, std::fabs(hi));
        double previous = from[k];
        for (const auto& values : trace) {
            EXPECT_GE(values[k], lo - slack) << name << " component " << k;
            EXPECT_LE(values[k], hi + slack) << name << " component " << k;
            if (target[k] >= from[k])
                EXPECT_GE(values[k], previous - slack) << name << " component " << k;
            else
                EXPECT_LE(values[k], previous + slack) << name << " component " << k;
            previous = values[k];
        }
        EXPECT_NEAR(trace.back()[k], target[k], 1e-9 * std::max(1.0, std::fabs(target[k]))) << name << " " << k;
        EXPECT_EQ(filter.GetDesignValues(0)[k], target[k]) << name << " lands on the target " << k;
    }
}

TEST(FilterRampTest, ParameterRampsNeverOvershoot)
{
    CResonantLowPassFilter lp(CBiquadFilter::Create{1});
    ExpectRampWithoutOvershoot<CResonantLowPassFilter, 2>("LP", lp, {200, -3}, {8000, 20}, 480);
    CResonantHighPassFilter hp(CBiquadFilter::Create{1});
    ExpectRampWithoutOvershoot<CResonantHighPassFilter, 2>("HP", hp, {15000, 20}, {40, -3}, 333);
    CBandFilter bp(CBiquadFilter::Create{1});
    ExpectRampWithoutOvershoot<CBandFilter, 2>("BP", bp, {650, 0.01}, {12000, 5}, 64);
    CSimpleMultiModeFilter mm(CBiquadFilter::Create{1});
    ExpectRampWithoutOvershoot<CSimpleMultiModeFilter, 3>("MM", mm, {0, 20000, 100}, {3, 30, 0}, 1000);
    CButterworthLowPassFilter blp(CButterworthFilter::Create{1, 20});
    ExpectRampWithoutOvershoot<CButterworthLowPassFilter, 2>("Butterworth LP", blp, {100, 1}, {9000, 9}, 256);
    CButterworthAllPassFilter bap(CButterworthFilter::Create{1, 100});
    ExpectRampWithoutOvershoot<CButterworthAllPassFilter, 2>("Butterworth AP", bap, {5000, 40}, {300, 3}, 512);
}

// A geometric ramp of the resonance: g multiplies by the same ratio every sample.
TEST(FilterRampTest, ResoBoostRampsGeometrically)
{
    CResonantLowPassFilter lp(CBiquadFilter::Create{1});
    CFilterHarness harness(lp, kRate, 100);
    harness.SetParams({2000, -3});
    std::vector<double> g;
    harness.TraceRamp(lp, {2000, -3}, {2000, 20}, 100, [&] { g.push_back(lp.GetDesignValues(0)[1]); });
    const double ratio = std::pow(10.0, 23.0 / 20.0 / 100.0);
    for (size_t i = 1; i < g.size(); ++i)
        EXPECT_NEAR(g[i] / g[i - 1], ratio, 1e-12);
    EXPECT_EQ(lp.GetDesignValues(0)[1], std::pow(10.0, 1.0));
}

// Slope 2 to 3 over a block: the section stays whole while the first-order stage fades in; 3 to 4
// fades the second section in and the first-order stage out.
TEST(FilterRampTest, ButterworthOrderRampFadesStagesInAndOut)
{
    CButterworthLowPassFilter filter(CButterworthFilter::Create{1, 20});
    CFilterHarness harness(filter, kRate, 64);
    harness.SetParams({1000, 2});
    std::vector<double> firstOrder, lastStage;
    auto observe = [&] {
        firstOrder.push_back(filter.GetProc().GetFirstOrderMix());
        lastStage.push_back(filter.GetProc().GetLastStageMix());
    };
    harness.TraceRamp(filter, {1000, 2}, {1000, 3}, 64, observe);
    for (size_t i = 0; i < firstOrder.size(); ++i) {
        EXPECT_NEAR(firstOrder[i], (i + 1) / 64.0, 1e-9) << i;
        EXPECT_EQ(lastStage[i], 0.0) << i;
    }
    firstOrder.clear();
    lastStage.clear();
    harness.TraceRamp(filter, {1000, 3}, {1000, 4}, 64, observe);
    for (size_t i = 0; i + 1 < firstOrder.size(); ++i) {
        EXPECT_NEAR(lastStage[i], (i + 1) / 64.0, 1e-9) << i;
        EXPECT_NEAR(firstOrder[i], 1.0 - (i + 1) / 64.0, 1e-9) << i;
    }
}

// A ramp through the harness's blocks sounds like the filter it ends on, and the output of a
// block with a ramp of zero steps equals the output without a ramp.
TEST(FilterRampTest, ZeroStepsChangeNothingAndRampsEndOnTheTarget)
{
    const std::vector<float> input = CFilterHarness::Sine(440.0, kRate, 4096);
    CSimpleMultiModeFilter a(CBiquadFilter::Create{1}), b(CBiquadFilter::Create{1});
    CFilterHarness ha(a, kRate, 64), hb(b, kRate, 64);
    ha.SetParams({2, 800, 60});
    hb.SetParams({2, 800, 60});
    EXPECT_EQ(ha.ProcessMono(input), hb.ProcessRamp(input, {2, 800, 60}, {2, 800, 60}));

    (void)ha.ProcessRamp(input, {0, 200, 0}, {1, 5000, 90});
    hb.SetParams({1, 5000, 90});
    EXPECT_EQ(a.GetCoefficients().b0, b.GetCoefficients().b0);
    EXPECT_EQ(a.GetCoefficients().f2, b.GetCoefficients().f2);
    EXPECT_EQ(a.GetOutputGain(), b.GetOutputGain());
}

TEST(FilterRampTest, WithoutSampleRateTheFilterStaysSilent)
{
    CBandFilter filter(CBiquadFilter::Create{1});
    {
        CFilterProperties properties;
        properties.SetCountsFromFilter(filter);
        properties.GetParamsValues().SetAt(0, 1000.0);
        properties.GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
        filter.SetInputProperties(properties);
    }
    EXPECT_EQ(filter.GetCoefficients().b0, 0.0);
    EXPECT_FALSE(filter.UpdateOutputData());
}

// A clone in the middle of a signal continues from the same memories; Reset and silence clear.
TEST(FilterRampTest, ClonesContinueAndSilenceDecaysToZeros)
{
    CResonantHighPassFilter filter(CBiquadFilter::Create{1});
    CFilterHarness harness(filter, kRate, 64);
    harness.SetParams({300, 20});
    (void)harness.ProcessMono(CFilterHarness::Sine(300.0, kRate, 1000));
    std::unique_ptr<IFilter> clone(filter.Clone());
    CFilterHarness cloned(*clone, kRate, 64, 1, false); // copied set-up, no reset
    const std::vector<float> next = CFilterHarness::Sine(300.0, kRate, 512);
    const std::vector<float> original = harness.ProcessMono(next);
    EXPECT_EQ(original, cloned.ProcessMono(next));
    EXPECT_NE(original, CFilterHarness(*clone, kRate, 64).ProcessMono(next)); // a reset one differs

    // The ringing after the signal stops: never a subnormal output, and the memory ends on exact
    // zeros instead of denormals.
    const std::vector<float> tail = harness.ProcessMono(CFilterHarness::Silence(400000));
    for (float v : tail)
        ASSERT_TRUE(v == 0.0f || std::fpclassify(v) == FP_NORMAL);
    EXPECT_EQ(tail.back(), 0.0f);
    EXPECT_EQ(filter.GetState(0).y1, 0.0);
    EXPECT_EQ(filter.GetState(0).y2, 0.0);
}

} // namespace
