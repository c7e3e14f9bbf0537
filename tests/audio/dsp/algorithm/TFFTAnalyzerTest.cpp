/*
 * Checks the packed real FFT against a direct transform, then the analyzer built around it:
 * levels, frame overlap, smoothing, peak and average curves, thresholds, skipping and reset.
 * Samples go in one at a time; a frame that fills is transformed into the smoothed power spectrum,
 * and UpdateCurves turns that into decibel curves and returns whether there was anything new.
 * Tests therefore feed whole frames before they expect an update.
 */
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "audio/dsp/algorithm/TFFT.h"
#include "audio/dsp/algorithm/TFFTAnalyzer.h"
#include "framework/core/core/TConstrainedSplineInterpolator.h"
#include "framework/core/core/TLookupTable.h"
#include "tests/support/SignalReferences.h"

namespace {

using Vesk::Audio::DSP::Algorithm::TFFT;
using Table = Vesk::Core::TLookupTable<double, Vesk::Core::TConstrainedSplineInterpolator<double, double>>;
using Analyzer = Vesk::Audio::DSP::Algorithm::TFFTAnalyzer<float, double, Table>;

constexpr double kRate = 48000.0;

using Vesk::TestSupport::DirectPackedRealDFT;

TEST(FFTTest, MatchesTheDirectTransformInThePackedLayout)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    TFFT<double> fft;
    // One object goes through all sizes, so SetSize must leave nothing behind from the previous
    // length. The transform works in place, hence the copy of x.
    for (int n : {2, 4, 8, 16, 64, 512}) {
        std::vector<double> x(static_cast<size_t>(n));
        for (double& v : x)
            v = value(random);
        fft.SetSize(n);
        EXPECT_EQ(fft.GetCount(), n);
        std::vector<double> a = x;
        fft.Transform(a.data());
        const std::vector<double> expected = DirectPackedRealDFT(x);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(a[i], expected[i], 1e-9) << "n " << n << " element " << i;
    }
}

// Feeds a sine of the given amplitude on bin `bin` of an n-point frame.
void FeedSine(Analyzer& analyzer, int n, int bin, double amplitude, int samples, int64_t& t)
{
    // The caller's t keeps counting, so a further call would continue the sine without a phase
    // jump. A whole bin number gives whole periods per frame: bin 64 of 1024 repeats every 16
    // samples.
    for (int i = 0; i < samples; ++i, ++t)
        analyzer.AddSample(static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * bin * t / n)));
}

TEST(FFTAnalyzerTest, FullScaleSineOnABinReadsMinusSixDecibels)
{
    Analyzer analyzer;
    analyzer.Configure(1024, 1, kRate, 0.0, 0.0, 22000.0);
    // 469.83 truncates to 469, plus the point at 0 Hz makes 470. The same numbers return in the x
    // axis below, where point 64 lies at about 3009.3 Hz while bin 64 is at 3000 Hz.
    EXPECT_EQ(analyzer.GetPointsCount(), static_cast<int>(1024 * 22000.0 / kRate + 0.5) + 1);
    EXPECT_EQ(analyzer.GetWindowSum(), 1024.0);
    int64_t t = 0;
    // With an overlap of 1 the first transform needs exactly 1024 samples; one fewer would give no
    // spectrum of the sine.
    FeedSine(analyzer, 1024, 64, 1.0, 1024, t);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const Table& instant = analyzer.GetInstantCurve().GetTable();
    // A real sine splits between positive and negative frequency, so amplitude 1 shows as 0.5,
    // which is -6.02 dB.
    EXPECT_NEAR(instant.GetValue(64), -6.02, 0.05);
    // Far from the sine the Hann window leaves nothing above the -120 dB floor.
    EXPECT_EQ(instant.GetValue(300), -120.0);
    // The curve's x axis puts point k slightly above bin k's frequency.
    EXPECT_NEAR(analyzer.GetInstantCurve().Evaluate(64.0 * 470 * kRate / (469.0 * 1023.0)), instant.GetValue(64), 1e-9);
}

