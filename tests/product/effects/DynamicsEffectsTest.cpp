// The ducker and the gate: their gain laws, the detector, silence, the tail, the "GR" reading
// and ramps of the threshold.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "product/effects/CSimpleDucker.h"
#include "product/effects/CSimpleGate.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using StripFilterTest::Block;
using StripFilterTest::MakeSetup;
using StripFilterTest::SetParams;
using Vesk::TestSupport::CFilterHarness;

namespace {

// Checks the ducker and the gate against closed formulas for their gain. The helpers build a
// filter in the order it needs, Setup first and parameters second, then push single frames or
// longer signals through it. With zero attack and release one frame shows the bare gain law; with
// real times the tests look at settling, decay, tail length and cloning. The reduction in dB is
// read through the output parameter, which must be refreshed before each reading, and the last
// test does that from a second thread.
constexpr double kRate = 48000.0;

// Amplitude, not power: -20 dB gives 10^(-20/20) = 0.1, the threshold most cases below count with.
double FromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

// Setup has to come before SetParams: parameters given before the sample rate is known are
// ignored, as ParamsBeforeTheSampleRateAreIgnored shows. `params` follows the order Threshold
// (dB), Ratio, Attack (ms), Release (ms).
template <class Filter>
std::unique_ptr<Filter> Make(const std::vector<double>& params, int channels = 2, int inputs = -1, int outputs = -1)
{
    auto filter = std::make_unique<Filter>(typename Filter::Create{channels});
    filter->Setup(MakeSetup(512, inputs, outputs), kRate);
    SetParams(*filter, params);
    return filter;
}

// The refresh comes first because the reading is a stored value; without it the result could
// belong to an earlier block.
double GainReduction(IFilter& filter)
{
    (void)filter.UpdateOutputParams();
    return filter.GetPrivateOutputParamsValues().GetAt(0);
}

// One frame in (one sample per input), the outputs back.
std::vector<float> RunFrame(IFilter& filter, const std::vector<float>& frame, int outputs)
{
    // The block's input count comes from the frame and must match the inputs given to Make, which
    // is how a 2-in, 1-out case is run.
    Block block(static_cast<int>(frame.size()), outputs, 1);
    for (size_t c = 0; c < frame.size(); ++c)
        block.in[c][0] = frame[c];
    filter.Process(block.data);
    std::vector<float> out;
    for (const auto& channel : block.out)
        out.push_back(channel[0]);
    return out;
}

// The largest magnitude of the last `tail` samples.
double PeakOfLast(const std::vector<float>& signal, size_t tail)
{
    // `tail` must not exceed the signal's length: the start index is unsigned and would wrap
    // round.
    double peak = 0.0;
    for (size_t i = signal.size() - tail; i < signal.size(); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(signal[i])));
    return peak;
}

