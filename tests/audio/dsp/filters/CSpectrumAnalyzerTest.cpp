/*
 * Feeds sines that fall exactly on an analysis bin to CSpectrumAnalyzer and checks the curves it
 * publishes, along with frame sizes, curve names, cloning and the handling of inactive or
 * incomplete input. Process takes the samples in, a worker thread analyses them, and
 * UpdateOutputData brings finished curves to the output values, so a test must poll before it
 * reads a level. Curves come in pairs, instant then maximum: one pair per channel, or a single
 * pair when the channels are summed. Until a result arrives, a curve reads -200 dB.
 */
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/CSpectrumAnalyzer.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"

namespace {

using namespace StripFilterTest;
using Vesk::Audio::DSP::Filters::CSpectrumAnalyzer;

constexpr double kRate = 48000.0;
constexpr int kN = 1024; // Precision 6 at 48 kHz
// Points up to 22 kHz: 1024 * 22000 / 48000 is 469.33, rounded to 469, plus one for the point at 0
// Hz, gives 470.
constexpr int kPoints = static_cast<int>(kN * 22000.0 / kRate + 0.5) + 1;

// Precision 6, Speed 0 (no overlap), no smoothing, no peak fall, thresholds off.
std::vector<double> Params()
{
    return {6.0, 0.0, 0.0, 0.0, 0.0, -120.0, 0.0};
}

// The frequency at which a published curve shows point k.
double PointFrequency(int k)
{
    // The published grid is slightly stretched against the bins at k * kRate / kN: point 64 lies
    // at about 3009.3 Hz, while a sine on bin 64 is at 3000 Hz. Reading at 3000 Hz would fall
    // between two points.
    return k * static_cast<double>(kPoints) * kRate / ((kPoints - 1.0) * (kN - 1.0));
}

CSpectrumAnalyzer::Create Make(int channels, bool sum)
{
    CSpectrumAnalyzer::Create create;
    create.channels = channels;
    create.sumChannels = sum;
    create.framePhase = 0.0;
    return create;
}

// One call delivers one frame of kN samples holding 64 whole cycles, so the sine sits on bin 64.
// gains needs an entry per channel; a negative one inverts the signal.
void FeedSines(CSpectrumAnalyzer& analyzer, int channels, const std::vector<double>& gains, int32_t connection = -1)
{
    Block block(channels, 0, kN);
    for (int c = 0; c < channels; ++c)
        for (int k = 0; k < kN; ++k)
            block.in[c][k] = static_cast<float>(gains[c] * std::sin(2.0 * std::numbers::pi * 64 * k / kN));
    block.data.reservedValue = connection;
    analyzer.Process(block.data);
}

// Waits until curve `index` at bin 64 satisfies the test (the worker publishes asynchronously).
template <class Test>
double WaitForCurve(CSpectrumAnalyzer& analyzer, int index, Test test)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    double value = 0.0;
    do {
        analyzer.UpdateOutputData();
        // Fetches the curve again on each pass, since an update can put another curve object in
        // the slot.
        value = analyzer.GetOutputCurvesValues().GetAt(index)->Evaluate(PointFrequency(64));
        if (test(value))
            break;
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < deadline);
    // On timeout the last reading is returned, so the caller's comparison fails rather than the
    // test hanging.
    return value;
}