// Transforms happen every N/K samples once the first frame has filled: count curve updates.
TEST(FFTAnalyzerTest, OverlapStaggersTheFrames)
{
    struct Case {
        int n, k, samples, updates;
    };
    // The expected count is (samples - n) / (n / k) + 1: for 256 with overlap 4 that is 768 / 64 +
    // 1 = 13.
    for (const Case& c : {Case{256, 1, 1024, 4}, Case{256, 4, 1024, 13}, Case{512, 2, 1024, 3}}) {
        Analyzer analyzer;
        analyzer.Configure(c.n, c.k, kRate, 0.0, 0.0, 22000.0);
        ASSERT_EQ(analyzer.GetOverlap(), c.k);
        // A negative position is a wait before the frame starts filling. For 256 with overlap 4
        // the frames start at 0, -64, -128 and -192, so one completes every 64 samples.
        for (int f = 0; f < c.k; ++f)
            EXPECT_EQ(analyzer.GetFrames()[f].position, -(f * c.n / c.k));
        analyzer.UpdateCurves(); // the configuration itself marks the curves
        int updates = 0;
        // Polling after every sample keeps two transforms from merging into one reported update.
        for (int i = 0; i < c.samples; ++i) {
            analyzer.AddSample(0.5f);
            updates += analyzer.UpdateCurves() ? 1 : 0;
        }
        EXPECT_EQ(updates, c.updates) << c.n << " x " << c.k;
    }
}

TEST(FFTAnalyzerTest, CoefficientsFollowTheTimes)
{
    Analyzer analyzer;
    analyzer.Configure(1024, 4, kRate, 0.0, 0.0, 22000.0);
    // A time of 0 means no smoothing: nothing of the old value is kept.
    EXPECT_EQ(analyzer.GetAttackCoefficient(), 0.0f);
    EXPECT_EQ(analyzer.GetReleaseCoefficient(), 0.0f);
    // Times are in samples. A hop of 256 keeps 10^(-256 / 2400), about 0.78, on attack and about
    // 0.92 on release; 4800 samples are 18.75 hops, which multiply to 1/100.
    analyzer.Configure(1024, 4, kRate, 4800.0, 14400.0, 22000.0);
    // Per hop of 256 samples; the distance falls by 100 over the given time.
    EXPECT_FLOAT_EQ(analyzer.GetAttackCoefficient(), static_cast<float>(std::exp(-std::log(10.0) * 256 / 2400.0)));
    EXPECT_FLOAT_EQ(analyzer.GetReleaseCoefficient(), static_cast<float>(std::exp(-std::log(10.0) * 256 / 7200.0)));
    EXPECT_EQ(analyzer.GetReleaseTime(), 14400.0);
}

TEST(FFTAnalyzerTest, PeakHoldAndDecay)
{
    // Decay is in dB per sample: 0.001 over the 1024 silent samples lowers the peak by 1.024 dB,
    // while 0 holds it for good.
    for (double decay : {0.0, 0.001}) {
        Analyzer analyzer;
        analyzer.Configure(512, 1, kRate, 0.0, 0.0, 22000.0);
        analyzer.SetPeakDecay(decay);
        int64_t t = 0;
        FeedSine(analyzer, 512, 32, 1.0, 512, t);
        ASSERT_TRUE(analyzer.UpdateCurves());
        const double loud = analyzer.GetPeakCurve().GetTable().GetValue(32);
        // Two frames of silence: the instant curve drops to the floor at once (release 0).
        for (int i = 0; i < 1024; ++i)
            analyzer.AddSample(0.0f);
        // Two frames have been transformed since the last call, yet they make one update, so the
        // average below divides by 2 and not by 3.
        ASSERT_TRUE(analyzer.UpdateCurves());
        EXPECT_EQ(analyzer.GetInstantCurve().GetTable().GetValue(32), -120.0);
        const double held = analyzer.GetPeakCurve().GetTable().GetValue(32);
        if (decay == 0.0)
            EXPECT_EQ(held, loud);
        else
            EXPECT_NEAR(held, loud - decay * 1024, 1e-9);
        // The average counts both updates.
        EXPECT_NEAR(analyzer.GetAverageCurve().GetTable().GetValue(32), (loud + -120.0) / 2.0, 1e-9);
    }
}

