// The pitch shifter: transposition per channel with the spread, the window, tail and latency
// numbers of each mode, the compensated dry path, the mode and antialias switches and its
// sample-accurate ramps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/CParamsValues.h"
#include "product/effects/CSimplePitchShifter.h"
#include "tests/audio/dsp/filters/FilterTestBlock.h"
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
    double shift = 0.0;
    double lookahead = 25.0;
    double spread = 0.0;
    double mix = 100.0;
    double compensate = 0.0;
    double antialias = 1.0;
    double mode = 0.0;
    double gain = 0.0;

    std::vector<double> Values() const { return {shift, lookahead, spread, mix, compensate, antialias, mode, gain}; }
};

// The taps' crossfades put sidebands a few hertz around the shifted tone, so its peak is found
// within 2 % (a semitone is 6 %).
constexpr double kTolerance = 0.02;

double Semitones(double frequency, double semitones)
{
    return frequency * std::exp2(semitones / 12.0);
}

TEST(PitchShifterTest, TransposesEachChannelWithTheSpread)
{
    const struct {
        int channels;
        Params params;
        std::vector<double> expected; // per channel
    } cases[] = {
        {1, {.shift = 7.0}, {Semitones(440.0, 7.0)}},                  // about 659 Hz
        {1, {.shift = 7.0, .spread = 100.0}, {Semitones(440.0, 7.0)}}, // one channel: no spread
        {2, {.shift = 7.0, .spread = 100.0}, {Semitones(440.0, 7.0), Semitones(440.0, -7.0)}},
        {2, {.shift = 7.0, .spread = 50.0}, {Semitones(440.0, 7.0), 440.0}},
        {2, {.shift = -12.0, .antialias = 0.0, .mode = 2.0}, {220.0, 220.0}},
        {1, {.shift = 5.0, .lookahead = 60.0, .mode = 1.0}, {Semitones(440.0, 5.0)}},
    };
    for (const auto& c : cases) {
        CSimplePitchShifter shifter(c.channels);
        CFilterHarness harness(shifter, kRate, kBlock, c.channels);
        harness.SetParams(c.params.Values());
        harness.Reset();
        const auto out = harness.Process(CFilterHarness::Sine(440.0, kRate, 28800));
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR(DominantFrequency(out[ch], 9600, kRate, 200.0, 700.0), c.expected[ch], kTolerance * c.expected[ch])
                << "channels " << c.channels << " shift " << c.params.shift << " spread " << c.params.spread << " channel " << ch;
    }
}

TEST(PitchShifterTest, WindowTailAndLatencyFollowLookaheadModeAndFactor)
{
    const struct {
        double mode;
        double antialias;
        double compensate;
        double window; // first voice, at the processing rate
        int tail;
        int latency;
    } cases[] = {
        {0, 0, 1, 2400, 2400, 1200}, {1, 0, 1, 2400, 2400, 1200}, {2, 0, 1, 3600, 3600, 1200},
        {0, 1, 1, 4800, 2400, 1200}, {2, 1, 1, 7200, 3600, 1200}, {1, 1, 0, 4800, 2400, 0},
    };
    for (const auto& c : cases) {
        CSimplePitchShifter shifter(2);
        CFilterHarness harness(shifter, kRate, kBlock, 2);
        harness.SetParams(Params{.shift = 3.0, .compensate = c.compensate, .antialias = c.antialias, .mode = c.mode}.Values());
        const std::string label = "mode " + std::to_string(c.mode) + " antialias " + std::to_string(c.antialias);
        for (const auto& voice : shifter.GetEngine().channels)
            EXPECT_DOUBLE_EQ(voice.taps.windowLength, c.window) << label;
        EXPECT_EQ(shifter.GetEngine().stages, static_cast<int>(c.antialias)) << label;
        EXPECT_EQ(shifter.GetTailSize(), c.tail) << label;
        EXPECT_EQ(shifter.GetLatency(), c.latency) << label;
    }
}