TEST(SpectrumAnalyzerTest, SizeAndOverlapTable)
{
    struct Case {
        double rate, precision, speed;
        int n, k;
    };
    // At 44.1 and 48 kHz the length is 2^(precision + 4), for example 2^11 = 2048 for 7; 96 kHz
    // doubles it, so the frame lasts as long as at 48 kHz. The overlap rises with Speed: 1, 4 and
    // 7 at 0, 100 and 200 for 16384 samples.
    const Case cases[] = {
        {44100.0, 7, 100, 2048, 1},   {48000.0, 7, 100, 2048, 1}, {96000.0, 7, 100, 4096, 1}, {44100.0, 1, 100, 32, 1},
        {44100.0, 10, 100, 16384, 4}, {44100.0, 10, 0, 16384, 1}, {48000.0, 6, 0, 1024, 1},   {44100.0, 10, 200, 16384, 7},
    };
    for (const Case& c : cases) {
        CSpectrumAnalyzer analyzer(Make(1, false));
        auto properties = MakeParams(analyzer, {c.precision, c.speed, 0.0, 0.0, 0.0, -120.0, 0.0});
        CSpectrumAnalyzer::CSettings settings;
        ASSERT_TRUE(CSpectrumAnalyzer::ComputeAnalysisSettings(*properties, c.rate, settings));
        EXPECT_EQ(settings.frameLength, c.n) << c.rate << " " << c.precision;
        EXPECT_EQ(settings.overlap, c.k) << c.rate << " " << c.precision << " " << c.speed;
    }
    CSpectrumAnalyzer analyzer(Make(1, false));
    CSpectrumAnalyzer::CSettings settings;
    // A rate of 0 is refused by a false return, and so, below, are properties that have their
    // counts set but no values filled in.
    EXPECT_FALSE(CSpectrumAnalyzer::ComputeAnalysisSettings(*MakeParams(analyzer, Params()), 0.0, settings));
    CFilterProperties clean;
    clean.SetCountsFromFilter(analyzer);
    EXPECT_FALSE(CSpectrumAnalyzer::ComputeAnalysisSettings(clean, kRate, settings));
}