TEST(FFTAnalyzerTest, RelativeThresholdOneKeepsOnlyTheLoudestPoint)
{
    Analyzer analyzer;
    analyzer.Configure(512, 1, kRate, 0.0, 0.0, 22000.0);
    analyzer.SetRelativeThreshold(1.0, true);
    int64_t t = 0;
    // The second sine is 20 dB weaker, and the Hann window also spreads each sine into its
    // neighbouring bins. Without the threshold several points would rise above the floor.
    for (int i = 0; i < 512; ++i, ++t)
        analyzer.AddSample(static_cast<float>(std::sin(2.0 * std::numbers::pi * 20 * t / 512) +
                                              0.1 * std::sin(2.0 * std::numbers::pi * 100 * t / 512)));
    ASSERT_TRUE(analyzer.UpdateCurves());
    const Table& instant = analyzer.GetInstantCurve().GetTable();
    int above = 0;
    for (int k = 0; k < analyzer.GetPointsCount(); ++k)
        above += instant.GetValue(k) > -120.0 ? 1 : 0;
    EXPECT_EQ(above, 1);
    EXPECT_GT(instant.GetValue(20), -120.0);
}

TEST(FFTAnalyzerTest, PointsBeyondHalfTheRateStayAtTheFloor)
{
    Analyzer analyzer;
    // Bins are 500 Hz apart, so point 32 is half the rate and the last one with a bin. Points 33
    // to 44 exist only because the curve runs to 22000 Hz.
    analyzer.Configure(64, 1, 32000.0, 0.0, 0.0, 22000.0);
    ASSERT_EQ(analyzer.GetPointsCount(), 45); // above 64 / 2 + 1
    for (int i = 0; i < 64; ++i)
        analyzer.AddSample(i % 2 ? 1.0f : -1.0f); // all energy at half the rate
    ASSERT_TRUE(analyzer.UpdateCurves());
    EXPECT_GT(analyzer.GetInstantCurve().GetTable().GetValue(32), -20.0);
    for (int k = 33; k < 45; ++k)
        EXPECT_EQ(analyzer.GetInstantCurve().GetTable().GetValue(k), -120.0);
}

TEST(FFTAnalyzerTest, SkippedSilenceKeepsTheSpectrumFedSilenceReleases)
{
    Analyzer fed;
    fed.Configure(256, 1, kRate, 0.0, 2560.0, 22000.0);
    int64_t t = 0;
    FeedSine(fed, 256, 16, 1.0, 256, t);
    // The copy is taken after one full frame, so both analyzers start from the same spectrum with
    // frame 0 back at position 0.
    Analyzer skipped(fed);
    const float before = fed.GetPowerSpectrum()[16];
    // 785 samples are three whole frames and 17 more, so the position ends at 17 although no
    // transform ran.
    skipped.SkipSamples(256 * 3 + 17);
    EXPECT_EQ(skipped.GetPowerSpectrum()[16], before);
    EXPECT_EQ(skipped.GetFrames()[0].position, 17);
    // One hop of silence keeps 10^(-256 / 1280), about 0.63, of the power, which lies between the
    // two bounds below.
    for (int i = 0; i < 256; ++i)
        fed.AddSample(0.0f);
    EXPECT_LT(fed.GetPowerSpectrum()[16], before * 0.9f);
    EXPECT_GT(fed.GetPowerSpectrum()[16], 0.0f);
}

TEST(FFTAnalyzerTest, ResetRestaggersWithThePhase)
{
    Analyzer analyzer;
    // The phase shifts every frame by a quarter of 256 samples, so the usual starts 0 and -128
    // become -64 and -192.
    analyzer.SetFramePhase(0.25);
    analyzer.Configure(256, 2, kRate, 0.0, 0.0, 22000.0);
    EXPECT_EQ(analyzer.GetFrames()[0].position, -64);
    EXPECT_EQ(analyzer.GetFrames()[1].position, -192);
    // After 300 samples frame 1 stands at 108, so Reset has to move it back and must still apply
    // the phase.
    for (int i = 0; i < 300; ++i)
        analyzer.AddSample(0.25f);
    analyzer.Reset();
    EXPECT_EQ(analyzer.GetFrames()[1].position, -192);
    EXPECT_EQ(analyzer.GetPowerSpectrum()[0], 0.0f);
    EXPECT_EQ(analyzer.GetUpdateCount(), 0);
}

} // namespace
