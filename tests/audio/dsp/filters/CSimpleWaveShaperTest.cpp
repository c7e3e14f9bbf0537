#include "audio/dsp/filters/CSimpleWaveShaper.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "tests/audio/dsp/filters/FilterTestBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using LumbraTest::CFilterTestBlock;

namespace {

void SetUpShaper(CSimpleWaveShaper& shaper, double rate, int channels = 1)
{
    CProcessSetup setup;
    setup.connectedInputs = channels;
    setup.connectedOutputs = channels;
    setup.resetToDefaults = true;
    shaper.Setup(setup, rate);
}

// Shape, Softness, Rectify, Drive, Mix.
void Apply(CSimpleWaveShaper& shaper, std::vector<double> values)
{
    CFilterProperties properties;
    properties.InitFromFilterDefaults(shaper);
    for (std::size_t i = 0; i < values.size(); ++i)
        properties.GetParamsValues().SetAt(static_cast<int>(i), values[i]);
    shaper.SetInputProperties(properties);
}

} // namespace

TEST(CSimpleWaveShaperTest, TransferCurves)
{
    CSimpleWaveShaper shaper(1);
    EXPECT_DOUBLE_EQ(shaper.GetTransferFunction().Evaluate(0.37), 0.37); // identity before any parameter
    SetUpShaper(shaper, 48000);
    const auto& t = shaper.GetTransferFunction();
    struct Case {
        std::vector<double> params;
        double x;
        double y;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 100}, 0.3, 0.4},   // Clip: slope 1/0.75 ...
        {{1, 0, 0, 0, 100}, 0.9, 1.0},   // ... then flat
        {{1, 0, 0, 0, 100}, -0.9, -1.0}, // odd
        {{0, 0, 0, 0, 100}, 1.0, 1.0},   // Saturate through (1, 1)
        {{0, 0, 0, 0, 100}, 0.5, 0.5 * 0.8 / 0.75},
        {{2, 0, 0, 0, 100}, 0.25, 1.0}, // Freak Out: up to (0.25, 1), down to (0.75, 0)
        {{2, 0, 0, 0, 100}, 0.75, 0.0},
        {{1, 0, 100, 0, 100}, -0.3, 0.4},              // Rectify 100 flips the negative half
        {{1, 0, 50, 0, 100}, -0.3, 0.0},               // Rectify 50 silences it
        {{1, 0, 0, 0, 0}, -0.3, -0.3},                 // Mix 0 gives the input back
        {{1, 0, 0, 0, 50}, 0.3, std::sqrt(0.3 * 0.4)}, // Mix 50: geometric mean
        {{0.4, 0, 0, 0, 100}, 0.5, 0.5 * 0.8 / 0.75},  // 0.4 selects Saturate
        {{-3, 0, 0, 0, 100}, 0.5, 0.5 * 0.8 / 0.75},
        {{2.6, 0, 0, 0, 100}, 0.25, 1.0}, // 2.6 selects Freak Out
    };
    for (const Case& c : cases) {
        Apply(shaper, c.params);
        EXPECT_NEAR(t.Evaluate(c.x), c.y, 1e-12) << c.params[0] << "/" << c.params[2] << "/" << c.params[4] << " x " << c.x;
    }
    // Softness 100 with Clip: the upper knee spans 0.5 to 1.0.
    Apply(shaper, {1, 100, 0, 0, 100});
    EXPECT_DOUBLE_EQ(t.curve.GetUpKnee(), 0.25);
    EXPECT_NEAR(t.Evaluate(0.49), 0.49 / 0.75, 1e-12);
    EXPECT_LT(t.Evaluate(0.75), 1.0);
    // Drive 11 moves the break point to 0.75 x 10^-3.3.
    Apply(shaper, {1, 0, 0, 11, 100});
    EXPECT_NEAR(t.curve.GetXUp(), 0.75 * std::pow(10.0, -3.3), 1e-12);
    EXPECT_EQ(t.Evaluate(0.0), 0.0);
}

TEST(CSimpleWaveShaperTest, OversamplingStagesFollowTheRate)
{
    const std::pair<double, int> cases[] = {{48000, 1}, {44100, 1}, {96000, 1}, {33942, 1}, {33941, 2}, {32000, 2}, {0, 0}};
    for (auto [rate, stages] : cases) {
        CSimpleWaveShaper shaper(2);
        SetUpShaper(shaper, rate, 2);
        EXPECT_EQ(shaper.GetOversampler().GetStagesCount(), stages) << rate;
        if (stages > 0) {
            EXPECT_TRUE(shaper.GetOversampler().GetStage(0).GetDecimator().IsSteep());
        }
    }
    CSimpleWaveShaper shaper(1);
    EXPECT_STREQ(shaper.GetProductInfo().GetName(), "Wave Shaper");
    EXPECT_EQ(shaper.GetInputParamsInfo().GetCount(), 5);
    EXPECT_STREQ(shaper.GetInputParamsInfo().GetAt(3).GetName(), "Drive");
}

TEST(CSimpleWaveShaperTest, ProcessesThroughTheOversampler)
{
    CSimpleWaveShaper shaper(2);
    SetUpShaper(shaper, 48000, 2);
    Apply(shaper, {1, 50, 0, 6, 100});
    // Silence gives exact silence.
    CFilterTestBlock silent(2, 2, 256);
    shaper.Process(silent.data);
    for (const auto& channel : silent.out)
        for (float v : channel)
            EXPECT_EQ(v, 0.0f);
    // A driven sine is clipped: its level stays near the clip value, and a clone continues alike.
    CFilterTestBlock block(2, 2, 4800);
    for (int n = 0; n < 4800; ++n)
        block.in[0][n] = block.in[1][n] = static_cast<float>(0.5 * std::sin(2 * 3.141592653589793 * 100 * n / 48000.0));
    shaper.Process(block.data);
    float peak = 0;
    for (int n = 1000; n < 4800; ++n)
        peak = std::max(peak, std::fabs(block.out[0][n]));
    EXPECT_NEAR(peak, 1.0, 0.05);
    EXPECT_EQ(block.out[0], block.out[1]);
    std::unique_ptr<IFilter> clone(shaper.Clone());
    CFilterTestBlock a(2, 2, 64);
    CFilterTestBlock b(2, 2, 64);
    for (int n = 0; n < 64; ++n)
        a.in[0][n] = b.in[0][n] = 0.3f;
    shaper.Process(a.data);
    clone->Process(b.data);
    EXPECT_EQ(a.out[0], b.out[0]);
    // Mix 0 through the oversampler's filters: the output follows the input (delayed by them).
    Apply(shaper, {1, 50, 0, 6, 0});
    CFilterTestBlock dry(2, 2, 4800);
    for (int n = 0; n < 4800; ++n)
        dry.in[0][n] = 0.25f;
    shaper.Process(dry.data);
    EXPECT_NEAR(dry.out[0].back(), 0.25f, 1e-4);
}