TEST(SpectrumAnalyzerTest, CurveNames)
{
    CSpectrumAnalyzer summed(Make(2, true));
    ASSERT_EQ(summed.GetOutputCurvesInfo().GetCount(), 2);
    EXPECT_STREQ(summed.GetOutputCurvesInfo().GetAt(0).GetName(), "Instant Spectrum");
    EXPECT_STREQ(summed.GetOutputCurvesInfo().GetAt(1).GetName(), "Max Spectrum");
    EXPECT_TRUE(summed.IsSumMode());
    CSpectrumAnalyzer separate(Make(2, false));
    const char* names[] = {"Instant Spectrum(1)", "Max Spectrum(1)", "Instant Spectrum(2)", "Max Spectrum(2)"};
    ASSERT_EQ(separate.GetOutputCurvesInfo().GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(separate.GetOutputCurvesInfo().GetAt(i).GetName(), names[i]);
    EXPECT_EQ(separate.GetOutputCurvesValues().GetCount(), 4);
    EXPECT_EQ(separate.GetOutputCurvesValues().GetAt(3)->Evaluate(1000.0), -200.0);
    EXPECT_STREQ(separate.GetProductInfo().GetName(), "Spectrum Analyzer");
    EXPECT_EQ(separate.GetProcessInfo().GetOutputs().GetCount(), 0);
    EXPECT_EQ(separate.GetInputParamsInfo().GetCount(), 7);
}

TEST(SpectrumAnalyzerTest, OnBinSineReadsMinusSixDecibelsPerChannel)
{
    CSpectrumAnalyzer analyzer(Make(2, false));
    analyzer.Setup(MakeSetup(kN, -1, -1, false), kRate);
    SetParams(analyzer, Params());
    // A full-scale sine reads half its amplitude, 20 * log10(0.5) = -6.02 dB; the gain of 0.5 on
    // channel 2 takes off another 6.02. Curve 2 is that channel's instant curve.
    FeedSines(analyzer, 2, {1.0, 0.5});
    EXPECT_NEAR(WaitForCurve(analyzer, 0, [](double v) { return v > -100.0; }), -6.02, 0.05);
    EXPECT_NEAR(WaitForCurve(analyzer, 2, [](double v) { return v > -100.0; }), -12.04, 0.05);
    EXPECT_NEAR(WaitForCurve(analyzer, 1, [](double v) { return v > -100.0; }), -6.02, 0.05);
    // The tail: the release (0) gives nothing, the frame twice.
    EXPECT_EQ(analyzer.GetTailSize(), 2 * kN);
}

// A clone may be made while the original's worker reconfigures its analysers (every change of
// the analysis params makes it do so after the next block); the clone measures on its own.
TEST(SpectrumAnalyzerTest, ClonesMadeWhileTheWorkerReconfiguresMeasureOnTheirOwn)
{
    CSpectrumAnalyzer analyzer(Make(2, false));
    analyzer.Setup(MakeSetup(kN, -1, -1, false), kRate);
    std::vector<std::unique_ptr<Vesk::Audio::DSP::IFilter>> clones;
    for (int round = 0; round < 20; ++round) {
        std::vector<double> params = Params();
        // The values cycle through 5, 6 and 7, so no round repeats the precision before it and the
        // worker has a change to carry out around the time Clone runs.
        params[0] = 5.0 + round % 3; // precision: the worker resizes its frames
        SetParams(analyzer, params);
        FeedSines(analyzer, 2, {1.0, 0.5});
        clones.emplace_back(analyzer.Clone());
    }

    auto& clone = dynamic_cast<CSpectrumAnalyzer&>(*clones.back());
    clone.Setup(MakeSetup(kN, -1, -1, false), kRate);
    SetParams(clone, Params());
    FeedSines(clone, 2, {1.0, 0.5});
    EXPECT_NEAR(WaitForCurve(clone, 2, [](double v) { return v > -100.0; }), -12.04, 0.05);
}

TEST(SpectrumAnalyzerTest, SumModeAnalysesTheMean)
{
    CSpectrumAnalyzer same(Make(2, true));
    same.Setup(MakeSetup(kN, -1, -1, false), kRate);
    SetParams(same, Params());
    FeedSines(same, 2, {1.0, 1.0});
    // The mean of two equal sines is that sine, so the level stays at -6.02; a plain sum would
    // read 0 dB.
    EXPECT_NEAR(WaitForCurve(same, 0, [](double v) { return v > -100.0; }), -6.02, 0.05);

    CSpectrumAnalyzer opposite(Make(2, true));
    opposite.Setup(MakeSetup(kN, -1, -1, false), kRate);
    SetParams(opposite, Params());
    FeedSines(opposite, 2, {1.0, -1.0});
    // (left + right) / 2 is silence: the curve arrives at the -200 dB floor.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The expected -200 is also what the default curve reads, so a level cannot tell a result from
    // no result. The loop waits for the update to report a new curve, and the pointer check below
    // confirms it.
    while (!opposite.UpdateOutputData() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_NE(opposite.GetOutputCurvesValues().GetAt(0), opposite.GetDefaultCurve());
    EXPECT_EQ(opposite.GetOutputCurvesValues().GetAt(0)->Evaluate(PointFrequency(64)), -200.0);
}

TEST(SpectrumAnalyzerTest, IgnoresBlocksWithTooFewStreamsAndInactiveBlocks)
{
    CSpectrumAnalyzer analyzer(Make(2, false));
    analyzer.Setup(MakeSetup(kN, -1, -1, false), kRate);
    SetParams(analyzer, Params());
    FeedSines(analyzer, 1, {1.0});         // one stream for two analyzers: ignored
    FeedSines(analyzer, 2, {1.0, 1.0}, 0); // inactive: not analysed
    // A later active block is analysed from reset analyzers.
    FeedSines(analyzer, 2, {0.25, 0.25});
    // -18.06 dB is 0.25 * 0.5; had a full-scale block been analysed, the curve could read -6.02.
    EXPECT_NEAR(WaitForCurve(analyzer, 0, [](double v) { return v > -100.0; }), -18.06, 0.05);
}

TEST(SpectrumAnalyzerTest, ChannelsBeyondTheAnalyzersShowTheDefaultCurve)
{
    CSpectrumAnalyzer analyzer(Make(2, false));
    // One connected input for two channels leaves one analyzer, so curves 2 and 3 have no source
    // and point at the default curve.
    analyzer.Setup(MakeSetup(kN, 1, -1, false), kRate);
    EXPECT_EQ(analyzer.GetAnalyzersCount(), 1);
    SetParams(analyzer, Params());
    FeedSines(analyzer, 1, {1.0});
    EXPECT_NEAR(WaitForCurve(analyzer, 0, [](double v) { return v > -100.0; }), -6.02, 0.05);
    EXPECT_EQ(analyzer.GetOutputCurvesValues().GetAt(2), analyzer.GetDefaultCurve());
    EXPECT_EQ(analyzer.GetOutputCurvesValues().GetAt(3), analyzer.GetDefaultCurve());
    std::unique_ptr<IFilter> copy(analyzer.Clone());
    EXPECT_EQ(copy->GetOutputCurvesValues().GetAt(0)->Evaluate(1000.0), -200.0);
}

} // namespace
