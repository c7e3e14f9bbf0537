// The LFO effects (chorus, flanger, phaser, tremolo, sweep filter): tempo-synced rates, spread
// and dephase placements, the published "LFO" value at the host's beat, the identities of each
// effect, the bounded feedback loops, the sweep's angle limits, and clones that continue.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/CSimpleAutoFilter.h"
#include "product/effects/CSimpleChorus.h"
#include "product/effects/CSimpleFlanger.h"
#include "product/effects/CSimpleMultiModeFilter.h"
#include "product/effects/CSimplePhaser.h"
#include "product/effects/CSimpleTremolo.h"
#include "product/effects/DelayEffectParams.h"
#include "tests/support/dsp/CFilterHarness.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::Audio::DSP::Algorithm::CLFO;
using Vesk::TestSupport::CFilterHarness;
using Vesk::TestSupport::CTestTransport;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
constexpr double kTable = 4096.0;
using Named = std::vector<std::pair<const char*, double>>;

// The filter's defaults with the named parameters changed.
std::vector<double> Params(const IFilter& filter, Named named)
{
    const auto& infos = filter.GetInputParamsInfo();
    std::vector<double> values;
    for (int i = 0; i < infos.GetCount(); ++i)
        values.push_back(infos.GetAt(i).GetDefault());
    for (const auto& [name, value] : named) {
        bool found = false;
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::string(infos.GetAt(i).GetName()) == name) {
                values[static_cast<size_t>(i)] = value;
                found = true;
            }
        EXPECT_TRUE(found) << name;
    }
    return values;
}

std::vector<float> Constant(int samples, float value)
{
    return std::vector<float>(static_cast<size_t>(samples), value);
}

struct Effect {
    const char* label;
    std::function<IFilter*(int)> make;
    std::function<const CLFO&(const IFilter&, int)> lfo;
    double phaseConstant; // the cycle fraction where a synced LFO stands at the beat
    double onBeat[3];     // the "LFO" output there at "Dephase" 0, 25 and 50 %
};

template <class T>
Effect Row(const char* label, double phaseConstant, double a, double b, double c)
{
    return Effect{label,
                  [](int n) -> IFilter* { return new T(typename T::Config{n}); },
                  [](const IFilter& f, int ch) -> const CLFO& { return dynamic_cast<const T&>(f).GetLFO(ch); },
                  phaseConstant,
                  {a, b, c}};
}

// The chorus's sine peaks on the beat (longest delay), the flanger's and the phaser's stands at
// its trough (shortest delay; they publish the value inverted), the tremolo's and the sweep's
// crosses zero rising.
const Effect kEffects[] = {
    Row<CSimpleChorus>("Chorus", 0.25, 100, 50, 0),        Row<CSimpleFlanger>("Flanger", -0.25, 100, 50, 0),
    Row<CSimplePhaser>("Phaser", -0.25, 100, 50, 0),       Row<CSimpleTremolo>("Tremolo", 0.0, 50, 0, 50),
    Row<CSimpleAutoFilter>("SweepFilter", 0.0, 50, 0, 50),
};

class ModulationSyncTest : public testing::TestWithParam<Effect> {};

