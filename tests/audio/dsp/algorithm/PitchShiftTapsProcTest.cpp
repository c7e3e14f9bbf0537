#include "audio/dsp/algorithm/PitchShiftTapsProc.h"
#include "audio/dsp/algorithm/OversamplerProc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

using namespace Vesk::Audio::DSP::Algorithm;

namespace {

constexpr double kRate = 48000.0;

// The frequency (Hz, 1 Hz steps) with the largest DFT magnitude between lo and hi.
double DominantFrequency(const std::vector<double>& x, double lo, double hi)
{
    double best = 0.0;
    double bestF = 0.0;
    for (double f = lo; f <= hi; f += 2.0) {
        std::complex<double> sum = 0;
        const double w = 2 * std::numbers::pi * f / kRate;
        for (std::size_t n = 0; n < x.size(); ++n)
            sum += x[n] * std::polar(1.0, -w * static_cast<double>(n));
        if (std::abs(sum) > best) {
            best = std::abs(sum);
            bestF = f;
        }
    }
    return bestF;
}

PitchShiftChannelState MakeState(int size)
{
    PitchShiftChannelState state;
    state.delayLine.SetSize(size);
    state.Reset();
    return state;
}

} // namespace

TEST(PitchShiftTapsProcTest, ConstructedWithHannWindowsAndTwoExtraTaps)
{
    PitchShiftTapsProc taps;
    EXPECT_EQ(taps.extraTaps, 2);
    EXPECT_EQ(taps.mainWindow.GetCount(), 129);
    EXPECT_DOUBLE_EQ(taps.mainWindow.GetScale(), 128.0);
    EXPECT_DOUBLE_EQ(taps.mainWindow.GetValue(64), 1.0);
    EXPECT_DOUBLE_EQ(taps.mainWindow.GetValue(128), 0.0);
    EXPECT_EQ(taps.mainWindow.GetStorage()[129], 0.0);
    EXPECT_NEAR(taps.mainWindow.Lookup(0.25), 0.5, 1e-3);
}

// Each step starts from the previous one's state: the result, the extra taps, the window length
// (rescaled by (k' + 1) / (k + 1) only when k changes) and both windows at a quarter.
TEST(PitchShiftTapsProcTest, SetModeTable)
{
    const struct {
        int mode;
        bool changed;
        int extraTaps;
        double windowLength;
        double mainAtQuarter;
        double extraAtQuarter;
    } steps[] = {
        {PitchShiftTapsProc::kRegular, true, 1, 200.0, 0.5, 0.5}, // from the constructed Smooth: 2/3
        {PitchShiftTapsProc::kFast, false, 1, 200.0, 0.25, 0.75}, // same k: L kept, windows change
        {PitchShiftTapsProc::kRegular, false, 1, 200.0, 0.5, 0.5},
        {PitchShiftTapsProc::kSmooth, true, 2, 300.0, 0.5, 0.5}, // 3/2
        {PitchShiftTapsProc::kFast, true, 1, 200.0, 0.25, 0.75}, // 2/3
        {7, false, 1, 200.0, 0.5, 0.5},                          // out of range: Regular
        {-1, false, 1, 200.0, 0.5, 0.5},
        {PitchShiftTapsProc::kSmooth, true, 2, 300.0, 0.5, 0.5},
        {PitchShiftTapsProc::kSmooth, false, 2, 300.0, 0.5, 0.5},
    };
    PitchShiftTapsProc taps;
    taps.windowLength = 300.0;
    for (const auto& step : steps) {
        const std::string label = "mode " + std::to_string(step.mode);
        EXPECT_EQ(taps.SetMode(step.mode), step.changed) << label;
        EXPECT_EQ(taps.extraTaps, step.extraTaps) << label;
        EXPECT_DOUBLE_EQ(taps.windowLength, step.windowLength) << label;
        EXPECT_NEAR(taps.mainWindow.Lookup(0.25), step.mainAtQuarter, 1e-3) << label;
        EXPECT_NEAR(taps.extraWindow.Lookup(0.25), step.extraAtQuarter, 1e-3) << label;
        // Every window is 0 at both ends and its guard repeats the last point.
        for (const PitchShiftWindow* window : {&taps.mainWindow, &taps.extraWindow}) {
            EXPECT_NEAR(window->GetValue(0), 0.0, 1e-12) << label;
            EXPECT_NEAR(window->GetValue(128), 0.0, 1e-12) << label;
            EXPECT_EQ(window->GetStorage()[129], window->GetValue(128)) << label;
        }
    }
}

