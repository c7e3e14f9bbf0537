/*
 * Checks the gain arithmetic of CSimplePan and CStereoSpread against closed formulas, comparing
 * floats bit for bit almost throughout. Both filters reduce their percent parameter to a position
 * q that is 0 at the neutral setting, and scale their output by 1 / (1 + |q|). Two table-driven
 * tests run either filter through the IFilter interface, one with a ramp inside the block and one
 * with settings that must leave the signal unchanged. The remaining tests use the concrete classes
 * to read gains and coefficients, and to pin how each filter treats values that arrive before
 * Setup.
 */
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

// A ramp over one block of constant input (left 1, right as given): the position q moves by
// step every sample, and each output is its own formula in q scaled by g = 1 / (1 + |q|).
struct RampCase {
    const char* label;
    std::function<IFilter*()> make;
    int samples;
    float rightInput;
    double start;
    double end;
    // Rate is in percent per sample and step is the same change in q, so step = rate * kPercent.
    // The block length must fit as well: samples * rate = end - start, such as 16 * -1 = 84 - 100.
    double rate;
    double step;
    // Output before scaling by g. For pan at q = 0.01 the left channel gives 0.99 / 1.01, about
    // 0.980, and the right gives 1.01 / 1.01 = 1.
    std::function<double(double q)> left;
    std::function<double(double q)> right;
    // Checks of the filter after the block.
    std::function<void(IFilter&)> after;
};

std::vector<RampCase> RampCases()
{
    const double pan = CSimplePan::kPercent;
    const double spread = CStereoSpread::kPercent;
    return {
        {"pan moves the position every sample", [] { return new CSimplePan(); }, 8, 1.0f, 0.0, 8.0, 1.0, pan,
         [](double q) { return 1.0 - q; }, [](double q) { return 1.0 + q; },
         [pan](IFilter& filter) {
             auto& panner = dynamic_cast<CSimplePan&>(filter);
             // The end value is set exactly.
             EXPECT_EQ(panner.GetPosition(), 8.0 * pan);
             // A clone keeps position and gains.
             std::unique_ptr<IFilter> clone(panner.Clone());
             // A failed ASSERT returns from this lambda only, so the remaining ramp cases still
             // run.
             auto* copy = dynamic_cast<CSimplePan*>(clone.get());
             ASSERT_NE(copy, nullptr);
             EXPECT_EQ(copy->GetPosition(), panner.GetPosition());
             EXPECT_EQ(copy->GetLeftGain(), panner.GetLeftGain());
         }},
        {"spread ramps in percent per sample", [] { return new CStereoSpread(); }, 16, 0.0f, 100.0, 84.0, -1.0, -spread,
         [](double) { return 1.0; }, [](double q) { return -q; },
         [spread](IFilter& filter) {
             // About -0.16. It is written as a difference of two products because EXPECT_EQ wants
             // the exact double, and (84 - 100) * spread could round differently.
             EXPECT_EQ(dynamic_cast<CStereoSpread&>(filter).GetCrossfeed(), 84.0 * spread - 100.0 * spread);
         }},
    };
}

} // namespace

TEST(PanSpreadTest, RampMovesEverySample)
{
    for (const RampCase& c : RampCases()) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<IFilter> filter(c.make());
        filter->Setup(MakeSetup(c.samples), 48000.0);
        Block block(2, 2, c.samples);
        std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
        std::fill(block.in[1].begin(), block.in[1].end(), c.rightInput);
        auto variations = MakeVariations(*filter, c.start, c.end, {c.rate});
        // The block holds a raw pointer, so variations has to stay alive until Process returns.
        block.data.variations = variations.get();
        filter->Process(block.data);
        // Both start values map to q = 0: pan 0 directly, and spread 100 because its position is
        // measured from full width.
        double q = 0.0;
        for (size_t k = 0; k < static_cast<size_t>(c.samples); ++k) {
            const double g = 1.0 / (1.0 + std::fabs(q));
            EXPECT_EQ(block.out[0][k], static_cast<float>(c.left(q) * g)) << k;
            EXPECT_EQ(block.out[1][k], static_cast<float>(c.right(q) * g)) << k;
            // Stepping after the comparison means that sample 0 is heard at the start value and
            // the last sample one step short of the end. The pan case therefore reaches 7 *
            // kPercent in its eighth sample, while the stored position afterwards is 8 * kPercent.
            q += c.step;
        }
        c.after(*filter);
    }
}