// At 120 bpm the synced LFOs run at the division's rate; two channels at full spread sit a
// quarter cycle either side of the common phase, which "Dephase" moves back.
TEST_P(ModulationSyncTest, SyncedRateSpreadAndDephasePlaceTheLFOs)
{
    const Effect& e = GetParam();
    const struct {
        double syncRate, hertz, dephase;
    } cases[] = {{13, 2.0, 0.0}, {19, 0.5, 25.0}, {0, 48.0, 60.0}};
    for (const auto& c : cases) {
        std::unique_ptr<IFilter> filter(e.make(2));
        CFilterHarness harness(*filter, kRate, kBlock, 2);
        CTestTransport transport;
        harness.SetTransport(&transport);
        harness.SetParams(Params(*filter, {{"Sync", 1}, {"Sync Rate", c.syncRate}, {"Spread", 100}, {"Dephase", c.dephase}}));
        (void)harness.Process(Constant(kBlock, 0.1f));
        const double phase = e.phaseConstant - c.dephase / 100.0;
        for (int ch = 0; ch < 2; ++ch) {
            const CLFO& lfo = e.lfo(*filter, ch);
            EXPECT_NEAR(lfo.GetIncrement(), c.hertz * kTable / kRate, 1e-12) << e.label << " " << c.syncRate;
            EXPECT_NEAR(lfo.GetPhaseOffset(), (phase + (ch == 0 ? -0.25 : 0.25)) * kTable, 1e-3)
                << e.label << " channel " << ch << " dephase " << c.dephase;
        }
    }
}

// With "Sync" off the LFO runs at "Rate" and neither the host nor "Dephase" moves it.
TEST_P(ModulationSyncTest, SyncOffRunsAtRateWithoutDephase)
{
    const Effect& e = GetParam();
    std::unique_ptr<IFilter> filter(e.make(1));
    CFilterHarness harness(*filter, kRate, kBlock, 1);
    CTestTransport transport(12345);
    harness.SetTransport(&transport);
    harness.SetParams(Params(*filter, {{"Rate", 3.0}, {"Dephase", 40}, {"Spread", 100}}));
    (void)harness.Process(Constant(kBlock, 0.1f));
    const CLFO& lfo = e.lfo(*filter, 0);
    EXPECT_NEAR(lfo.GetIncrement(), 3.0 * kTable / kRate, 1e-12);
    EXPECT_NEAR(lfo.GetPhaseOffset(), -0.5 * kTable, 1e-9); // one channel: back by half the spread
    EXPECT_NEAR(lfo.GetPhase(), kBlock * 3.0 * kTable / kRate, 1e-9);
}

// The host plays from a position off the beat; once the alignment has glided in, the output read
// on a beat shows where the sine stands there: the phase constant minus "Dephase".
TEST_P(ModulationSyncTest, LFOOutputOnTheBeatFollowsPhaseAndDephase)
{
    const Effect& e = GetParam();
    const double period = kRate / 2.0; // "1/4" at 120 bpm
    const int blocks = 200;
    for (int d = 0; d < 3; ++d) {
        const double dephase = 25.0 * d;
        std::unique_ptr<IFilter> filter(e.make(1));
        CFilterHarness harness(*filter, kRate, kBlock, 1);
        CTestTransport transport(static_cast<int64_t>(period) - int64_t{kBlock} * blocks);
        harness.SetTransport(&transport);
        harness.SetParams(Params(*filter, {{"Sync", 1}, {"Sync Rate", 13}, {"Dephase", dephase}, {"Depth", 0}}));
        for (int b = 0; b < blocks; ++b) {
            (void)harness.Process(Constant(kBlock, 0.1f));
            transport.position += kBlock;
        }
        ASSERT_TRUE(filter->UpdateOutputParams());
        EXPECT_NEAR(filter->GetPrivateOutputParamsValues().GetAt(0), e.onBeat[d], 0.01) << e.label << " dephase " << dephase;
    }
}

// A clone continues with the same LFO positions and audio memories.
TEST_P(ModulationSyncTest, CloneContinuesTheOriginal)
{
    const Effect& e = GetParam();
    std::unique_ptr<IFilter> filter(e.make(2));
    CFilterHarness harness(*filter, kRate, kBlock, 2);
    harness.SetParams(Params(*filter, {{"Rate", 7.0}, {"Spread", 50}}));
    (void)harness.Process(CFilterHarness::Sine(440.0, kRate, 1000));
    std::unique_ptr<IFilter> clone(filter->Clone());
    CFilterHarness cloned(*clone, kRate, kBlock, 2, false);
    const auto input = CFilterHarness::Sine(330.0, kRate, 2000);
    EXPECT_EQ(harness.Process(input), cloned.Process(input)) << e.label;
}

