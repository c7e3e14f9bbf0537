// The pitch bender: the bend between its two shifts, the fade to dry while the bend rests at
// zero, the window of each mode at the 4x rate and its ramps.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/dsp/core/CParamsValues.h"
#include "product/effects/CPitchBender.h"
#include "tests/support/SignalReferences.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;
using Vesk::TestSupport::DominantFrequency;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

struct Params {
    double position = 0.0;
    double lo = 0.0;
    double hi = 0.0;
    double mix = 100.0;
    double lookahead = 30.0;
    double mode = 1.0;

    std::vector<double> Values() const { return {position, lo, hi, mix, lookahead, mode}; }
};

// The peak is searched from a third below to a third above and found within 2 %, a third of a
// semitone (the taps' crossfades put sidebands a few hertz around it).
TEST(PitchBenderTest, BendsLinearlyInSemitonesBetweenLoAndHi)
{
    const struct {
        Params params;
        double expected;
    } cases[] = {
        {{.position = 0.0, .lo = 24.0, .hi = 0.0}, 1760.0}, // two octaves up: ratio 4
        {{.position = 100.0, .lo = -12.0, .hi = 12.0}, 880.0},
        {{.position = 0.0, .lo = -12.0, .hi = 12.0}, 220.0},
        {{.position = 25.0, .lo = -12.0, .hi = 12.0, .mode = 2.0}, 440.0 * std::exp2(-0.5)},
        {{.position = 75.0, .lo = 0.0, .hi = 8.0, .mode = 0.0}, 440.0 * std::exp2(0.5)},
    };
    for (const auto& c : cases) {
        CPitchBender bender(2);
        CFilterHarness harness(bender, kRate, kBlock, 2);
        harness.SetParams(c.params.Values());
        harness.Reset();
        const auto out = harness.Process(CFilterHarness::Sine(440.0, kRate, 28800));
        for (const auto& channel : out)
            EXPECT_NEAR(DominantFrequency(channel, 9600, kRate, 0.8 * c.expected, 1.25 * c.expected), c.expected,
                        0.02 * c.expected)
                << c.params.position << " " << c.params.lo << " " << c.params.hi;
    }
}

// At zero semitones the wet part fades out (the smoother starts fully wet after a set-up) and
// the output becomes the undelayed input; as soon as the bend leaves zero it fades back in.
TEST(PitchBenderTest, RestingAtZeroFadesToTheInput)
{
    const Params resting[] = {{.lo = 0.0, .hi = 0.0}, {.position = 50.0, .lo = -12.0, .hi = 12.0}};
    for (const Params& params : resting) {
        CPitchBender bender(1);
        CFilterHarness harness(bender, kRate, kBlock);
        harness.SetParams(params.Values());
        const std::vector<float> in = CFilterHarness::Sine(440.0, kRate, 19200);
        const std::vector<float> out = harness.ProcessMono(in);
        EXPECT_GT(std::fabs(out[100] - in[100]), 0.01); // still wet
        for (std::size_t n = 14400; n < in.size(); ++n)
            ASSERT_NEAR(out[n], in[n], 1e-4) << n;
        EXPECT_GT(bender.GetEngine().fade, 0.9999);

        Params bent = params;
        bent.hi = bent.lo = 5.0;
        harness.SetParams(bent.Values());
        (void)harness.Process(CFilterHarness::Sine(440.0, kRate, 9600));
        EXPECT_LT(bender.GetEngine().fade, 0.0001);
    }
}

TEST(PitchBenderTest, MixZeroPassesTheInputAndNothingIsReported)
{
    CPitchBender bender(2);
    CFilterHarness harness(bender, kRate, kBlock, 2);
    harness.SetParams(Params{.position = 100.0, .hi = 12.0, .mix = 0.0}.Values());
    const std::vector<float> in = CFilterHarness::Sine(330.0, kRate, 3000);
    const auto out = harness.Process(in);
    EXPECT_EQ(out[0], in);
    EXPECT_EQ(out[1], in);
    EXPECT_EQ(bender.GetLatency(), 0);
    EXPECT_EQ(bender.GetTailSize(), 0);
}

TEST(PitchBenderTest, WindowAtTheOversampledRateAndModeSwitch)
{
    CPitchBender bender(1);
    CFilterHarness harness(bender, 44100.0, kBlock);
    Params params{.position = 100.0, .hi = 3.0, .mode = 1.0};
    harness.SetParams(params.Values());
    const auto& engine = bender.GetEngine();
    EXPECT_EQ(engine.oversampler.GetStagesCount(), 2);
    EXPECT_DOUBLE_EQ(engine.taps.windowLength, 2 * 1323.0 * 4); // 10584
    (void)harness.Process(CFilterHarness::Sine(440.0, 44100.0, 700));
    ASSERT_NE(engine.channels[0].phase, 0.0);

    params.mode = 0.0; // Regular to Fast: the lines go on
    harness.SetParams(params.Values());
    EXPECT_NE(engine.channels[0].phase, 0.0);
    params.mode = 2.0; // to Smooth: window x 3/2 and the lines start again
    harness.SetParams(params.Values());
    EXPECT_DOUBLE_EQ(engine.taps.windowLength, 3 * 1323.0 * 4);
    EXPECT_EQ(engine.channels[0].phase, 0.0);
}

// A ramped block ends exactly on the end values, the window on the end lookahead. Every ramp
// set is taken, a short one stepping its missing values by 0.
TEST(PitchBenderTest, RampsEndOnTheEndValuesAndTakeEverySet)
{
    CPitchBender bender(1);
    CFilterHarness harness(bender, kRate, 480);
    Params start{.position = 0.0, .lo = 0.0, .hi = 12.0, .lookahead = 10.0};
    Params end = start;
    end.position = 100.0;
    end.lookahead = 20.0;
    harness.SetParams(start.Values());
    (void)harness.ProcessRamp(CFilterHarness::Sine(440.0, kRate, 480), start.Values(), end.Values());
    EXPECT_DOUBLE_EQ(bender.GetEngine().values[0].position, 1.0);
    EXPECT_DOUBLE_EQ(bender.GetEngine().taps.windowLength, 2 * 960.0 * 4);

    const double shortSet[] = {0.5, 1.0};
    bender.SetVariationRecord(1, CParamsValues(2, shortSet));
    EXPECT_DOUBLE_EQ(bender.GetEngine().values[1].position, 0.005);
    EXPECT_DOUBLE_EQ(bender.GetEngine().values[1].low, 1.0);
    EXPECT_DOUBLE_EQ(bender.GetEngine().values[1].lookahead, 0.0);
}

} // namespace
