// The pitch detector: the decimation chain, the settings each range gives, the choice of the
// period from the running autocorrelation, and notes read from sines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "audio/dsp/algorithm/CDecimationChain.h"
#include "audio/dsp/algorithm/CPitchDetectorSettings.h"
#include "audio/dsp/algorithm/CRunningAutocorrelation.h"

using namespace Vesk::Audio::DSP;

namespace {

struct CDetector {
    CPitchDetectorSettings settings;
    CDecimationChain chain;
    CRunningAutocorrelation correlation;

    CDetector(double rate, int range)
    {
        settings.Setup(rate, &chain, &correlation, 1);
        settings.ConfigureRange(rate, range, &chain, 1);
    }

    // Runs a sine of the frequency (silence when 0) for the given time. Returns the mean of the
    // counting readings over the second half; counted receives how many readings counted there
    // and notes the lowest and highest note read there.
    CPitchDetection Run(double frequency, double rate, double seconds, int& counted, double (*notes)[2] = nullptr)
    {
        CPitchDetection mean;
        counted = 0;
        double lowest = 1e9, highest = -1e9;
        const int samples = static_cast<int>(seconds * rate);
        for (int n = 0; n < samples; ++n) {
            const double x = 0.5 * std::sin(2.0 * std::numbers::pi * frequency * n / rate);
            CPitchDetection detection;
            if (settings.Push(chain, correlation, x, detection) && CPitchDetectorSettings::Counts(detection) &&
                n >= samples / 2) {
                mean.note += detection.note;
                mean.clarity += detection.clarity;
                mean.period += detection.period;
                lowest = std::min(lowest, detection.note);
                highest = std::max(highest, detection.note);
                ++counted;
            }
        }
        if (notes != nullptr) {
            (*notes)[0] = lowest;
            (*notes)[1] = highest;
        }
        if (counted > 0) {
            mean.note /= counted;
            mean.clarity /= counted;
            mean.period /= counted;
        }
        return mean;
    }
};

TEST(PitchDetectorTest, RangesSetStagesRateLagsAndCoefficients)
{
    CDetector guitar(48000.0, 1);
    // The set-up works from 16 kHz (one stage, 24 kHz, L = 1200); the range from 4 x 2 kHz.
    EXPECT_EQ(guitar.settings.GetLength(), 1200);
    EXPECT_EQ(guitar.correlation.GetLength(), 1200);
    EXPECT_EQ(guitar.settings.GetStages(), 2);
    EXPECT_EQ(guitar.chain.GetActiveStages(), 2);
    EXPECT_DOUBLE_EQ(guitar.settings.GetDetectorRate(), 12000.0);
    EXPECT_EQ(guitar.settings.GetFirstLag(), 1);
    EXPECT_EQ(guitar.settings.GetEndLag(), 200);
    EXPECT_DOUBLE_EQ(guitar.settings.GetThreshold(), 0.9);
    EXPECT_DOUBLE_EQ(guitar.settings.GetCoefficients()[199], std::exp(-1.151292546497023 / 200.0));
    // Lags beyond the span keep the set-up's coefficient.
    EXPECT_DOUBLE_EQ(guitar.settings.GetCoefficients()[200], std::exp(-1.151292546497023 / 1200.0));

    CDetector bass(44100.0, 0);
    EXPECT_EQ(bass.settings.GetStages(), 3);
    EXPECT_DOUBLE_EQ(bass.settings.GetDetectorRate(), 5512.5);
    EXPECT_EQ(bass.settings.GetEndLag(), 183);

    // A range index out of the list is limited to the list.
    CDetector wide(48000.0, 9);
    EXPECT_EQ(wide.settings.GetEndLag(), 600);
    // Low rates: no stage, L from the rate itself, the span never beyond L.
    CDetector low(8000.0, 3);
    EXPECT_EQ(low.settings.GetStages(), 0);
    EXPECT_EQ(low.settings.GetEndLag(), 400);
    EXPECT_LE(low.settings.GetEndLag(), low.settings.GetLength());
}

TEST(PitchDetectorTest, DecimationHandsOnEverySecondSamplePerStageAndPassesDC)
{
    CDecimationChain chain;
    chain.Setup(2);
    int passed = 0;
    double last = 0.0;
    for (int n = 0; n < 400; ++n) {
        double x = 1.0;
        if (chain.Push(x)) {
            ++passed;
            last = x;
        }
    }
    EXPECT_EQ(passed, 100);
    EXPECT_NEAR(last, 1.0, 1e-4);

    // Without stages every sample passes unchanged.
    chain.SetActiveStages(0);
    double x = 0.25;
    EXPECT_TRUE(chain.Push(x));
    EXPECT_EQ(x, 0.25);
}

TEST(PitchDetectorTest, SinesReadAsTheirNoteNumbers)
{
    const struct {
        double rate;
        int range;
        double note;
    } cases[] = {{48000, 1, 69}, {48000, 1, 40}, {48000, 1, 55}, {48000, 1, 64}, {48000, 1, 81},
                 {44100, 0, 33}, {44100, 2, 60}, {96000, 3, 45}, {48000, 2, 76}};
    for (const auto& c : cases) {
        CDetector detector(c.rate, c.range);
        const double frequency = 440.0 * std::exp2((c.note - 69.0) / 12.0);
        int counted = 0;
        double notes[2] = {};
        const CPitchDetection reading = detector.Run(frequency, c.rate, 0.5, counted, &notes);
        // Single readings stay close enough to round to the note (a memory shorter than the
        // period would swing them by semitones with the phase of the sine).
        EXPECT_GT(notes[0], c.note - 0.25) << c.note;
        EXPECT_LT(notes[1], c.note + 0.25) << c.note;
        // Every detector sample of the steady half gives a counting reading.
        EXPECT_GT(counted, 0.49 * c.rate / (1 << detector.settings.GetStages()) * 0.5) << c.note;
        EXPECT_NEAR(reading.note, c.note, 0.1) << c.rate << " " << c.range << " " << c.note;
        EXPECT_GT(reading.clarity, 0.8) << c.note;
        EXPECT_NEAR(reading.period, detector.settings.GetDetectorRate() / frequency, 0.05 * reading.period) << c.note;
    }
}

TEST(PitchDetectorTest, SilenceGivesNoCountingReading)
{
    CDetector detector(48000.0, 1);
    int counted = 0;
    (void)detector.Run(0.0, 48000.0, 0.2, counted);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(detector.correlation.GetValues()[0], 0.0);
}

// A correlation of eight lags holding the given values (acf[0] = 1, so norm = acf).
CRunningAutocorrelation WithValues(const std::vector<double>& values)
{
    CRunningAutocorrelation correlation;
    correlation.Setup(static_cast<int32_t>(values.size()));
    correlation.GetValues() = values;
    return correlation;
}

TEST(PitchDetectorTest, FindPeriodChoosesThePeak)
{
    const struct {
        const char* label;
        std::vector<double> acf;
        int end;
        double period;
    } cases[] = {
        // Rising to the last entry with nothing above the threshold: the last lag, the true
        // maximum (not the lag before it).
        {"last entry", {1, 0.5, -0.2, 0.1, 0.3, 0.5, 0.7, 0.8}, 8, 7.0},
        // The first region above the threshold wins over a higher later peak; refined by the
        // parabola through lags 2 .. 4 (lag 2 normalizes to 0).
        {"first region", {1, 0.5, -0.5, 0.95, 0.92, 0.3, 0.99, 0.2}, 8, 3.0 + 0.92 / (2.0 * 0.98)},
        // Symmetric neighbours: exactly the peak's lag.
        {"symmetric", {1, 0.2, -0.1, 0.4, 0.6, 0.4, 0.1, 0.0}, 8, 4.0},
        // The right neighbour lies at the end lag: it counts as 0, whatever it holds.
        {"end lag", {1, 0.2, -0.1, 0.4, 0.6, 0.9, 0.1, 0.0}, 5, 4.0 + (0.0 - 0.4) / (2.0 * (1.2 - 0.4))},
        // No lobe end, no positive value after it, no energy.
        {"lobe to the end", {1, 0.5, 0.4, 0.3, 0.2, 0.1, 0.1, 0.1}, 8, 0.0},
        {"nothing positive", {1, 0.5, -0.4, -0.3, 0.0, -0.1, -0.1, 0.0}, 8, 0.0},
        {"no energy", {0, 0.5, -0.4, 0.3, 0.2, 0.1, 0.1, 0.1}, 8, 0.0},
    };
    for (const auto& c : cases) {
        CRunningAutocorrelation correlation = WithValues(c.acf);
        // A search over the whole span first leaves its normalized values behind the end lag.
        (void)correlation.FindPeriod(1, 8, 0.9);
        EXPECT_NEAR(correlation.FindPeriod(1, c.end, 0.9), c.period, 1e-12) << c.label;
    }
}

TEST(PitchDetectorTest, ClarityInterpolatesTheNormalizedValues)
{
    CRunningAutocorrelation correlation = WithValues({2, 1.0, -0.4, 0.2, 0.6, 1.6, 1.2, 0.8});
    const double period = correlation.FindPeriod(1, 8, 0.9);
    // Peak 0.8 at lag 5 between 0.3 and 0.6: refined to 5 + 0.3 / 1.4.
    EXPECT_NEAR(period, 5.0 + 0.3 / 1.4, 1e-12);
    EXPECT_NEAR(correlation.ClarityAt(period), 0.8 + (0.6 - 0.8) * (0.3 / 1.4), 1e-12);
    EXPECT_NEAR(correlation.ClarityAt(4.5), 0.55, 1e-12);
    EXPECT_EQ(correlation.ClarityAt(8.0), 0.0);
    EXPECT_EQ(correlation.ClarityAt(0.0), 0.0);
}

} // namespace