// A skipped block moves the LFO on by the skipped samples (wrapped into the table).
TEST_P(ModulationSyncTest, SkippedBlockAdvancesTheLFO)
{
    const Effect& e = GetParam();
    std::unique_ptr<IFilter> filter(e.make(1));
    CFilterHarness harness(*filter, kRate, kBlock, 1);
    harness.SetParams(Params(*filter, {{"Rate", 13.0}}));
    (void)harness.Process(Constant(100, 0.1f));
    const CLFO& lfo = e.lfo(*filter, 0);
    const double expected = std::fmod(lfo.GetPhase() + 30000.0 * lfo.GetIncrement(), kTable);
    dynamic_cast<CBaseCoreDSPFilter&>(*filter).OnProcessSkipped(30000);
    EXPECT_NEAR(lfo.GetPhase(), expected, 1e-9) << e.label;
}

INSTANTIATE_TEST_SUITE_P(Effects, ModulationSyncTest, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<Effect>& info) { return std::string(info.param.label); });

struct Identity {
    const char* label;
    std::function<IFilter*()> make;
    Named params;
    double factor; // output = factor x input
};

// Settings under which an effect is a plain gain, whatever the LFO does.
TEST(ModulationIdentityTest, SettingsThatLeaveAPlainGain)
{
    const double g6 = Vesk::Math::FunctionsLibrary::FromdB(6.0);
    const double g3 = Vesk::Math::FunctionsLibrary::FromdB(-3.0);
    const Identity cases[] = {
        {"tremolo depth 0", [] { return new CSimpleTremolo({1}); }, {{"Depth", 0}, {"Rate", 9}, {"Gain", 6}}, g6},
        {"chorus delay 0", [] { return new CSimpleChorus({1}); }, {{"Delay", 0}, {"Depth", 100}, {"Rate", 9}, {"Gain", 6}}, g6},
        {"chorus dry", [] { return new CSimpleChorus({1}); }, {{"Dry-Wet", 0}, {"Gain", -3}}, g3},
        {"flanger feedback 0",
         [] { return new CSimpleFlanger({1}); },
         {{"Feedback", 0}, {"Depth", 100}, {"Rate", 9}, {"Gain", 6}},
         g6 / 2},
        {"phaser intensity 0", [] { return new CSimplePhaser({1}); }, {{"Intensity", 0}, {"Dry-Wet", 100}, {"Gain", -3}}, g3},
        {"phaser dry", [] { return new CSimplePhaser({1}); }, {{"Dry-Wet", 0}, {"Feedback", 80}, {"Gain", 6}}, g6},
    };
    const auto input = CFilterHarness::Sine(523.0, kRate, 4800);
    for (const auto& c : cases) {
        std::unique_ptr<IFilter> filter(c.make());
        CFilterHarness harness(*filter, kRate, kBlock, 1);
        harness.SetParams(Params(*filter, c.params));
        const auto out = harness.ProcessMono(input);
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(out[i], c.factor * input[i], 1e-6) << c.label << " at " << i;
    }
}

// At full depth and 1 Hz the tremolo's gain follows ((1 + sin)/2)^2 over one second.
TEST(ModulationIdentityTest, TremoloFollowsTheSquaredRaisedSine)
{
    CSimpleTremolo tremolo({1});
    CFilterHarness harness(tremolo, kRate, kBlock, 1);
    harness.SetParams(Params(tremolo, {{"Depth", 100}, {"Rate", 1}}));
    const auto out = harness.ProcessMono(Constant(48000, 1.0f));
    for (size_t n = 0; n < out.size(); n += 97) {
        const double half = (1.0 + std::sin(2.0 * std::numbers::pi * static_cast<double>(n) / kRate)) / 2.0;
        ASSERT_NEAR(out[n], half * half, 1e-5) << n;
    }
    EXPECT_NEAR(out[36000], 0.0, 1e-6);
}

