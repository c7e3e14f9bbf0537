// The swoop wah: the pedal position driven by hand, by a tempo-synced LFO and by the envelope,
// the peaking section between the Lo and Hi settings, and designs held below Nyquist.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IParamPositionMapper.h"
#include "product/effects/CSwoopWah.h"
#include "tests/support/dsp/CFilterHarness.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;
using Vesk::TestSupport::CTestTransport;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

std::vector<double> Params(std::initializer_list<std::pair<int, double>> changes = {})
{
    std::vector<double> values = {0, 0, 0, 0, 0, 50, 10, 500, 400, 1, 0, 0, 2200, 1, 0, 0, 0, 0.5, 13, 0, 0, 0};
    for (const auto& [index, value] : changes)
        values[static_cast<size_t>(index)] = value;
    return values;
}

double Pedal(CSwoopWah& wah)
{
    (void)wah.UpdateOutputParams();
    return wah.GetPrivateOutputParamsValues().GetAt(0);
}

// An LFO wah at full depth over silence; the pedal after each block in a row of times (s).
std::vector<double> PedalAt(const std::vector<double>& params, const std::vector<double>& seconds)
{
    // Blocks of 48 samples end exactly on every eighth of a second.
    constexpr int kStep = 48;
    CSwoopWah wah(1);
    CFilterHarness harness(wah, kRate, kStep);
    CTestTransport transport;
    harness.SetTransport(&transport);
    harness.SetParams(params);
    std::vector<double> pedals;
    int64_t done = 0;
    for (double s : seconds) {
        const auto until = static_cast<int64_t>(s * kRate);
        for (; done < until; done += kStep) {
            harness.ProcessMono(CFilterHarness::Silence(kStep));
            transport.position += kStep;
        }
        pedals.push_back(Pedal(wah));
    }
    return pedals;
}