// Mix 0 leaves the dry path times the gain: delayed by the whole lookahead while compensating,
// undelayed otherwise.
TEST(PitchShifterTest, DryPathIsDelayedOnlyWhileCompensating)
{
    const double gain = std::pow(10.0, 6.0 / 20.0);
    for (const double compensate : {0.0, 1.0}) {
        CSimplePitchShifter shifter(1);
        CFilterHarness harness(shifter, kRate, kBlock);
        harness.SetParams(Params{.shift = 7.0, .mix = 0.0, .compensate = compensate, .gain = 6.0}.Values());
        harness.Reset();
        std::vector<float> in = CFilterHarness::Silence(2000);
        in[10] = 0.5f;
        const std::vector<float> out = harness.ProcessMono(in);
        const std::size_t at = compensate > 0.5 ? 1210 : 10;
        for (std::size_t n = 0; n < out.size(); ++n)
            ASSERT_FLOAT_EQ(out[n], n == at ? static_cast<float>(0.5 * gain) : 0.0f) << compensate << " " << n;
    }
}

TEST(PitchShifterTest, ModeSwitchResetsVoicesOnlyWhenTheTapCountChanges)
{
    CSimplePitchShifter shifter(1);
    CFilterHarness harness(shifter, kRate, kBlock);
    Params params{.shift = 4.0, .mode = 0.0};
    harness.SetParams(params.Values());
    (void)harness.Process(CFilterHarness::Sine(440.0, kRate, 1000));
    const auto& voice = shifter.GetEngine().channels[0];
    const double phase = voice.state.phase;
    ASSERT_GT(phase, 0.0);

    params.mode = 1.0; // Fast to Regular: one extra tap either way
    harness.SetParams(params.Values());
    EXPECT_EQ(voice.state.phase, phase);
    EXPECT_DOUBLE_EQ(voice.taps.windowLength, 2 * 2400.0);

    params.mode = 2.0; // to Smooth: a tap more, the lines start again
    harness.SetParams(params.Values());
    EXPECT_EQ(voice.state.phase, 0.0);
    EXPECT_DOUBLE_EQ(voice.taps.windowLength, 3 * 2400.0);
    EXPECT_EQ(voice.state.delayLine.Read(0), 0.0);
}

// Antialias off from the start runs without a stage after every set-up; switching it on uses
// one stage and doubles the window, switching it off returns to none.
TEST(PitchShifterTest, AntialiasSwitchesTheOversamplingStage)
{
    CSimplePitchShifter shifter(2);
    CFilterHarness harness(shifter, kRate, kBlock, 2);
    Params params{.shift = 2.0, .antialias = 0.0};
    harness.SetParams(params.Values());
    const auto& engine = shifter.GetEngine();
    EXPECT_EQ(engine.stages, 0);
    EXPECT_EQ(engine.oversampler.GetStagesCount(), 0);
    CFilterHarness again(shifter, kRate, kBlock, 2); // a second set-up keeps it off
    EXPECT_EQ(engine.oversampler.GetStagesCount(), 0);
    harness.SetParams(params.Values());
    EXPECT_DOUBLE_EQ(engine.channels[0].taps.windowLength, 2.0 * 1200.0);

    params.antialias = 1.0;
    harness.SetParams(params.Values());
    EXPECT_EQ(engine.oversampler.GetStagesCount(), 1);
    EXPECT_DOUBLE_EQ(engine.channels[0].taps.windowLength, 2.0 * 2400.0);
    (void)harness.Process(CFilterHarness::Sine(440.0, kRate, 500));
    params.antialias = 0.0;
    harness.SetParams(params.Values());
    EXPECT_EQ(engine.oversampler.GetStagesCount(), 0);
    EXPECT_EQ(engine.channels[1].state.phase, 0.0); // the voices start again
}

// Gain ramps multiply: from 0 dB to +6 dB each sample is the previous one times the same
// factor, and the block ends exactly on the end value.
TEST(PitchShifterTest, GainRampGrowsGeometricallySampleBySample)
{
    CSimplePitchShifter shifter(1);
    CFilterHarness harness(shifter, kRate, 256);
    Params start{.mix = 0.0};
    Params end = start;
    end.gain = 6.0;
    harness.SetParams(start.Values());
    const std::vector<float> out = harness.ProcessRamp(std::vector<float>(256, 0.25f), start.Values(), end.Values());
    const double step = std::pow(10.0, 6.0 / 20.0 / 256.0);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    for (std::size_t n = 1; n < out.size(); ++n)
        ASSERT_NEAR(out[n] / out[n - 1], step, 1e-6) << n;
    EXPECT_DOUBLE_EQ(shifter.GetEngine().values[0].gain, std::pow(10.0, 6.0 / 20.0));
}

