/*
 * Checks the resonant, band, multi-mode and Butterworth filters against closed-form magnitude
 * responses. Cases() pairs a filter maker and its parameters with an Analytic function in dB, and
 * the main test compares that function with the published curves and with the measured gain of
 * sines, at several rates and probe frequencies. Each pairing of case and rate gets a new filter
 * and harness, so no state carries over. The other tests pin exact levels at edge frequencies and
 * mode borders, and check that cutoffs above the design limit still decay.
 */
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/CButterworthAllPassFilter.h"
#include "audio/dsp/filters/CButterworthLowPassFilter.h"
#include "product/effects/CBandFilter.h"
#include "product/effects/CResonantHighPassFilter.h"
#include "product/effects/CResonantLowPassFilter.h"
#include "product/effects/CSimpleMultiModeFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;

namespace {

// The analytic responses: every section is the bilinear transform of its analog prototype with
// the frequency warped at the design frequency, so at a frequency f the prototype is read at
// W = tan(pi f / rate) / tan(pi fc / rate), with fc held at the design limit.
double Warped(double f, double fc, double rate, double limit)
{
    // Example: 22000 Hz at 44.1 kHz with a limit of 0.49 is held at 21609 Hz, while at 48 kHz the
    // bound is 23520 Hz and the cutoff stays as asked.
    const double designed = std::min(fc, limit * rate);
    // The result is 1 at the design frequency. The tangent runs off to infinity at half the rate,
    // so f has to stay below that.
    return std::tan(std::numbers::pi * f / rate) / std::tan(std::numbers::pi * designed / rate);
}

// Takes the squared magnitude of the numerator, hence 10 and not 20 in front of the logarithm.
double SecondOrderDb(double numerator2, double w, double q)
{
    // The squared magnitude of s^2 + s/q + 1 at s = jw. At w = 1 only 1/q^2 is left, so a low pass
    // has a gain of exactly q at its cutoff: q = 10 gives 20 dB.
    const double d = (1.0 - w * w) * (1.0 - w * w) + (w / q) * (w / q);
    return 10.0 * std::log10(numerator2 / d);
}

using Analytic = std::function<double(double f, double rate)>; // dB

Analytic LowPass(double fc, double q, double gainDb = 0.0)
{
    // The lambda copies fc, q and the gain, so it stays valid after this function returns. gainDb
    // shifts the whole curve and carries the multi-mode filter's output gain.
    return [=](double f, double rate) { return SecondOrderDb(1.0, Warped(f, fc, rate, 0.49), q) + gainDb; };
}
Analytic HighPass(double fc, double q, double gainDb = 0.0)
{
    return [=](double f, double rate) {
        const double w = Warped(f, fc, rate, 0.49);
        // The numerator is s^2, so its squared magnitude is w to the fourth.
        return SecondOrderDb(w * w * w * w, w, q) + gainDb;
    };
}
Analytic BandPass(double fc, double q, double gainDb = 0.0)
{
    return [=](double f, double rate) {
        const double w = Warped(f, fc, rate, 0.49);
        // The numerator s/q equals the denominator at w = 1, so the peak is 0 dB for any q and q
        // sets only the width.
        return SecondOrderDb((w / q) * (w / q), w, q) + gainDb;
    };
}
Analytic Notch(double fc, double q)
{
    return [=](double f, double rate) {
        const double w = Warped(f, fc, rate, 0.49);
        // The numerator vanishes at w = 1, where the logarithm gives minus infinity. The one notch
        // case sits at 1500 Hz, which is not among the probes.
        return SecondOrderDb((1 - w * w) * (1 - w * w), w, q);
    };
}
Analytic Butterworth(double fc, int order)
{
    return [=](double f, double rate) {
        // The Butterworth designs are held at 0.499 of the rate, closer to half the rate than the
        // 0.49 of the other sections.
        const double w = Warped(f, fc, rate, 0.499);
        // Gives -3.01 dB at the cutoff for every order; the order only steepens the fall beyond
        // it.
        return -10.0 * std::log10(1.0 + std::pow(w, 2.0 * order));
    };
}
Analytic AllPass()
{
    // An all-pass changes phase only, so the expected level is 0 dB at every frequency and rate.
    return [](double, double) { return 0.0; };
}

// The multi-mode filter's resonance laws.
double MultiModeQ(double r)
{
    // Takes the resonance as 0 to 1, not in percent: 0 gives 0.708 and 1 gives 10.
    return std::pow(10.0, 1.15 * r - 0.15);
}
double MultiModeGainDb(double r)
{
    // The level drops as the resonance rises, by the square root of q: almost 0 dB at r = 0 and
    // -11.5 dB at r = 1, where q is 10.
    return -10.0 * std::log10(std::numbers::sqrt2 * MultiModeQ(r));
}

struct ResponseCase {
    std::string name;
    std::function<IFilter*()> make;
    std::vector<double> params;
    Analytic expected;
    int32_t gainCurve; // the published linear gain curve; the dB curve follows it
};

std::vector<ResponseCase> Cases()
{
    const auto lp = [] { return new CResonantLowPassFilter(CBiquadFilter::Create{1}); };
    const auto hp = [] { return new CResonantHighPassFilter(CBiquadFilter::Create{1}); };
    const auto bp = [] { return new CBandFilter(CBiquadFilter::Create{1}); };
    const auto mm = [] { return new CSimpleMultiModeFilter(CBiquadFilter::Create{1}); };
    const auto blp = [] { return new CButterworthLowPassFilter(CButterworthFilter::Create{1, 20}); };
    const auto bap = [] { return new CButterworthAllPassFilter(CButterworthFilter::Create{1, 100}); };
    // The resonant filters take their second parameter in dB and q is that gain as a factor, so -3
    // dB becomes 0.708, the q of both default cases.
    const double g3 = std::pow(10.0, -3.0 / 20.0);
    // For the band pass, q is the reciprocal of the second parameter: 0.1 gives 10 and 2 gives
    // 0.5. The notch at half resonance comes out at a q of about 0.41.
    return {
        {"LP defaults", lp, {2000, -3}, LowPass(2000, g3), 0},
        {"LP +20 dB", lp, {300, 20}, LowPass(300, 10.0), 0},
        {"LP 22 kHz", lp, {22000, 6}, LowPass(22000, std::pow(10.0, 0.3)), 0},
        {"HP defaults", hp, {500, -3}, HighPass(500, g3), 0},
        {"HP +12 dB", hp, {3000, 12}, HighPass(3000, std::pow(10.0, 0.6)), 0},
        {"BP 650 Hz, 1 oct", bp, {650, 1}, BandPass(650, 1.0), 0},
        {"BP 5 kHz, 0.1 oct", bp, {5000, 0.1}, BandPass(5000, 10.0), 0},
        {"BP 22 kHz", bp, {22000, 2}, BandPass(22000, 0.5), 0},
        {"MM LP r 0", mm, {0, 1000, 0}, LowPass(1000, MultiModeQ(0), MultiModeGainDb(0)), 0},
        {"MM LP r 100", mm, {0, 400, 100}, LowPass(400, 10.0, MultiModeGainDb(1)), 0},
        {"MM HP r 50", mm, {1, 2500, 50}, HighPass(2500, MultiModeQ(0.5), MultiModeGainDb(0.5)), 0},
        {"MM BP r 0", mm, {2, 1000, 0}, BandPass(1000, 0.25), 0},
        {"MM BP r 100", mm, {2, 3000, 100}, BandPass(3000, 1.0 / 0.08, 10.0), 0},
        {"MM notch r 50", mm, {3, 1500, 50}, Notch(1500, 1.0 / (2 * (4 - 3.92 * std::sqrt(0.5)))), 0},
        {"Butterworth LP 12 dB/oct", blp, {1000, 2}, Butterworth(1000, 2), 0},
        {"Butterworth LP 30 dB/oct", blp, {3000, 5}, Butterworth(3000, 5), 0},
        {"Butterworth AP 4", bap, {1000, 4}, AllPass(), 0},
        {"Butterworth AP 7", bap, {200, 7}, AllPass(), 0},
    };
}

struct RateCase {
    double rate;
    int32_t blockSize;
};
// The 37-sample block divides the signal at uneven places, so a result that depended on block
// borders would show up.
constexpr RateCase kRates[] = {{44100.0, 128}, {48000.0, 64}, {96000.0, 37}};
constexpr double kProbes[] = {40.0, 180.0, 650.0, 1000.0, 2200.0, 5000.0, 11000.0, 19000.0, 30000.0};

// Processed sines and the published curves both match the analytic response within 0.1 dB
// wherever it is above -40 dB (below that, float input alone limits the measurement).
TEST(FilterResponseTest, ProcessedSinesAndPublishedCurvesMatchTheAnalyticResponse)
{
    for (const ResponseCase& c : Cases()) {
        for (const RateCase& r : kRates) {
            std::unique_ptr<IFilter> filter(c.make());
            CFilterHarness harness(*filter, r.rate, r.blockSize);
            harness.SetParams(c.params);
            for (double f : kProbes) {
                // Skips probes too near half the rate: 30000 Hz is above the bound at 44.1 kHz
                // (19845 Hz) and 48 kHz (21600 Hz), and is used at 96 kHz only.
                if (f > 0.45 * r.rate)
                    continue;
                const double expected = c.expected(f, r.rate);
                const std::string where = c.name + " at " + std::to_string(f) + " Hz, rate " + std::to_string(r.rate);
                EXPECT_NEAR(20.0 * std::log10(harness.CurveValue(c.gainCurve, f)), expected, 0.1) << where;
                EXPECT_NEAR(harness.CurveValue(c.gainCurve + 1, f), expected, 0.1) << where;
                // Limits the sine measurement only; the two published curves above are compared at
                // every level.
                if (expected > -40.0) {
                    EXPECT_NEAR(harness.MeasureGainDb(f), expected, 0.1) << where;
                }
            }
        }
    }
}

// Edge values of the resonant designs.
TEST(FilterResponseTest, ResonantDesignsHoldTheirLevels)
{
    CResonantLowPassFilter lp(CBiquadFilter::Create{1});
    CFilterHarness low(lp, 48000.0, 64);
    low.SetParams({2000, -3});
    EXPECT_NEAR(low.CurveValue(1, 2000), -3.0, 1e-9);
    EXPECT_NEAR(low.CurveValue(0, 1), 1.0, 1e-6);
    EXPECT_LT(low.CurveValue(0, 24000), 1e-6); // the zero at half the rate
    low.SetParams({2000, 20});
    // The same filter is given new parameters, so this also shows that the curve follows a
    // redesign.
    EXPECT_NEAR(low.CurveValue(1, 2000), 20.0, 1e-9);

    CResonantHighPassFilter hp(CBiquadFilter::Create{1});
    CFilterHarness high(hp, 48000.0, 64);
    high.SetParams({500, -3});
    // 24000 Hz is half the rate, where the high pass is fully open; at 0 Hz it has its zero.
    EXPECT_NEAR(high.CurveValue(0, 24000), 1.0, 1e-9);
    EXPECT_LT(high.CurveValue(0, 0.0), 1e-9);

    CBandFilter bp(CBiquadFilter::Create{1});
    CFilterHarness band(bp, 48000.0, 64);
    band.SetParams({650, 1});
    EXPECT_NEAR(band.CurveValue(0, 650), 1.0, 1e-9);
    EXPECT_LT(band.CurveValue(0, 0.0), 1e-9);
    EXPECT_LT(band.CurveValue(0, 24000), 1e-6);

    CSimpleMultiModeFilter mm(CBiquadFilter::Create{1});
    CFilterHarness multi(mm, 48000.0, 64);
    // Expected output gains for mode and resonance in percent. Types 0.49 and 0.5 lie on either
    // side of the border between low pass and high pass. Low pass at 100 has q = 10, so 1 /
    // sqrt(1.4142 * 10) = 0.2659.
    const struct {
        double type, resonance, gain;
    } gains[] = {{0, 0, 1.0 / std::sqrt(std::numbers::sqrt2 * std::pow(10.0, -0.15))},
                 {0, 100, 0.2659},
                 {0.49, 100, 0.2659},
                 {0.5, 50, 1.0 / std::sqrt(std::numbers::sqrt2 * std::pow(10.0, 0.425))},
                 {2, 0, 1.0},
                 {2, 100, std::sqrt(10.0)},
                 {2.5, 30, 1.0},
                 {3, 80, 1.0}};
    for (const auto& g : gains) {
        multi.SetParams({g.type, 1000, g.resonance});
        EXPECT_NEAR(mm.GetOutputGain(), g.gain, 1e-4) << g.type << " " << g.resonance;
    }
    // ModeOf rounds to the nearest mode, with halves going up, and holds values outside the range
    // at the first or last mode: -7 is the low pass and 9 the notch.
    EXPECT_EQ(CSimpleMultiModeFilter::ModeOf(0.49), CSimpleMultiModeFilter::kLowPass);
    EXPECT_EQ(CSimpleMultiModeFilter::ModeOf(0.5), CSimpleMultiModeFilter::kHighPass);
    EXPECT_EQ(CSimpleMultiModeFilter::ModeOf(2.5), CSimpleMultiModeFilter::kNotch);
    EXPECT_EQ(CSimpleMultiModeFilter::ModeOf(-7), CSimpleMultiModeFilter::kLowPass);
    EXPECT_EQ(CSimpleMultiModeFilter::ModeOf(9), CSimpleMultiModeFilter::kNotch);
    // The notch has no gain at its frequency; its curve is not flat.
    multi.SetParams({3, 1000, 50});
    EXPECT_LT(multi.CurveValue(0, 1000), 1e-9);
    EXPECT_NEAR(multi.CurveValue(0, 20), 1.0, 1e-2);
}

// 22 kHz at 44.1 kHz (and above half the rate at 32 kHz) is designed at 0.49 of the rate and stays
// stable: an impulse, then silence, decays.
TEST(FilterResponseTest, CutoffsBeyondTheLimitStayStable)
{
    const std::function<IFilter*()> makers[] = {
        [] { return new CResonantLowPassFilter(CBiquadFilter::Create{1}); },
        [] { return new CResonantHighPassFilter(CBiquadFilter::Create{1}); },
        [] { return new CBandFilter(CBiquadFilter::Create{1}); },
        [] { return new CSimpleMultiModeFilter(CBiquadFilter::Create{1}); },
    };
    for (const auto& make : makers) {
        for (double rate : {44100.0, 32000.0, 22050.0}) {
            std::unique_ptr<IFilter> filter(make());
            CFilterHarness harness(*filter, rate, 64);
            // The multi-mode filter is recognised by its three parameters and run in mode 2, the
            // band pass, at full resonance. The others take the cutoff first.
            harness.SetParams(filter->GetInputParamsInfo().GetCount() == 3 ? std::vector<double>{2, 22000, 100}
                                                                           : std::vector<double>{22000, 20});
            // The signal is one second long at each rate, so even the shortest output (22050
            // samples) has the 1000 samples that the tail check reads from its end.
            const std::vector<float> out = harness.ProcessMono(CFilterHarness::Impulse(static_cast<int32_t>(rate)));
            double tail = 0.0;
            for (size_t i = out.size() - 1000; i < out.size(); ++i)
                tail = std::max(tail, std::fabs(static_cast<double>(out[i])));
            // A filter with poles outside the unit circle would grow over that second instead of
            // fading below this bound.
            EXPECT_LT(tail, 1e-6) << filter->GetProductInfo().GetName() << " at " << rate;
        }
    }
}

} // namespace