// The flanger's impulse response at 50 % feedback: half the impulse, then repeats every
// spacing samples, each half the one before (within 40 samples).
std::vector<std::pair<int, double>> Halving(int spacing)
{
    std::vector<std::pair<int, double>> repeats;
    double value = 0.5;
    for (int at = 0; at < 40; at += spacing, value *= 0.5)
        repeats.emplace_back(at, value);
    return repeats;
}

// A ramp of "Gain" steps by the same ratio every sample (equal decibel steps).
TEST(ModulationIdentityTest, GainRampStepsInDecibels)
{
    CSimpleTremolo tremolo({1});
    CFilterHarness harness(tremolo, kRate, kBlock, 1);
    const auto start = Params(tremolo, {{"Depth", 0}, {"Gain", -12}});
    const auto end = Params(tremolo, {{"Depth", 0}, {"Gain", 12}});
    harness.SetParams(start);
    const auto out = harness.ProcessRamp(Constant(4800, 0.25f), start, end);
    const double ratio = Vesk::Math::FunctionsLibrary::FromdB(24.0 / 4800.0);
    EXPECT_NEAR(out[0], 0.25 * Vesk::Math::FunctionsLibrary::FromdB(-12.0), 1e-6);
    for (size_t n = 1; n < out.size(); ++n)
        ASSERT_NEAR(out[n] / out[n - 1], ratio, 1e-5) << n;
}

// Impulse responses of the delay-based effects with the LFO at depth 0 (rate 1000 Hz: 1 ms is
// one sample).
TEST(ModulationIdentityTest, StaticDelaysAndCombs)
{
    const struct {
        const char* label;
        std::function<IFilter*()> make;
        Named params;
        std::vector<std::pair<int, double>> expected; // all other samples 0
    } cases[] = {
        {"chorus fixed delay",
         [] { return new CSimpleChorus({1}); },
         {{"Delay", 10}, {"Depth", 0}, {"Dry-Wet", 50}},
         {{0, 0.5}, {10, 0.5}}},
        {"flanger comb", [] { return new CSimpleFlanger({1}); }, {{"Delay", 10}, {"Depth", 0}, {"Feedback", 50}}, Halving(11)},
        {"flanger one-sample loop",
         [] { return new CSimpleFlanger({1}); },
         {{"Delay", 0}, {"Depth", 0}, {"Feedback", 50}},
         Halving(1)},
        {"phaser 16 stages",
         [] { return new CSimplePhaser({1}); },
         {{"Intensity", 50}, {"Depth", 0}, {"Dry-Wet", 100}},
         {{16, 1.0}}},
        {"phaser 16.5 stages",
         [] { return new CSimplePhaser({1}); },
         {{"Intensity", 51.5625}, {"Depth", 0}, {"Dry-Wet", 100}},
         {{16, 0.5}, {17, 0.5}}},
        {"phaser 32 stages",
         [] { return new CSimplePhaser({1}); },
         {{"Intensity", 100}, {"Depth", 0}, {"Dry-Wet", 100}},
         {{32, 1.0}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<IFilter> filter(c.make());
        CFilterHarness harness(*filter, 1000.0, kBlock, 1);
        harness.SetParams(Params(*filter, c.params));
        harness.Reset();
        const auto out = harness.ProcessMono(CFilterHarness::Impulse(40));
        std::vector<double> want(out.size(), 0.0);
        for (const auto& [at, value] : c.expected)
            want[static_cast<size_t>(at)] = value;
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], want[i], 1e-6) << c.label << " at " << i;
    }
}

