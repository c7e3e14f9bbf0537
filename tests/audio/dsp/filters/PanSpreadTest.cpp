#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "audio/dsp/filters/CSimplePan.h"
#include "audio/dsp/filters/CStereoSpread.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using namespace StripFilterTest;

namespace {

// A block of sines passed bit for bit: pan and spread at their neutral settings, and any
// setting on one channel, which has no opposite channel to mix.
struct PassCase {
    const char* label;
    std::function<IFilter*()> make;
    CProcessSetup setup;
    int channels;
    std::vector<double> params; // set after set-up; empty: none set
};

std::vector<PassCase> PassCases()
{
    const auto pan = [] { return new CSimplePan(); };
    const auto spread = [] { return new CStereoSpread(); };
    return {
        {"pan: centre copies", pan, MakeSetup(32), 2, {}},
        {"pan: mono passes whatever the pan", pan, MakeSetup(32, 1, 1, false), 1, {100.0}},
        {"spread: full width copies", spread, MakeSetup(64), 2, {}},
        {"spread: mono passes whatever the spread", spread, MakeSetup(32, 1, 1), 1, {0.0}},
    };
}

} // namespace

TEST(PanSpreadTest, NeutralOrMonoPassesBitForBit)
{
    for (const PassCase& c : PassCases()) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<IFilter> filter(c.make());
        filter->Setup(c.setup, 48000.0);
        if (!c.params.empty())
            SetParams(*filter, c.params);
        Block block(c.channels, c.channels, c.setup.maxBlockSize);
        block.FillSines();
        filter->Process(block.data);
        EXPECT_EQ(block.out, block.in);
    }
}

TEST(CSimplePanTest, PanLawGains)
{
    CSimplePan pan;
    pan.Setup(MakeSetup(16), 48000.0);
    EXPECT_EQ(pan.kPercent, 0.009999999776482582);
    struct Case {
        double pan;
        float left;
        float right;
    };
    for (const Case c : {Case{0.0, 1.0f, 1.0f}, Case{100.0, 1.1175870895385742e-8f, 1.0f},
                         Case{-100.0, 1.0f, 1.1175870895385742e-8f}, Case{50.0, 0.3333333432674408f, 1.0f},
                         Case{25.0, 0.6000000238418579f, 1.0f}, Case{-25.0, 1.0f, 0.6000000238418579f}}) {
        SetParams(pan, {c.pan});
        EXPECT_EQ(pan.GetLeftGain(), c.left) << c.pan;
        EXPECT_EQ(pan.GetRightGain(), c.right) << c.pan;
    }
}

TEST(CSimplePanTest, RampMovesThePositionEverySample)
{
    CSimplePan pan;
    pan.Setup(MakeSetup(8), 48000.0);
    Block block(2, 2, 8);
    std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
    std::fill(block.in[1].begin(), block.in[1].end(), 1.0f);
    auto variations = MakeVariations(pan, 0.0, 8.0, {1.0});
    block.data.variations = variations.get();
    pan.Process(block.data);
    const double c = CSimplePan::kPercent;
    double p = 0.0;
    for (size_t k = 0; k < 8; ++k) {
        const double g = 1.0 / (1.0 + std::fabs(p));
        EXPECT_EQ(block.out[0][k], static_cast<float>((1.0 - p) * g)) << k;
        EXPECT_EQ(block.out[1][k], static_cast<float>((1.0 + p) * g)) << k;
        p += c;
    }
    // The end value is set exactly.
    EXPECT_EQ(pan.GetPosition(), 8.0 * c);

    // A clone keeps position and gains.
    std::unique_ptr<IFilter> clone(pan.Clone());
    auto* copy = dynamic_cast<CSimplePan*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPosition(), pan.GetPosition());
    EXPECT_EQ(copy->GetLeftGain(), pan.GetLeftGain());
}

TEST(CSimplePanTest, ChangesBeforeSetupAreDropped)
{
    CSimplePan pan;
    SetParams(pan, {50.0});
    EXPECT_EQ(pan.GetPosition(), 0.0);
    EXPECT_EQ(pan.GetLeftGain(), 1.0f);
    EXPECT_STREQ(pan.GetProcessInfo().GetName(), "Main");
    EXPECT_EQ(pan.GetProcessInfo().GetIOConfigurations().GetCount(), 0);
}