TEST(PanSpreadTest, NeutralOrMonoPassesBitForBit)
{
    for (const PassCase& c : PassCases()) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<IFilter> filter(c.make());
        // Setup comes before the values because CSimplePan ignores changes made earlier, as
        // ChangesBeforeSetupAreDropped shows.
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
    // kPercent is the float nearest 0.01 widened to double, slightly below 0.01. The expected
    // values here depend on that: pan 100 gives q = 0.99999998, so the left gain is about 2.2e-8 /
    // 2 = 1.1e-8 and not zero.
    EXPECT_EQ(pan.kPercent, 0.009999999776482582);
    struct Case {
        double pan;
        float left;
        float right;
    };
    for (const Case c :
         {Case{0.0, 1.0f, 1.0f}, Case{100.0, 1.1175870895385742e-8f, 1.0f}, Case{-100.0, 1.0f, 1.1175870895385742e-8f},
          Case{50.0, 0.3333333432674408f, 1.0f}, Case{25.0, 0.6000000238418579f, 1.0f}, Case{-25.0, 1.0f, 0.6000000238418579f}}) {
        // The gains follow at once, without a Process call. For pan 25 the left gain is 0.75 /
        // 1.25 = 0.6 and the right 1.25 / 1.25 = 1; a negative pan swaps the two.
        SetParams(pan, {c.pan});
        EXPECT_EQ(pan.GetLeftGain(), c.left) << c.pan;
        EXPECT_EQ(pan.GetRightGain(), c.right) << c.pan;
    }
}

TEST(CSimplePanTest, ChangesBeforeSetupAreDropped)
{
    CSimplePan pan;
    SetParams(pan, {50.0});
    // Still centred, whereas 50 percent would have given a position of about 0.5.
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
    for (const Case c : {Case{0.0, 0.5f, 0.5f}, Case{50.0, 0.6666666865348816f, 0.3333333134651184f}, Case{100.0, 1.0f, 0.0f}}) {
        spread.Setup(MakeSetup(4), 48000.0);
        SetParams(spread, {c.spread});
        Block block(2, 2, 4);
        std::fill(block.in[0].begin(), block.in[0].end(), 1.0f);
        spread.Process(block.data);
        // With this input the outputs are g and -q * g. At spread 50, q is about -0.5 and g about
        // 1 / 1.5, which gives 0.667 and 0.333.
        EXPECT_EQ(block.out[0][3], c.left) << c.spread;
        EXPECT_EQ(block.out[1][3], c.right) << c.spread;
    }
    SetParams(spread, {0.0});
    // Spread 0 falls just short of -1 because 100 * kPercent is just under 1. The normalization is
    // then slightly above 0.5, a difference that shows in double but is rounded away in the float
    // outputs.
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

    // MakeParams flags every value, so the flags are cleared by hand. Had the 0.0 been taken, the
    // crossfeed would move from about -0.5 to about -1.
    auto unflagged = MakeParams(spread, {0.0});
    unflagged->ClearDirtyFlags();
    spread.SetInputProperties(*unflagged);
    EXPECT_EQ(spread.GetCrossfeed(), k);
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

    // 32 samples at 1.25 percent each cover exactly the 40 percent from start to end.
    auto variations = MakeVariations(spread, 0.0, 40.0, {1.25});
    block.data.variations = variations.get();
    block.ResetOutputs();
    spread.Process(block.data);
    EXPECT_EQ(block.out[0], block.in[0]);
    // The coefficient still follows the ramp to its end, about -0.6, although the mono signal is
    // not altered by it.
    EXPECT_EQ(spread.GetCrossfeed(), 40.0 * CStereoSpread::kPercent - 100.0 * CStereoSpread::kPercent);
}

TEST(CStereoSpreadTest, ProcessInformationIsTheStereoConfiguration)
{
    CStereoSpread spread;
    const IProcessInfo& info = spread.GetProcessInfo();
    EXPECT_STREQ(info.GetName(), "Main");
    EXPECT_EQ(info.GetInputs().GetCount(), 2);
    EXPECT_EQ(info.GetOutputs().GetCount(), 2);
    // An ASSERT, since GetAt(0) below needs an entry.
    ASSERT_EQ(info.GetIOConfigurations().GetCount(), 1);
    EXPECT_STREQ(info.GetIOConfigurations().GetAt(0).GetName(), "Stereo");
    EXPECT_EQ(info.GetDefaultIOConfigurationIndex(), 0);
}