// Full feedback would make both loops integrate a steady input; they are held just below 1.
TEST(ModulationFeedbackTest, FullFeedbackStaysBounded)
{
    const struct {
        const char* label;
        std::function<IFilter*()> make;
        Named params;
        double settled; // the output a steady input of 1 settles at
    } cases[] = {
        {"phaser no stage",
         [] { return new CSimplePhaser({1}); },
         {{"Intensity", 0}, {"Feedback", 100}, {"Dry-Wet", 100}},
         1.0 / (1.0 - kMaxLoopGain)},
        {"phaser 8 stages",
         [] { return new CSimplePhaser({1}); },
         {{"Intensity", 25}, {"Feedback", 100}, {"Dry-Wet", 100}, {"Depth", 0}},
         1.0 / (1.0 - kMaxLoopGain)},
        {"flanger",
         [] { return new CSimpleFlanger({1}); },
         {{"Delay", 0}, {"Depth", 0}, {"Feedback", 100}},
         0.5 / (1.0 - kMaxLoopGain)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<IFilter> filter(c.make());
        CFilterHarness harness(*filter, kRate, 1024, 1);
        harness.SetParams(Params(*filter, c.params));
        const auto out = harness.ProcessMono(Constant(240000, 1.0f));
        EXPECT_NEAR(out.back(), c.settled, c.settled * 1e-4) << c.label;
        EXPECT_NEAR(out[200000], out.back(), c.settled * 1e-4) << c.label;
    }
    CSimplePhaser phaser({1});
    CFilterHarness harness(phaser, kRate, kBlock, 1);
    harness.SetParams(Params(phaser, {{"Feedback", 100}}));
    EXPECT_EQ(phaser.GetFeedback(), kMaxLoopGain);
}

// With "Depth" at 0 the sweep filter is the multi-mode filter's section at "Freq".
TEST(SweepFilterTest, DepthZeroIsTheStaticSection)
{
    const auto input = CFilterHarness::Sine(700.0, kRate, 4000, 0.3);
    for (double type : {0.0, 1.0, 2.0, 3.0}) {
        CSimpleAutoFilter sweep({1});
        CFilterHarness swept(sweep, kRate, kBlock, 1);
        swept.SetParams(Params(sweep, {{"Type", type}, {"Freq", 900}, {"Resonance", 30}, {"Depth", 0}, {"Rate", 5}}));
        CSimpleMultiModeFilter reference(CBiquadFilter::Create{1});
        CFilterHarness fixed(reference, kRate, kBlock, 1);
        fixed.SetParams({type, 900.0, 30.0});
        const auto a = swept.ProcessMono(input);
        const auto b = fixed.ProcessMono(input);
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR(a[i], b[i], 1e-5) << "type " << type << " at " << i;
    }
}

TEST(SweepFilterTest, SweptAngleLimits)
{
    const double min = 0.01;
    const struct {
        double omega, v, angle;
    } cases[] = {
        {0.3, 0.0, 0.3},    {0.3, 1.0, 0.6},  {0.5, 1.0, 0.9},  {1.3, 0.0, 0.9},
        {0.3, -0.75, 0.15}, {0.3, -1.0, min}, {0.3, -2.0, min}, {std::nan(""), 0.5, 0.9},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CSimpleAutoFilter::SweptAngle(c.omega, c.v, min), c.angle) << c.omega << " " << c.v;

    CSimpleAutoFilter sweep({1});
    CFilterHarness harness(sweep, kRate, 16, 1);
    harness.SetParams(Params(sweep, {{"Freq", 10000}, {"Depth", 100}, {"Rate", 20}}));
    double widest = 0.0;
    for (int b = 0; b < 300; ++b) {
        (void)harness.Process(Constant(16, 0.1f));
        widest = std::fmax(widest, sweep.GetLastAngle());
    }
    EXPECT_EQ(widest, CSimpleAutoFilter::kMaxAngle);
}

// A channel left standing at the sweep's trough (rate 0, full spread) settles instead of ramping
// away on the memories it had.
TEST(SweepFilterTest, SectionStandingAtTheTroughStaysBounded)
{
    for (double type : {0.0, 1.0}) {
        CSimpleAutoFilter sweep({2});
        CFilterHarness harness(sweep, kRate, kBlock, 2);
        harness.SetParams(Params(sweep, {{"Type", type}, {"Depth", 100}, {"Rate", 0}, {"Resonance", 100}}));
        (void)harness.Process(CFilterHarness::Sine(300.0, kRate, 4800));
        harness.SetParams(Params(sweep, {{"Type", type}, {"Depth", 100}, {"Rate", 0}, {"Resonance", 100}, {"Spread", 100}}));
        const auto out = harness.Process(Constant(96000, 1e-3f))[0];
        float late = 0.0f;
        for (size_t i = 72000; i < out.size(); ++i)
            late = std::fmax(late, std::fabs(out[i]));
        EXPECT_LT(late, 0.01f) << "type " << type;
    }
}

TEST(ChorusTest, ShapeSwitchKeepsThePhase)
{
    CSimpleChorus chorus({1});
    CFilterHarness harness(chorus, kRate, kBlock, 1);
    harness.SetParams(Params(chorus, {{"Rate", 3}}));
    (void)harness.Process(Constant(1000, 0.1f));
    const double phase = chorus.GetLFO(0).GetPhase();
    harness.SetParams(Params(chorus, {{"Rate", 3}, {"Shape", 1}}));
    EXPECT_EQ(chorus.GetShape(), 1);
    EXPECT_EQ(chorus.GetLFO(0).GetPhase(), phase);
    EXPECT_EQ(chorus.GetLFO(0).GetIncrement(), 3.0 * kTable / kRate);
}

TEST(ModulationInfoTest, NamesAndParameterTables)
{
    const struct {
        std::function<IFilter*()> make;
        const char* name;
        std::vector<std::string> params;
    } cases[] = {
        {[] { return new CSimpleChorus({2}); },
         "Chorus",
         {"Delay", "Depth", "Rate", "Sync Rate", "Shape", "Spread", "Dry-Wet", "Sync", "Dephase", "Gain"}},
        {[] { return new CSimpleFlanger({2}); },
         "Flanger",
         {"Delay", "Depth", "Rate", "Sync Rate", "Spread", "Feedback", "Sync", "Dephase", "Gain"}},
        {[] { return new CSimplePhaser({2}); },
         "Phaser",
         {"Intensity", "Depth", "Rate", "Sync Rate", "Spread", "Feedback", "Dry-Wet", "Sync", "Dephase", "Gain"}},
        {[] { return new CSimpleTremolo({2}); }, "Tremolo", {"Depth", "Rate", "Sync Rate", "Spread", "Sync", "Dephase", "Gain"}},
        {[] { return new CSimpleAutoFilter({2}); },
         "Sweep Filter",
         {"Type", "Freq", "Resonance", "Depth", "Rate", "Sync Rate", "Spread", "Sync", "Dephase", "Gain"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<IFilter> filter(c.make());
        const auto& info = filter->GetProductInfo();
        EXPECT_STREQ(info.GetName(), c.name);
        EXPECT_STREQ(info.GetVersion(), "1.1");
        EXPECT_STREQ(info.GetVendor(), "Tarnwick Audio");
        EXPECT_EQ(info.GetCode(), 13);
        const auto& params = filter->GetInputParamsInfo();
        ASSERT_EQ(params.GetCount(), static_cast<int>(c.params.size())) << c.name;
        for (int i = 0; i < params.GetCount(); ++i)
            EXPECT_EQ(params.GetAt(i).GetName(), c.params[static_cast<size_t>(i)]) << c.name;
        ASSERT_EQ(filter->GetPrivateOutputParamsInfo().GetCount(), 1);
        EXPECT_STREQ(filter->GetPrivateOutputParamsInfo().GetAt(0).GetName(), "LFO");
        EXPECT_EQ(filter->GetProcessInfo().GetInputs().GetCount(), 2);
    }
}

} // namespace