TEST(CStereoSpreadTest, CoefficientsAndOutputs)
{
    CStereoSpread spread;
    struct Case {
        double spread;
        float left;
        float right;
    };
    // L = 1, R = 0.
    for (const Case c : {Case{0.0, 0.5f, 0.5f}, Case{50.0, 0.6666666865348816f, 0.3333333134651184f},
                         Case{100.0, 1.0f, 0.0f}}) {
        spread.Setup(MakeSetup(4), 48000.0);
        SetParams(spread, {c.spread});
        Block block(2, 2, 4);
        std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
        spread.Process(block.data);
        EXPECT_EQ(block.out[0][3], c.left) << c.spread;
        EXPECT_EQ(block.out[1][3], c.right) << c.spread;
    }
    SetParams(spread, {0.0});
    EXPECT_EQ(spread.GetCrossfeed(), -0.9999999776482582);
    EXPECT_EQ(spread.GetNormalization(), 1.0 / (1.0 + 0.9999999776482582));
    EXPECT_NEAR(spread.GetNormalization(), 0.5000000055879356, 1e-16);
    SetParams(spread, {100.0});
    EXPECT_EQ(spread.GetCrossfeed(), 0.0); // exactly: the full-width short cut applies
    EXPECT_EQ(spread.GetNormalization(), 1.0);
}

TEST(CStereoSpreadTest, ValuesArriveWithoutARateAndOnlyWhenFlagged)
{
    CStereoSpread spread; // not set up: no rate
    SetParams(spread, {50.0});
    EXPECT_NE(spread.GetCrossfeed(), 0.0);
    const double k = spread.GetCrossfeed();

    auto unflagged = MakeParams(spread, {0.0});
    unflagged->ClearDirtyFlags();
    spread.SetInputProperties(*unflagged);
    EXPECT_EQ(spread.GetCrossfeed(), k);
}

TEST(CStereoSpreadTest, RampInPercentPerSample)
{
    CStereoSpread spread;
    spread.Setup(MakeSetup(16), 48000.0);
    Block block(2, 2, 16);
    std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
    auto variations = MakeVariations(spread, 100.0, 84.0, {-1.0});
    block.data.variations = variations.get();
    spread.Process(block.data);
    const double c = CStereoSpread::kPercent;
    double k = 0.0;
    for (size_t s = 0; s < 16; ++s) {
        const double g = 1.0 / (1.0 + std::fabs(k));
        EXPECT_EQ(block.out[0][s], static_cast<float>(1.0 * g)) << s;
        EXPECT_EQ(block.out[1][s], static_cast<float>(-k * g)) << s;
        k -= c;
    }
    EXPECT_EQ(spread.GetCrossfeed(), 84.0 * c - 100.0 * c);
}

// A mono set-up has no opposite channel: a ramp passes the signal too and nothing touches a
// second channel.
TEST(CStereoSpreadTest, MonoSetupPassesARampThrough)
{
    CStereoSpread spread;
    spread.Setup(MakeSetup(32, 1, 1), 48000.0);
    SetParams(spread, {0.0});
    Block block(1, 1, 32);
    block.FillSines();

    auto variations = MakeVariations(spread, 0.0, 40.0, {1.25});
    block.data.variations = variations.get();
    block.ResetOutputs();
    spread.Process(block.data);
    EXPECT_EQ(block.out[0], block.in[0]);
    EXPECT_EQ(spread.GetCrossfeed(), 40.0 * CStereoSpread::kPercent - 100.0 * CStereoSpread::kPercent);
}

TEST(CStereoSpreadTest, ProcessInformationIsTheStereoConfiguration)
{
    CStereoSpread spread;
    const IProcessInfo& info = spread.GetProcessInfo();
    EXPECT_STREQ(info.GetName(), "Main");
    EXPECT_EQ(info.GetInputs().GetCount(), 2);
    EXPECT_EQ(info.GetOutputs().GetCount(), 2);
    ASSERT_EQ(info.GetIOConfigurations().GetCount(), 1);
    EXPECT_STREQ(info.GetIOConfigurations().GetAt(0).GetName(), "Stereo");
    EXPECT_EQ(info.GetDefaultIOConfigurationIndex(), 0);
}