TEST(PitchShifterTest, RampSetOfAnotherSizeStepsByNothing)
{
    CSimplePitchShifter shifter(1);
    CFilterHarness harness(shifter, kRate, kBlock);
    const double full[] = {0.01, 0.5, 1.0, 2.0, 0.0, 0.0, 0.0, 0.06};
    shifter.SetVariationRecord(1, CParamsValues(8, full));
    const auto& record = shifter.GetEngine().values[1];
    EXPECT_DOUBLE_EQ(record.shift, 0.01);
    EXPECT_DOUBLE_EQ(record.lookahead, 0.5 * 0.001 * kRate);
    EXPECT_DOUBLE_EQ(record.spread, 0.01);
    EXPECT_DOUBLE_EQ(record.mix, 0.02);
    EXPECT_DOUBLE_EQ(record.gain, std::pow(10.0, 0.06 / 20.0));

    const double shortSet[] = {5.0, 5.0, 5.0};
    shifter.SetVariationRecord(1, CParamsValues(3, shortSet));
    shifter.SetVariationRecord(2, CParamsValues(9));
    // The earlier block's steps are not played again.
    EXPECT_DOUBLE_EQ(record.shift, 0.0);
    EXPECT_DOUBLE_EQ(record.mix, 0.0);
    EXPECT_DOUBLE_EQ(record.gain, 1.0);
    EXPECT_DOUBLE_EQ(shifter.GetEngine().values[2].gain, 1.0); // never filled: steps by nothing
    EXPECT_DOUBLE_EQ(shifter.GetEngine().values[2].mix, 0.0);
}

// A block with fewer output streams than the set-up's channels is left alone: nothing written,
// neither its start nor its end properties applied.
TEST(PitchShifterTest, BlockWithTooFewStreamsIsNotProcessed)
{
    CSimplePitchShifter shifter(2);
    CFilterHarness harness(shifter, kRate, kBlock, 2);
    harness.SetParams(Params{.shift = 7.0}.Values());
    CFilterPropertiesVariations ramp;
    ramp.InitForFilter(shifter, 2);
    const std::vector<double> end = Params{.shift = -7.0, .compensate = 1.0}.Values();
    for (int i = 0; i < CSimplePitchShifter::kParamsCount; ++i) {
        ramp.GetEnd().GetParamsValues().SetAt(i, end[static_cast<std::size_t>(i)]);
        ramp.GetEnd().GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
    }
    (void)ramp.ComputeRamps(kBlock, nullptr, nullptr);
    LumbraTest::CFilterTestBlock block(2, 1, kBlock);
    block.data.variations = &ramp;
    shifter.Process(block.data);
    EXPECT_EQ(block.out[0], std::vector<float>(kBlock, -7.0f));
    EXPECT_EQ(shifter.GetLatency(), 0);
    EXPECT_DOUBLE_EQ(shifter.GetEngine().values[0].shift, 7.0);
}

// Values out of every range reach no integer conversion and no read outside the lines.
TEST(PitchShifterTest, OutlandishValuesKeepTheVoicesInsideTheirLines)
{
    CSimplePitchShifter shifter(2);
    CFilterHarness harness(shifter, kRate, kBlock, 2);
    harness.SetParams({1e300, 1e300, -1e300, 50.0, 1.0, 7.0, std::nan(""), 0.0});
    const auto out = harness.Process(CFilterHarness::Sine(440.0, kRate, 2000));
    for (const auto& channel : out)
        for (const float x : channel)
            ASSERT_TRUE(std::isfinite(x));
    EXPECT_EQ(shifter.GetLatency(), 3840); // the longest lookahead the lines hold
}

} // namespace