TEST(SwoopWahTest, SyncedLfoMovesThePedalAtTheHostTempo)
{
    using P = CSwoopWah::EParam;
    const std::vector<double> times = {0.125, 0.25, 0.375, 0.5};
    const struct {
        const char* label;
        std::vector<double> params;
        std::vector<double> pedals;
    } cases[] = {
        // "1/4" at 120 bpm: 2 Hz, the cosine starts at the top.
        {"quarter", Params({{P::kAutoMode, 1}, {P::kAutoType, 1}, {P::kDepth, 100}, {P::kSync, 1}}), {50, 0, 50, 100}},
        // "1/8": 4 Hz.
        {"eighth",
         Params({{P::kAutoMode, 1}, {P::kAutoType, 1}, {P::kDepth, 100}, {P::kSync, 1}, {P::kSyncRate, 10}}),
         {0, 100, 0, 100}},
        // Phase 25 %: a quarter cycle later.
        {"phase",
         Params({{P::kAutoMode, 1}, {P::kAutoType, 1}, {P::kDepth, 100}, {P::kSync, 1}, {P::kPhase, 25}}),
         {100, 50, 0, 50}},
        // Free running at "Rate" 1 Hz: the phase has no effect without sync.
        {"free",
         Params({{P::kAutoMode, 1}, {P::kAutoType, 1}, {P::kDepth, 100}, {P::kRate, 1}, {P::kPhase, 25}}),
         {85.36, 50, 14.64, 0}},
        // Negative depth pushes the pedal from "Position" down.
        {"negative",
         Params({{P::kAutoMode, 1}, {P::kAutoType, 1}, {P::kDepth, -100}, {P::kSync, 1}, {P::kPosition, 100}}),
         {50, 100, 50, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<double> pedals = PedalAt(c.params, times);
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(pedals[i], c.pedals[i], 0.5) << c.label << " at " << times[i];
    }
}

TEST(SwoopWahTest, SwingMixesTheSwingWave)
{
    using P = CSwoopWah::EParam;
    // -100 %: only the swing wave (+1 at the cycle's ends, -1 over a wide middle).
    const std::vector<double> minus =
        PedalAt(Params({{P::kAutoMode, 1}, {P::kAutoType, 1}, {P::kDepth, 100}, {P::kSync, 1}, {P::kSwing, -100}}), {0.25, 0.5});
    EXPECT_NEAR(minus[0], 0.0, 0.5);
    EXPECT_NEAR(minus[1], 100.0, 0.5);
    // +100 %: inverted and half a cycle later, so the same shape.
    const std::vector<double> plus =
        PedalAt(Params({{P::kAutoMode, 1}, {P::kAutoType, 1}, {P::kDepth, 100}, {P::kSync, 1}, {P::kSwing, 100}}), {0.25, 0.5});
    EXPECT_NEAR(plus[0], 0.0, 0.5);
    EXPECT_NEAR(plus[1], 100.0, 0.5);
}

TEST(SwoopWahTest, PeakFollowsThePedalBetweenLoAndHi)
{
    using P = CSwoopWah::EParam;
    const struct {
        double position;
        double frequency;
        double lowestDb;
        double highestDb;
    } cases[] = {{0, 400, 11.5, 12.5}, {100, 2200, 11.5, 12.5}, {100, 400, -0.1, 2.0}, {0, 2200, -0.1, 2.0}};
    for (const auto& c : cases) {
        CSwoopWah wah(1);
        CFilterHarness harness(wah, kRate, kBlock);
        harness.SetParams(Params({{P::kLoPeak, 12}, {P::kHiPeak, 12}, {P::kPosition, c.position}}));
        const double gain = harness.MeasureGainDb(c.frequency);
        EXPECT_GE(gain, c.lowestDb) << c.position << " " << c.frequency;
        EXPECT_LE(gain, c.highestDb) << c.position << " " << c.frequency;
    }
    CSwoopWah wah(1);
    CFilterHarness harness(wah, kRate, kBlock);
    harness.SetParams(Params({{P::kLoPeak, 12}, {P::kHiPeak, 12}, {P::kPosition, 100}}));
    ASSERT_TRUE(wah.UpdateOutputData());
    EXPECT_NEAR(harness.CurveValue(0, 400.0), 12.0, 0.01);
    EXPECT_NEAR(harness.CurveValue(1, 2200.0), 12.0, 0.01);
    EXPECT_NEAR(harness.CurveValue(2, 2200.0), 12.0, 0.01);
}

TEST(SwoopWahTest, EnvelopeOfTheChannelsMeanMovesThePedal)
{
    using P = CSwoopWah::EParam;
    CSwoopWah wah(2);
    CFilterHarness harness(wah, kRate, kBlock, 2);
    harness.SetParams(Params({{P::kAutoMode, 1}, {P::kDepth, 100}, {P::kAttack, 1}}));
    harness.ProcessMono(std::vector<float>(4800, 1.0f));
    EXPECT_NEAR(Pedal(wah), 100.0, 0.5); // a level of 1 moves the pedal by the depth
    EXPECT_EQ(wah.GetTailSize(), 3 * 24000);
}

TEST(SwoopWahTest, AttackControlReachesItsMaximumAtTheTop)
{
    CSwoopWah wah(1);
    const auto& info = wah.GetInputParamsInfo().GetAt(CSwoopWah::kAttack);
    EXPECT_NEAR(info.GetPositionMapper()->PositionToValue(1.0), 1000.0, 1e-9);
    EXPECT_NEAR(info.GetPositionMapper()->ValueToPosition(1000.0), 1.0, 1e-9);
}

TEST(SwoopWahTest, CentreAboveNyquistStaysStable)
{
    using P = CSwoopWah::EParam;
    CSwoopWah wah(1);
    CFilterHarness harness(wah, 32000.0, kBlock);
    harness.SetParams(Params({{P::kHiFreq, 22000}, {P::kHiPeak, 20}, {P::kPosition, 100}}));
    const std::vector<float> out = harness.ProcessMono(CFilterHarness::Sine(5000.0, 32000.0, 32000));
    for (float v : out)
        ASSERT_LT(std::fabs(v), 20.0f);
}

} // namespace
