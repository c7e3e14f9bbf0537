/*
 * Runs sample blocks through the pitch shifter and pitch bender engines and checks the dominant
 * frequency, the delay of an impulse and the fade to dry. Each test calls Setup, fills values[0],
 * calls ComputeDerived or ComputeWindow and only then processes, since window length, tap
 * increments and latency come from that derived step. The engine keeps its state between blocks,
 * which the bender test relies on.
 */
#include "audio/dsp/algorithm/PitchShiftEngine.h"
#include "tests/audio/dsp/filters/FilterTestBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Algorithm;
using LumbraTest::CFilterTestBlock;

namespace {

constexpr double kRate = 48000.0;

// The filter side the block routines need, with nothing else.
struct CTestHost {
    // CTestHost has no base class, so the block routines bind to these methods by name and
    // signature alone.
    void SetInputProperties(const IConstFilterProperties&) {}
    void SetVariationRecord(int, const Vesk::Containers::IConstValueVector<double>&) {}
    void SetLatency(int32_t samples) { latency = samples; }
    int32_t latency = -1;
};

// Scans lo to hi in 2 Hz steps over the samples from index from onwards, which leaves out the
// start-up. The first of equal peaks wins, and the result is 0 when every magnitude is 0.
double Dominant(const std::vector<float>& x, std::size_t from, double lo, double hi)
{
    std::vector<float> tail(x.begin() + static_cast<long>(from), x.end());
    double best = 0;
    double bestF = 0;
    for (double f = lo; f <= hi; f += 2.0) {
        const double m = LumbraTest::MagnitudeAt(tail, f, kRate);
        if (m > best) {
            best = m;
            bestF = f;
        }
    }
    return bestF;
}

} // namespace

TEST(PitchShiftEngineTest, ShifterTransposesAndSpreadsAcrossChannels)
{
    PitchShifterEngine engine;
    engine.Setup(2, kRate);
    // Both sizes are the next power of two: 23041 becomes 32768 and 3841 becomes 4096.
    EXPECT_EQ(engine.channels[0].state.delayLine.GetSize(), 32768); // 3 x 7680 + 1
    EXPECT_EQ(engine.dryLines[0].GetSize(), 4096);                  // 3840 + 1
    engine.values[0].shift = 12.0;
    engine.values[0].lookahead = 0.025 * kRate;
    engine.values[0].spread = 1.0; // channel 1 goes the opposite way
    engine.values[0].mix = 1.0;
    engine.ComputeDerived();
    EXPECT_EQ(engine.latency, 0);
    EXPECT_DOUBLE_EQ(engine.channels[0].taps.windowLength, 3 * 1200.0);
    EXPECT_DOUBLE_EQ(engine.channels[1].taps.increment, 0.5);

    TChannelWorkArrays<double> work(2, 2, 0);
    CTestHost host;
    CFilterTestBlock block(2, 2, 9600);
    for (int n = 0; n < 9600; ++n)
        block.in[0][n] = block.in[1][n] = static_cast<float>(std::sin(2 * std::numbers::pi * 600.0 * n / kRate));
    // The scan skips 3600 samples, one full window length. Channel 0 goes up an octave, 600 to
    // 1200 Hz; channel 1 goes down one to 300 Hz, matching its increment 1 - 2^-1 = 0.5.
    ASSERT_TRUE(ProcessPitchShifterBlock(work, host, engine, block.data, 2, 2));
    EXPECT_NEAR(Dominant(block.out[0], 3600, 300, 1500), 1200.0, 2.0);
    EXPECT_NEAR(Dominant(block.out[1], 3600, 150, 1500), 300.0, 2.0);

    // Too few output streams: nothing is written.
    CFilterTestBlock shortBlock(2, 1, 16);
    EXPECT_FALSE(ProcessPitchShifterBlock(work, host, engine, shortBlock.data, 2, 2));
    EXPECT_EQ(shortBlock.out[0][0], -7.0f);
}

TEST(PitchShiftEngineTest, CompensationDelaysTheDryPath)
{
    PitchShifterEngine engine;
    engine.Setup(1, kRate);
    // The latency is whole samples, so 100.7 counts as 100 and the impulse at sample 3 leaves at
    // 103, exact because nothing is interpolated.
    engine.values[0].lookahead = 100.7;
    engine.values[0].compensate = 1.0;
    engine.values[0].mix = 0.0; // dry only
    engine.ComputeDerived();
    EXPECT_EQ(engine.latency, 100);
    TChannelWorkArrays<double> work(1, 1, 0);
    CTestHost host;
    CFilterTestBlock block(1, 1, 256);
    block.in[0][3] = 1.0f;
    ASSERT_TRUE(ProcessPitchShifterBlock(work, host, engine, block.data, 1, 1));
    EXPECT_EQ(block.out[0][103], 1.0f);
    EXPECT_EQ(block.out[0][3], 0.0f);
}

// With zero shift the bender's output fades to the dry input.
TEST(PitchShiftEngineTest, BenderFadesToDryAtZeroShift)
{
    PitchBenderEngine engine;
    engine.Setup(1, kRate);
    EXPECT_EQ(engine.oversampler.GetStagesCount(), 2);
    engine.values[0].lookahead = 0.02 * kRate;
    engine.values[0].mix = 1.0;
    engine.ComputeWindow();
    EXPECT_DOUBLE_EQ(engine.taps.windowLength, 3 * 960.0 * 4);
    TChannelWorkArrays<double> work(1, 1, 0);
    CTestHost host;
    CFilterTestBlock block(1, 1, 9600); // 99 % of the fade after 0.1 s, 99.99 % after 0.2 s
    for (int n = 0; n < 9600; ++n)
        block.in[0][n] = static_cast<float>(std::sin(2 * std::numbers::pi * 500.0 * n / kRate));
    // With mix at 1 the dry signal can only come from the fade. At sample 8800 about 2e-4 of the
    // wet signal is left, which keeps the difference under 1e-3.
    ASSERT_TRUE(ProcessPitchBenderBlock(work, host, engine, block.data, 1, 1));
    EXPECT_GT(engine.fade, 0.9998);
    for (int n = 8800; n < 9600; ++n)
        EXPECT_NEAR(block.out[0][n], block.in[0][n], 1e-3) << n;

    // A shift moves it away from dry again: the fade falls back.
    engine.values[0].low = engine.values[0].high = 7.0;
    // The engine is not reset here, so the fade starts near 1 and has 9600 samples to fall.
    ASSERT_TRUE(ProcessPitchBenderBlock(work, host, engine, block.data, 1, 1));
    EXPECT_LT(engine.fade, 0.01);
}
