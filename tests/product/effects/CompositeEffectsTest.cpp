// The composite effects: the Micro EQ's percent-to-decibel mappings, the compressor's published
// members and make-up gain, and the wave shaper's low-pass that sits out at slope 0.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/CSimpleWaveShaper.h"
#include "product/effects/CCompressorWithMakeUp.h"
#include "product/effects/CMicroEQ.h"
#include "product/effects/CWaveShaperWithFilter.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;

namespace {

// Every harness in this file runs at this rate and block size. The 4800-sample sine used further
// down lasts 0.1 s, which is 75 whole blocks of 64.
constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

// A template, since it needs nothing from a list but GetCount() and GetAt(i).GetName(). The names
// are copied into strings in list order, so one == on the result checks count, order and spelling
// together.
template <class Infos>
std::vector<std::string> Names(const Infos& infos)
{
    std::vector<std::string> names;
    for (int i = 0; i < infos.GetCount(); ++i)
        names.emplace_back(infos.GetAt(i).GetName());
    return names;
}

TEST(MicroEQ, PercentDrivesFifteenDecibelsAtFullScale)
{
    struct Row {
        std::vector<double> params; // Bass, Gain, Treble
        double frequency;
        double expectedDb;
    };
    // The mapping is linear in decibels, 15 dB per 100 percent: 50 gives 7.5 dB and -100 gives -15
    // dB. Each band is measured alone, with the other two at 0.
    const Row rows[] = {
        {{0, 0, 0}, 1000.0, 0.0}, {{0, 100, 0}, 1000.0, 15.0}, {{0, -100, 0}, 1000.0, -15.0},
        {{0, 50, 0}, 200.0, 7.5}, {{-100, 0, 0}, 34.0, -15.0}, {{0, 0, 100}, 9500.0, 15.0},
    };
    for (const Row& row : rows) {
        // A new equaliser for each row, so no setting or filter state carries over from the row
        // before.
        CMicroEQ eq(1);
        CFilterHarness harness(eq, kRate, kBlock, 1);
        harness.SetParams(row.params);
        EXPECT_NEAR(harness.MeasureGainDb(row.frequency), row.expectedDb, 0.05)
            << row.params[0] << " " << row.params[1] << " " << row.params[2] << " at " << row.frequency;
    }
}

TEST(MicroEQ, DescribesItself)
{
    CMicroEQ eq(8);
    // The order matters as well as the names: callers hand SetParams a plain vector, matched by
    // position.
    EXPECT_EQ(Names(eq.GetInputParamsInfo()), (std::vector<std::string>{"Bass", "Gain", "Treble"}));
    EXPECT_STREQ(eq.GetProductInfo().GetName(), "Micro EQ");
    EXPECT_STREQ(eq.GetProductInfo().GetVendor(), "Tarnwick Audio");
    EXPECT_EQ(eq.GetProductInfo().GetCode(), 13);
    const auto& configurations = eq.GetProcessInfo().GetIOConfigurations();
    ASSERT_GE(configurations.GetCount(), 8);
    EXPECT_EQ(eq.GetProcessInfo().GetInputs().GetCount(), 8);
}

// A clone keeps the values its original was given.
TEST(MicroEQ, CloneKeepsTheSettings)
{
    CMicroEQ eq(1);
    CFilterHarness harness(eq, kRate, kBlock, 1);
    harness.SetParams({0, 100, 0});
    std::unique_ptr<IFilter> copy(eq.Clone());
    // No SetParams is called on this harness, so the 15 dB can only come from values the clone
    // took over.
    CFilterHarness copyRun(*copy, kRate, kBlock, 1);
    EXPECT_NEAR(copyRun.MeasureGainDb(1000.0), 15.0, 0.05);
}

TEST(CompressorWithMakeUp, PublishesFiveParamsWithMakeupGainLast)
{
    CCompressorWithMakeUp compressor(8);
    EXPECT_EQ(Names(compressor.GetInputParamsInfo()),
              (std::vector<std::string>{"Threshold", "Ratio", "Attack", "Release", "Makeup Gain"}));
    const auto& makeup = compressor.GetInputParamsInfo().GetAt(4);
    EXPECT_STREQ(makeup.GetUnit(), "dB");
    EXPECT_EQ(makeup.GetMin(), 0.0);
    EXPECT_EQ(makeup.GetMax(), 40.0);
    EXPECT_EQ(makeup.GetDefault(), 0.0);
    EXPECT_EQ(Names(compressor.GetPrivateOutputParamsInfo()), (std::vector<std::string>{"GR"}));
    EXPECT_EQ(Names(compressor.GetOutputCurvesInfo()),
              (std::vector<std::string>{"Makeup Frequency Response (Gain)", "Makeup Frequency Response (Phase)"}));
    EXPECT_STREQ(compressor.GetProductInfo().GetName(), "Compressor");
}

TEST(CompressorWithMakeUp, MakeupGainAmplifiesTheCompressorOutput)
{
    for (const double makeup : {0.0, 20.0, 40.0}) {
        CCompressorWithMakeUp compressor(1);
        CFilterHarness harness(compressor, kRate, kBlock, 1);
        // Threshold 0 dB, ratio 1:1 ... the compressor at rest for a -6 dB sine.
        harness.SetParams({0.0, 0.5, 10.0, 400.0, makeup});
        // MeasureGain is compared as a linear ratio, not in decibels: 0, 20 and 40 dB must give 1,
        // 10 and 100. The tolerance grows with the target (0.001, 0.01, 0.1), which keeps it at
        // 0.1 percent throughout.
        EXPECT_NEAR(harness.MeasureGain(1000.0), std::pow(10.0, makeup / 20.0), 1e-3 * std::pow(10.0, makeup / 20.0)) << makeup;
    }
}

std::vector<double> Defaults(const IFilter& filter)
{
    std::vector<double> values;
    for (int i = 0; i < filter.GetInputParamsInfo().GetCount(); ++i)
        values.push_back(filter.GetInputParamsInfo().GetAt(i).GetDefault());
    return values;
}

// The filter is changed by the call and keeps its new settings, so each caller passes an instance
// that has not run yet.
std::vector<float> Shaped(IFilter& filter, const std::vector<double>& params, const std::vector<float>& input)
{
    CFilterHarness harness(filter, kRate, kBlock, 1);
    harness.SetParams(params);
    return harness.ProcessMono(input);
}

TEST(WaveShaperWithFilter, LowPassSitsOutAtSlopeZero)
{
    // 6000 Hz lies well above the 1000 Hz cutoff set below. Even a first-order low-pass would cut
    // it by about 16 dB, so a filter left running could not go unnoticed.
    const std::vector<float> input = CFilterHarness::Sine(6000.0, kRate, 4800, 0.8);
    const std::vector<double> shaper = {0, 50, 0, 4, 100};
    CSimpleWaveShaper alone(1);
    const std::vector<float> expected = Shaped(alone, shaper, input);

    CWaveShaperWithFilter fresh(1);
    CSimpleWaveShaper freshAlone(1);
    // The vectors are compared sample by sample with no tolerance, so even a rounding difference
    // from an extra stage would fail.
    EXPECT_EQ(Shaped(fresh, Defaults(fresh), input), Shaped(freshAlone, Defaults(freshAlone), input))
        << "a new instance runs the shaper alone";

    CWaveShaperWithFilter chain(1);
    // The chain takes the shaper's five values first, then its own three, so the order of the
    // push_back calls must match the published table.
    std::vector<double> params = shaper;
    params.push_back(0.0);    // Filter Slope
    params.push_back(1000.0); // Filter Cutoff
    params.push_back(100.0);  // Out Level: unchanged
    EXPECT_EQ(Shaped(chain, params, input), expected);
}

TEST(WaveShaperWithFilter, SlopeSwitchesTheLowPassIn)
{
    // Each call builds its own chain, so the readings do not depend on their order.
    const auto gainAt = [](double slope, double frequency) {
        CWaveShaperWithFilter chain(1);
        CFilterHarness harness(chain, kRate, kBlock, 1);
        // Mix 0: the shaper passes its input, so the filter's response shows alone.
        harness.SetParams({0, 0, 0, 1, 0, slope, 1000.0, 100.0});
        return harness.MeasureGainDb(frequency);
    };
    EXPECT_NEAR(gainAt(0, 8000.0), 0.0, 0.1);
    // The first-order formula at eight times the cutoff: 1/sqrt(65) is about 0.124, or -18.1 dB.
    // The wide tolerance leaves room for a digital filter to depart from this analogue curve.
    EXPECT_NEAR(gainAt(1, 8000.0), 20.0 * std::log10(1.0 / std::sqrt(1.0 + std::pow(8.0, 2))), 1.5);
    // 8000 Hz is three octaves above the cutoff. A fourth-order slope of 24 dB per octave would
    // reach about -72 dB there, so the limit of -65 leaves some margin.
    EXPECT_LT(gainAt(4, 8000.0), -65.0);
    // The cutoff stays the -3 dB point at the steepest slope too. Four identical first-order
    // stages in a row would read about -12 dB here.
    EXPECT_NEAR(gainAt(4, 1000.0), -3.0, 0.2);
}

TEST(WaveShaperWithFilter, DescribesItself)
{
    CWaveShaperWithFilter chain(8);
    EXPECT_EQ(Names(chain.GetInputParamsInfo()), (std::vector<std::string>{"Shape", "Softness", "Rectify", "Drive", "Mix",
                                                                           "Filter Slope", "Filter Cutoff", "Out Level"}));
    // Looking the params up through the class constants ties those indices to the table: by the
    // names above, slope, cutoff and level sit at 5, 6 and 7.
    const auto& slope = chain.GetInputParamsInfo().GetAt(CWaveShaperWithFilter::kFilterSlopeParam);
    EXPECT_EQ(slope.GetMax(), 4.0);
    EXPECT_EQ(slope.GetDefault(), 0.0);
    const auto& cutoff = chain.GetInputParamsInfo().GetAt(CWaveShaperWithFilter::kFilterCutoffParam);
    EXPECT_EQ(cutoff.GetDefault(), 22000.0);
    EXPECT_EQ(chain.GetInputParamsInfo().GetAt(CWaveShaperWithFilter::kOutLevelParam).GetDefault(), 100.0);
    EXPECT_STREQ(chain.GetProductInfo().GetName(), "Wave Shaper");
    EXPECT_EQ(chain.GetOutputCurvesInfo().GetCount(), 0);
}

} // namespace
