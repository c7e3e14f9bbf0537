// The reverb: line counts and lengths per density, the decay over "Length", the endless
// setting, the dry path, and cuts held below Nyquist.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "product/effects/CSimpleFDNReverb.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

// Density, Pre-Delay, Length, Reflectivity, Lo-Cut, Hi-Cut, Dry, Wet, Spillover.
std::vector<double> Params(double density, double length, double reflectivity = 0.0, double dry = 100.0, double wet = 100.0,
                           double loCut = 10.0, double hiCut = 22000.0, double preDelay = 0.0)
{
    // The pre-delay comes second in the effect's own order but last in the signature, so that
    // calls can leave it out; Spillover is fixed at 0.
    return {density, preDelay, length, reflectivity, loCut, hiCut, dry, wet, 0.0};
}

// The energy of a stretch of the signal in dB.
double EnergyDb(const std::vector<float>& signal, double fromSeconds, double toSeconds, double rate)
{
    // The tiny start value keeps the logarithm finite: a silent stretch gives -300 dB instead of
    // minus infinity.
    double sum = 1e-30;
    // Nothing checks the end against the signal's size, so callers must pass a signal of at least
    // toSeconds * rate samples.
    for (auto i = static_cast<size_t>(fromSeconds * rate); i < static_cast<size_t>(toSeconds * rate); ++i)
        sum += static_cast<double>(signal[i]) * signal[i];
    return 10.0 * std::log10(sum);
}

TEST(ReverbTest, DensitySetsTheLinesAndTheirLengths)
{
    const struct {
        double density;
        int lines;
    } cases[] = {{0, 4}, {1, 8}, {2, 16}, {3, 32}};
    for (const auto& c : cases) {
        // 61 is the endless setting, included to show that the length changes neither the line
        // count nor the first line's delay.
        for (double length : {0.5, 1.0, 61.0}) {
            CSimpleFDNReverb reverb(2);
            CFilterHarness harness(reverb, kRate, kBlock, 2);
            harness.SetParams(Params(c.density, length));
            ASSERT_EQ(reverb.GetLinesCount(), c.lines);
            EXPECT_DOUBLE_EQ(reverb.GetLineDelay(0), 0.015 * kRate);
            const double longest = reverb.GetLineDelay(c.lines - 1);
            EXPECT_LE(longest, 0.2 * kRate + 1e-9);
            // The lower bound grows with the count: 0.016 s (768 samples) for 4 lines, 0.023 s
            // (1104 samples) for 32. The 1e-9 absorbs rounding.
            EXPECT_GE(longest, (0.015 + 0.00025 * c.lines) * kRate - 1e-9);
            // Modulated reads of the longest line stay within its ring.
            EXPECT_GE(reverb.GetLineRingSize(), 1.1 * longest + 2.0);
        }
    }
}

TEST(ReverbTest, FullReflectivityDecaysBySixtyDbOverLength)
{
    for (double length : {0.5, 1.0}) {
        CSimpleFDNReverb reverb(1);
        CFilterHarness harness(reverb, kRate, kBlock);
        harness.SetParams(Params(2, length, 100, 0));
        // The dry level is 0, so the output is the tail alone. The extra 0.6 s lets the later
        // window, which ends at length + 0.5 s, fit in the signal.
        const std::vector<float> out = harness.ProcessMono(CFilterHarness::Impulse(int((length + 0.6) * kRate)));
        const double early = EnergyDb(out, 0.3, 0.5, kRate);
        // Both windows last 0.2 s and start exactly one length apart, so their difference is the
        // decay over that length: 0.3 to 0.5 s against 0.8 to 1.0 s for a length of 0.5.
        const double late = EnergyDb(out, 0.3 + length, 0.5 + length, kRate);
        EXPECT_NEAR(late - early, -60.0, 3.0) << length;
    }
}

TEST(ReverbTest, EndlessSettingKeepsALoopGainBelowOne)
{
    CSimpleFDNReverb reverb(2);
    CFilterHarness harness(reverb, kRate, kBlock, 2);
    harness.SetParams(Params(1, 61, 100));
    // A tail of -1 stands for endless. Density 1 gives 8 lines, hence the root of 8 that turns a
    // line's gain into the loop gain below.
    EXPECT_EQ(reverb.GetTailSize(), -1);
    for (int i = 0; i < reverb.GetLinesCount(); ++i)
        EXPECT_DOUBLE_EQ(reverb.GetLineGain(i) * std::sqrt(8.0), CSimpleFDNReverb::kEndlessLoopGain);

    // Just above 60 s: an endless reported tail but a finite decay.
    harness.SetParams(Params(1, 60.005, 100));
    EXPECT_EQ(reverb.GetTailSize(), -1);
    EXPECT_LT(reverb.GetLineGain(0) * std::sqrt(8.0), CSimpleFDNReverb::kEndlessLoopGain);

    harness.SetParams(Params(1, 2.0, 100, 100, 100, 10, 22000, 100));
    // Three lengths plus the pre-delay of 100 ms: 288000 + 4800 = 292800 samples.
    EXPECT_EQ(reverb.GetTailSize(), int(3 * 2.0 * kRate + 0.1 * kRate));
}

TEST(ReverbTest, WetZeroPassesTheInputAndCutsStayStableAboveNyquist)
{
    CSimpleFDNReverb dry(2);
    CFilterHarness harness(dry, kRate, kBlock, 2);
    harness.SetParams(Params(2, 3, 50, 100, 0));
    const std::vector<float> in = CFilterHarness::Sine(440.0, kRate, 9600);
    const auto out = harness.Process(in);
    // Exact equality: with the wet level at 0 even a rounding difference in the dry path fails.
    EXPECT_EQ(out[0], in);
    EXPECT_EQ(out[1], in);

    // 22 kHz and 1 kHz cuts at 32 kHz (the high cut lies beyond Nyquist).
    CSimpleFDNReverb cut(1);
    CFilterHarness cutHarness(cut, 32000.0, kBlock);
    cutHarness.SetParams(Params(3, 1.0, 100, 0, 100, 1000, 20000));
    const std::vector<float> tail = cutHarness.ProcessMono(CFilterHarness::Impulse(64000));
    for (float v : tail)
        ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 2.0f);
    // The bound of 2 alone would let a steady ringing pass, so the last half second must also lie
    // 40 dB below the first.
    EXPECT_LT(EnergyDb(tail, 1.5, 2.0, 32000.0), EnergyDb(tail, 0.0, 0.5, 32000.0) - 40.0);
}

} // namespace
