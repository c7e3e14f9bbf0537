// The frequency shifter: single-sideband shifts up and down with the image suppressed, with and
// without oversampling, spread channels, ring modulation and the dry mix.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "product/effects/CSimpleFrequencyShifter.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;

namespace {

constexpr int kBlock = 64;

// Mode, Shift, Spread, Mix, Gain.
std::vector<double> Params(double mode, double shift, double spread = 0.0, double mix = 100.0, double gain = 0.0)
{
    // The defaults leave out spread, play only the processed signal and apply no gain, so a test
    // names just what it changes.
    return {mode, shift, spread, mix, gain};
}

// The amplitude of the frequency in the last 0.1 s of the signal (whole cycles of every
// multiple of 10 Hz, so neighbouring tones 100 Hz apart do not leak into each other).
double Amplitude(const std::vector<float>& signal, double frequency, double rate)
{
    // 4800 samples at 48 kHz. Reading the end of the signal leaves the start-up of the filters
    // out; the signal must be at least this long, because start is unsigned.
    const auto count = static_cast<size_t>(0.1 * rate);
    const size_t start = signal.size() - count;
    double re = 0.0;
    double im = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        re += signal[start + i] * std::cos(phase);
        im += signal[start + i] * std::sin(phase);
    }
    // A sine of amplitude A sums to A * count / 2 over whole cycles, which the factor 2 / count
    // undoes. Combining both sums makes the result independent of phase.
    return 2.0 * std::hypot(re, im) / static_cast<double>(count);
}

double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

TEST(FrequencyShifterTest, ShiftMovesASineAndSuppressesTheImage)
{
    // For a 1000 Hz input the peak belongs at 1000 + shift and the image at 1000 - shift, so a
    // negative shift swaps the two. In the last row the image falls on 0 Hz, where Amplitude reads
    // a constant at twice its value.
    const struct {
        double rate;
        double shift;
        double peak;
        double image;
    } cases[] = {{48000, 100, 1100, 900}, {48000, -100, 900, 1100}, {44100, 100, 1100, 900},
                 {96000, 100, 1100, 900}, {96000, -100, 900, 1100}, {48000, 1000, 2000, 0}};
    for (const auto& c : cases) {
        CSimpleFrequencyShifter shifter(1);
        CFilterHarness harness(shifter, c.rate, kBlock);
        harness.SetParams(Params(0, c.shift));
        harness.Reset();
        const std::vector<float> out = harness.ProcessMono(CFilterHarness::Sine(1000.0, c.rate, int(0.5 * c.rate)));
        const double peak = Amplitude(out, c.peak, c.rate);
        EXPECT_NEAR(Db(peak / 0.5), 0.0, 0.5) << c.rate << " " << c.shift;
        // -40 dB is a hundredth of the peak. The next line holds the unshifted input tone to the
        // same bound.
        EXPECT_LT(Db(Amplitude(out, c.image, c.rate) / peak), -40.0) << c.rate << " " << c.shift;
        EXPECT_LT(Db(Amplitude(out, 1000.0, c.rate) / peak), -40.0) << c.rate << " " << c.shift;
    }
    CSimpleFrequencyShifter low(1), high(1);
    CFilterHarness lowHarness(low, 48000.0, kBlock), highHarness(high, 96000.0, kBlock);
    // No audio is needed here: the factor is already settled once the harness has been built with
    // its rate.
    EXPECT_EQ(low.GetRateFactor(), 0.5);
    EXPECT_EQ(high.GetRateFactor(), 1.0);
}

TEST(FrequencyShifterTest, SpreadMovesTheFirstChannelUpAndTheLastDown)
{
    CSimpleFrequencyShifter shifter(2);
    CFilterHarness harness(shifter, 48000.0, kBlock, 2);
    // A spread of 100 turns the shift of 100 Hz into +100 Hz for the first channel and -100 Hz for
    // the last.
    harness.SetParams(Params(0, 100, 100));
    harness.Reset();
    const auto out = harness.Process(CFilterHarness::Sine(1000.0, 48000.0, 24000));
    EXPECT_NEAR(Amplitude(out[0], 1100.0, 48000.0), 0.5, 0.03);
    EXPECT_NEAR(Amplitude(out[1], 900.0, 48000.0), 0.5, 0.03);
    EXPECT_LT(Amplitude(out[0], 900.0, 48000.0), 0.005);
    EXPECT_LT(Amplitude(out[1], 1100.0, 48000.0), 0.005);
}

TEST(FrequencyShifterTest, RingModeMakesBothSidebandsAndMixZeroPassesTheInput)
{
    CSimpleFrequencyShifter ring(1);
    CFilterHarness harness(ring, 48000.0, kBlock);
    harness.SetParams(Params(1, 100));
    harness.Reset();
    const std::vector<float> out = harness.ProcessMono(CFilterHarness::Sine(1000.0, 48000.0, 24000));
    // 2 x 0.5 cos(a) cos(b): two tones of 0.5 at the sum and the difference.
    EXPECT_NEAR(Amplitude(out, 1100.0, 48000.0), 0.5, 0.02);
    // In this mode the lower tone is wanted at full strength, where mode 0 has to suppress it.
    EXPECT_NEAR(Amplitude(out, 900.0, 48000.0), 0.5, 0.02);

    CSimpleFrequencyShifter dry(1);
    CFilterHarness dryHarness(dry, 48000.0, kBlock);
    // With the mix at 0 the 300 Hz shift must not be heard, yet the gain of 6 dB still applies, a
    // factor of about 1.995.
    dryHarness.SetParams(Params(0, 300, 0, 0, 6));
    const std::vector<float> in = CFilterHarness::Sine(1000.0, 48000.0, 4800);
    const std::vector<float> passed = dryHarness.ProcessMono(in);
    const double gain = std::pow(10.0, 6.0 / 20.0);
    // Compares sample by sample from the very first one, so the dry path may not add any delay.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(passed[i], in[i] * gain, 1e-6);
}

} // namespace