TEST(DynamicsEffects, DescribeThemselves)
{
    struct Case {
        // A raw pointer, so that both effects fit in one table; the loop takes ownership of it.
        IFilter* filter;
        const char* name;
        double thresholdMin;
        double ratioMin, ratioMax, ratioDefault;
        const char* ratioUnit;
    };
    const Case cases[] = {
        {new CSimpleDucker({2}), "Ducker", -60.0, 0.0, 200.0, 0.0, "%"},
        {new CSimpleGate({2}), "Gate", -80.0, 1.0, 30.0, 1.0, ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<IFilter> filter(c.filter);
        SCOPED_TRACE(c.name);
        const auto& product = filter->GetProductInfo();
        EXPECT_STREQ(product.GetName(), c.name);
        EXPECT_STREQ(product.GetVendor(), "Tarnwick Audio");
        EXPECT_STREQ(product.GetVersion(), "1.0");
        EXPECT_EQ(product.GetCode(), 13);
        const auto& params = filter->GetInputParamsInfo();
        ASSERT_EQ(params.GetCount(), 4);
        const char* names[] = {"Threshold", "Ratio", "Attack", "Release"};
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(params.GetAt(i).GetName(), names[i]);
        EXPECT_EQ(params.GetAt(0).GetMin(), c.thresholdMin);
        // Both effects start at -60 dB, although the gate's range reaches down to -80.
        EXPECT_EQ(params.GetAt(0).GetDefault(), -60.0);
        EXPECT_EQ(params.GetAt(1).GetMin(), c.ratioMin);
        EXPECT_EQ(params.GetAt(1).GetMax(), c.ratioMax);
        EXPECT_EQ(params.GetAt(1).GetDefault(), c.ratioDefault);
        EXPECT_STREQ(params.GetAt(1).GetUnit(), c.ratioUnit);
        EXPECT_EQ(params.GetAt(2).GetDefault(), 10.0);
        EXPECT_EQ(params.GetAt(3).GetDefault(), 400.0);
        // Time knobs read 1001^x - 1 ms.
        EXPECT_NEAR(params.GetAt(3).GetPositionMapper()->PositionToValue(0.5), std::sqrt(1001.0) - 1.0, 1e-9);
        ASSERT_EQ(filter->GetPrivateOutputParamsInfo().GetCount(), 1);
        EXPECT_STREQ(filter->GetPrivateOutputParamsInfo().GetAt(0).GetName(), "GR");
        EXPECT_STREQ(filter->GetPrivateOutputParamsInfo().GetAt(0).GetUnit(), "dB");
        EXPECT_EQ(filter->GetPrivateOutputParamsInfo().GetAt(0).GetMin(), -60.0);
        EXPECT_EQ(filter->GetPrivateOutputParamsInfo().GetAt(0).GetMax(), 0.0);
    }
    EXPECT_EQ(StripFilterTest::TextOf(CSimpleGate({1}).GetInputParamsInfo().GetAt(1).GetValueToText()->ValueToText(2.0)),
              "1:2.0");
}

// Attack and release 0 make the envelope the frame's loudest magnitude: the laws alone.
TEST(DynamicsEffects, GainLawTable)
{
    struct Case {
        const char* label;
        bool gate;
        double thresholdDb, ratio;
        float left, right;
        double expectedGain;
    };
    // With envelope E and t = 0.1, the ducker's gain above the threshold is (t / E)^(ratio / 100)
    // and the gate's gain below it is (E / t)^(ratio - 1). For E = 0.4 the ducker gives 0.25 at
    // 100 % and 0.0625 at 200 %; for E = 0.05 the gate gives 0.5 at ratio 2 and 0.25 at ratio 3.
    const double t = FromDb(-20.0);
    const Case cases[] = {
        {"ducker 0 % leaves loud input", false, -20.0, 0.0, 0.8f, 0.0f, 1.0},
        {"ducker below threshold", false, -20.0, 100.0, 0.05f, 0.0f, 1.0},
        {"ducker 100 % holds at threshold", false, -20.0, 100.0, 0.4f, 0.0f, t / 0.4},
        {"ducker 200 % gives t^2 / E", false, -20.0, 200.0, 0.4f, 0.0f, t * t / (0.4 * 0.4)},
        {"ducker keyed by the louder channel", false, -20.0, 100.0, 0.05f, -0.5f, t / 0.5},
        {"gate ratio 1 passes", true, -20.0, 1.0, 0.01f, 0.0f, 1.0},
        {"gate ratio 2 below threshold", true, -20.0, 2.0, 0.05f, 0.0f, 0.05 / t},
        {"gate ratio 3 below threshold", true, -20.0, 3.0, 0.05f, 0.0f, (0.05 / t) * (0.05 / t)},
        {"gate at or above threshold passes", true, -20.0, 4.0, 0.2f, 0.0f, 1.0},
        {"gate at -80 dB", true, -80.0, 10.0, 0.001f, 0.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<IFilter> filter;
        if (c.gate)
            filter = Make<CSimpleGate>({c.thresholdDb, c.ratio, 0.0, 0.0});
        else
            filter = Make<CSimpleDucker>({c.thresholdDb, c.ratio, 0.0, 0.0});
        const std::vector<float> out = RunFrame(*filter, {c.left, c.right}, 2);
        // Both channels get one common gain. In the louder channel case E is 0.5, the gain is 0.2,
        // and the quiet left sample drops from 0.05 to 0.01 although it is itself below the
        // threshold.
        EXPECT_NEAR(out[0], c.left * c.expectedGain, 1e-6);
        EXPECT_NEAR(out[1], c.right * c.expectedGain, 1e-6);
    }
}

TEST(DynamicsEffects, SteadySineSettlesOnTheStaticCurve)
{
    struct Case {
        const char* label;
        bool gate;
        double thresholdDb, ratio, sineDb, outputDb, gainReductionDb;
    };
    // At 100 % the ducker takes off the whole 6 dB excess, so -14 becomes -20. At 1:2 the gate
    // doubles the 10 dB shortfall, so -30 becomes -40.
    const Case cases[] = {
        {"ducker 100 %, 6 dB over", false, -20.0, 100.0, -14.0, -20.0, -6.0},
        {"gate 1:2, 10 dB under", true, -20.0, 2.0, -30.0, -40.0, -10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<IFilter> filter;
        if (c.gate)
            filter = Make<CSimpleGate>({c.thresholdDb, c.ratio, 1.0, 200.0}, 1);
        else
            filter = Make<CSimpleDucker>({c.thresholdDb, c.ratio, 1.0, 200.0}, 1);
        CFilterHarness harness(*filter, kRate, 256, 1, false);
        // 1 kHz: a whole cycle is 48 samples, so the envelope ripples little at 200 ms release.
        const std::vector<float> out = harness.ProcessMono(CFilterHarness::Sine(1000.0, kRate, 48000, FromDb(c.sineDb)));
        // Only the last 100 ms count; the 900 ms before them let the detector settle. The 0.2 dB
        // margin covers the remaining ripple of the envelope.
        EXPECT_NEAR(20.0 * std::log10(PeakOfLast(out, 4800)), c.outputDb, 0.2);
        EXPECT_NEAR(GainReduction(*filter), c.gainReductionDb, 0.2);
    }
}

TEST(DynamicsEffects, SilenceGivesExactZerosAndTheGainRecovers)
{
    // A 1 ms release takes the envelope below 2^-1021, where it becomes 0, in about 15000 samples.
    std::unique_ptr<CSimpleDucker> ducker = Make<CSimpleDucker>({-40.0, 150.0, 10.0, 1.0}, 1);
    // A 0 dB threshold keeps the 0.5 sine below it, so the gate is already reducing before the
    // silence starts.
    std::unique_ptr<CSimpleGate> gate = Make<CSimpleGate>({0.0, 4.0, 10.0, 1.0}, 1);
    // The two pointers keep their concrete types because GetGain is read from them after the loop.
    for (IFilter* filter : {static_cast<IFilter*>(ducker.get()), static_cast<IFilter*>(gate.get())}) {
        SCOPED_TRACE(filter->GetProductInfo().GetName());
        CFilterHarness harness(*filter, kRate, 64, 1, false);
        (void)harness.ProcessMono(CFilterHarness::Sine(440.0, kRate, 4800, 0.5));
        // Proves that the filter was really reducing; otherwise the recovery checked below would
        // show nothing.
        EXPECT_LT(GainReduction(*filter), -1.0);
        // 20000 samples leave a margin over the roughly 15000 that the envelope needs to reach 0.
        const std::vector<float> out = harness.ProcessMono(CFilterHarness::Silence(20000));
        // Comparing bits also rejects -0, which a plain comparison with 0.0f would accept.
        for (float v : out)
            ASSERT_EQ(std::bit_cast<uint32_t>(v), 0u); // +0 exactly, no subnormals
    }
    // The envelope reached exactly 0: the ducker's gain is 1 again, the gate is closed.
    EXPECT_EQ(ducker->GetGain(), 1.0);
    EXPECT_EQ(GainReduction(*ducker), 0.0);
    EXPECT_EQ(gate->GetGain(), 0.0);
    // A gain of 0 has no finite value in dB, so the reading stops at the lower end of its range.
    EXPECT_EQ(GainReduction(*gate), -60.0);
}

TEST(DynamicsEffects, GainReductionStaysWithinItsRange)
{
    // 60 dB over the threshold at 200 %: 120 dB of reduction reads -60.
    std::unique_ptr<IFilter> ducker = Make<CSimpleDucker>({-60.0, 200.0, 0.0, 0.0});
    (void)RunFrame(*ducker, {1.0f, 0.0f}, 2);
    EXPECT_EQ(GainReduction(*ducker), -60.0);
    // Ratio 0 % reads 0 even above the threshold; so does the gate at 1:1 in silence.
    std::unique_ptr<IFilter> flat = Make<CSimpleDucker>({-60.0, 0.0, 0.0, 0.0});
    (void)RunFrame(*flat, {1.0f, 0.0f}, 2);
    EXPECT_EQ(GainReduction(*flat), 0.0);
    // At 1:1 the exponent ratio - 1 is 0, so even an envelope of 0 must leave the gain at 1. The
    // 1:4 gate in the silence test reads -60 instead.
    std::unique_ptr<IFilter> open = Make<CSimpleGate>({-20.0, 1.0, 0.0, 0.0});
    (void)RunFrame(*open, {0.0f, 0.0f}, 2);
    EXPECT_EQ(GainReduction(*open), 0.0);
}

TEST(DynamicsEffects, TailIsFourReleaseTimesAndEndsTheProcessing)
{
    struct Case {
        double releaseMs;
        int tail;
    };
    // 400 ms are 19200 samples, times four 76800; 1 ms gives 4 x 48 = 192. A release of 0.01 ms is
    // 0.48 of a sample and counts as no tail, although four times that would be 1.92.
    for (const Case& c : {Case{400.0, 76800}, Case{0.0, 0}, Case{1.0, 192}, Case{0.01, 0}}) {
        std::unique_ptr<IFilter> gate = Make<CSimpleGate>({-60.0, 1.0, 10.0, c.releaseMs}, 1);
        EXPECT_EQ(gate->GetTailSize(), c.tail) << c.releaseMs;
    }
    std::unique_ptr<IFilter> ducker = Make<CSimpleDucker>({-60.0, 100.0, 10.0, 1.0}, 1); // tail 192
    Block block(1, 1, 64);
    // The new size equals the old one, so the samples are replaced in place and block.data can go
    // on being used.
    block.in[0].assign(64, 0.5f);
    ducker->Process(block.data);
    // The input must be silent from here on, since the tail is counted from the end of the sound.
    std::fill(block.in[0].begin(), block.in[0].end(), 0.0f);
    int processed = 0;
    // Six blocks are offered, twice what the tail needs, so that the skipping is seen as well.
    for (int b = 0; b < 6; ++b)
        processed += ducker->ProcessIfNeeded(block.data) ? 1 : 0;
    EXPECT_EQ(processed, 3); // 3 x 64 = 192 samples of tail, then skipped
}

TEST(DynamicsEffects, ExtraInputsKeyTheGainAndExtraOutputsAreSilent)
{
    std::unique_ptr<IFilter> twoToOne = Make<CSimpleDucker>({-20.0, 100.0, 0.0, 0.0}, 2, 2, 1);
    // The second input has no output of its own but still feeds the detector: E = 0.5 gives a gain
    // of 0.1 / 0.5 = 0.2, and the first input leaves as 0.01.
    const std::vector<float> keyed = RunFrame(*twoToOne, {0.05f, 0.5f}, 1);
    EXPECT_NEAR(keyed[0], 0.05 * FromDb(-20.0) / 0.5, 1e-7);
    std::unique_ptr<IFilter> oneToTwo = Make<CSimpleDucker>({-20.0, 100.0, 0.0, 0.0}, 2, 1, 2);
    const std::vector<float> spread = RunFrame(*oneToTwo, {0.05f}, 2);
    // 0.05 is below the threshold of 0.1, so the gain is exactly 1 and the sample must pass
    // unchanged, hence no tolerance.
    EXPECT_EQ(spread[0], 0.05f);
    EXPECT_EQ(spread[1], 0.0f);
}

TEST(DynamicsEffects, AttackZeroOpensTheGateInTheSampleOfThePeak)
{
    std::unique_ptr<IFilter> gate = Make<CSimpleGate>({-20.0, 30.0, 0.0, 100.0}, 1);
    std::vector<float> in(64, 0.0f);
    // 0.5 lies above the threshold of 0.1 and follows ten samples of silence. Any lag in the
    // detector would leave this sample damped by the steep 1:30 ratio.
    in[10] = 0.5f;
    CFilterHarness harness(*gate, kRate, 64, 1, false);
    const std::vector<float> out = harness.ProcessMono(in);
    EXPECT_EQ(out[10], 0.5f);
    EXPECT_EQ(out[9], 0.0f);
}

TEST(DynamicsEffects, ThresholdRampIsGeometricAndEndsOnTarget)
{
    CSimpleDucker ducker({1});
    ducker.Setup(MakeSetup(512), kRate);
    CFilterHarness harness(ducker, kRate, 512, 1, false);
    std::vector<double> thresholds;
    // The callback runs once per sample of the ramp, so the threshold is seen while it moves; only
    // the threshold differs between the two parameter sets.
    harness.TraceRamp(ducker, {-30.0, 100.0, 10.0, 400.0}, {-20.0, 100.0, 10.0, 400.0}, 100,
                      [&] { thresholds.push_back(ducker.GetThreshold()); });
    ASSERT_EQ(thresholds.size(), 100u);
    // 10 dB over 100 samples is 0.1 dB a sample, a constant factor of 10^0.005, about 1.0116. The
    // first reading is already one step in, at -29.9 dB, and the hundredth is on target.
    const double step = std::pow(10.0, 10.0 / 20.0 / 100.0);
    for (size_t i = 1; i < thresholds.size(); ++i)
        ASSERT_NEAR(thresholds[i] / thresholds[i - 1], step, 1e-12);
    EXPECT_NEAR(thresholds.back(), FromDb(-20.0), 1e-12);
    // The last ramp reading may carry rounding from the repeated steps, but the value after the
    // ramp may not.
    EXPECT_EQ(ducker.GetThreshold(), FromDb(-20.0)); // the end properties, exactly
}

TEST(DynamicsEffects, CloneContinuesWithTheSameEnvelopes)
{
    std::unique_ptr<IFilter> gate = Make<CSimpleGate>({-30.0, 3.0, 5.0, 50.0}, 1);
    CFilterHarness original(*gate, kRate, 64, 1, false);
    (void)original.ProcessMono(CFilterHarness::Sine(300.0, kRate, 2000, 0.3));
    // Cloned while the envelope is still high from the 0.3 sine, so there is state to carry over.
    std::unique_ptr<IFilter> copy(gate->Clone());
    CFilterHarness cloned(*copy, kRate, 64, 1, false);
    // The quieter sine lies below the -30 dB threshold, and 2000 samples are shorter than the 50
    // ms release (2400 samples). The output therefore depends on the decaying envelope, and a
    // clone starting from an empty one would differ.
    const std::vector<float> decay = CFilterHarness::Sine(300.0, kRate, 2000, 0.01);
    EXPECT_EQ(original.ProcessMono(decay), cloned.ProcessMono(decay));
}

TEST(DynamicsEffects, ParamsBeforeTheSampleRateAreIgnored)
{
    CSimpleDucker ducker({1});
    // Setup is left out on purpose here. Had the values been taken, a 1000 ms release would give a
    // tail and 100 % a non-zero exponent.
    SetParams(ducker, {-20.0, 100.0, 0.0, 1000.0});
    EXPECT_EQ(ducker.GetTailSize(), 0);
    EXPECT_EQ(ducker.GetExponent(), 0.0);
}

// The output update reads the gain from another thread while blocks run; every reading is a
// gain some block published, within [-60, 0] dB.
TEST(DynamicsEffects, GainReductionIsReadWhileProcessing)
{
    std::unique_ptr<IFilter> ducker = Make<CSimpleDucker>({-40.0, 200.0, 1.0, 20.0}, 1);
    Block block(1, 1, 64);
    std::atomic<bool> done{false};
    std::atomic<int> outOfRange{0};
    // From here to join() no fatal assertion may leave the test: destroying a thread that is still
    // joinable ends the program.
    std::thread reader([&] {
        while (!done.load()) {
            ducker->UpdateOutputParams();
            const double gr = ducker->GetPrivateOutputParamsValues().GetAt(0);
            // Written as a negated range check so that a NaN is counted too.
            if (!(gr >= -60.0 && gr <= 0.0))
                ++outOfRange;
        }
    });
    for (int b = 0; b < 2000; ++b) {
        // The phase runs on across blocks. Peaks of 0.9 are about 39 dB over the threshold, which
        // at 200 % asks for some 78 dB, so the lower limit is exercised as well.
        for (int i = 0; i < 64; ++i)
            block.in[0][static_cast<size_t>(i)] = static_cast<float>(0.9 * std::sin((b * 64 + i) * 0.01));
        ducker->Process(block.data);
    }
    // The flag must be set before the join, or the reader would loop for ever; the join in turn
    // keeps the ducker alive until the reader has finished with it.
    done = true;
    reader.join();
    EXPECT_EQ(outOfRange.load(), 0);
}

} // namespace