TEST(PitchShiftTapsProcTest, IncrementsAreOneMinusTheRatioAndStayFinite)
{
    EXPECT_DOUBLE_EQ(PitchShiftTapsProc::IncrementForSemitones(0.0), 0.0);
    EXPECT_DOUBLE_EQ(PitchShiftTapsProc::IncrementForSemitones(12.0), -1.0);
    EXPECT_DOUBLE_EQ(PitchShiftTapsProc::IncrementForSemitones(-12.0), 0.5);
    EXPECT_DOUBLE_EQ(PitchShiftTapsProc::IncrementForSemitones(24.0), -3.0);
    EXPECT_DOUBLE_EQ(PitchShiftTapsProc::IncrementForSemitones(std::nan("")), 0.0);
    EXPECT_DOUBLE_EQ(PitchShiftTapsProc::IncrementForSemitones(1e300), -15.0);

    // A step far beyond the window still leaves the delay inside it; no window holds it at 0.
    PitchShiftTapsProc taps;
    taps.windowLength = 10.0;
    taps.increment = -1234.5;
    PitchShiftChannelState state = MakeState(64);
    double x = 0.25;
    taps.ProcessSample(state, x);
    EXPECT_GE(state.phase, 0.0);
    EXPECT_LT(state.phase, 10.0);
    taps.windowLength = 0.0;
    taps.ProcessSample(state, x);
    EXPECT_EQ(state.phase, 0.0);
    EXPECT_EQ(x, 0.0);
}

TEST(PitchShiftTapsProcTest, PhaseZeroReadsTheNewestSampleAndWraps)
{
    PitchShiftTapsProc taps;
    taps.windowLength = 100.0;
    PitchShiftChannelState state = MakeState(512);
    double x = 0.8;
    taps.ProcessSample(state, x); // phase 0: main tap = input, window 0 there: silent
    EXPECT_EQ(taps.mainDelay, 1);
    EXPECT_EQ(taps.mainWeight, 1.0);
    taps.increment = -1.0;
    state.phase = 0.5;
    x = 0.0;
    taps.ProcessSample(state, x);
    EXPECT_DOUBLE_EQ(state.phase, 99.5); // below 0: one window length added
}

// +12 semitones doubles a sine's frequency, directly and through one oversampling stage.
TEST(PitchShiftTapsProcTest, OctaveUpDoublesTheFrequency)
{
    for (int stages : {0, 1}) {
        const int factor = 1 << stages;
        PitchShiftTapsProc taps;
        taps.increment = PitchShiftTapsProc::IncrementForSemitones(12.0);
        EXPECT_DOUBLE_EQ(taps.increment, -1.0);
        taps.windowLength = 3.0 * 0.025 * kRate * factor;
        PitchShiftChannelState state = MakeState(static_cast<int>(3 * 0.16 * kRate * factor) + 1);
        OversamplerProc oversampler(1, stages);
        oversampler.SetStages(stages, 3, false);
        std::vector<double> out;
        for (int n = 0; n < 9600; ++n) {
            const double in = std::sin(2 * std::numbers::pi * 441.0 * n / kRate);
            const double y = oversampler.ProcessOversampled(in, 0, stages, [&](double& s) { taps.ProcessSample(state, s); });
            if (n >= 4000)
                out.push_back(y);
        }
        EXPECT_NEAR(DominantFrequency(out, 300.0, 1500.0), 882.0, 2.0) << stages;
    }
}
