// The rotator: rotation rates and their glides, the braked angle kept across a save and a
// reload, sanitised stored positions, silent blocks and a hi cut held below Nyquist.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "framework/core/serialization/CIncrementalMemDataObject.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "product/effects/CRotator.h"
#include "tests/support/dsp/CFilterHarness.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

// The parameter defaults, with changes.
std::vector<double> Params(std::initializer_list<std::pair<int, double>> changes = {})
{
    // In the order of the CRotator parameter indices. With these values the rotor turns at 60 rpm
    // (1 Hz), and at 300 rpm (5 Hz) once kSpeed is 1.
    std::vector<double> values = {20, 100, 5000, 0, 0, 0, 0, 60, 300, 13, 7, 0, 0, 100, 0, 100, 0, 0, 0};
    // Changes apply in order, so a repeated index keeps its last value. The index is not
    // range-checked.
    for (const auto& [index, value] : changes)
        values[static_cast<size_t>(index)] = value;
    return values;
}

// Updates the output parameters before reading one, so the value belongs to the last processed
// block and not to an earlier call.
double Output(CRotator& rotator, int index)
{
    (void)rotator.UpdateOutputParams();
    return rotator.GetPrivateOutputParamsValues().GetAt(index);
}

TEST(RotatorTest, AngleFollowsTheRotationAndReverseMirrorsIt)
{
    const struct {
        double reverse;
        double seconds;
        // At 1 Hz a quarter of a second is 90 degrees; in reverse it is 360 - 90 = 270. Half a
        // turn reads 180 in both directions, so the quarter turn is the case that tells them
        // apart.
        double angle;
    } cases[] = {{0, 0.25, 90}, {0, 0.5, 180}, {0, 0.75, 270}, {1, 0.25, 270}, {1, 0.5, 180}};
    for (const auto& c : cases) {
        CRotator rotator(CRotator::Config{1});
        CFilterHarness harness(rotator, kRate, kBlock);
        harness.SetParams(Params({{CRotator::kReverse, c.reverse}}));
        harness.ProcessMono(CFilterHarness::Silence(static_cast<int>(c.seconds * kRate)));
        // A block of 64 samples turns the rotor by 0.48 degrees, so the tolerance of 0.1 also
        // notices a half block gone missing: 12000 samples are 187.5 blocks.
        EXPECT_NEAR(Output(rotator, CRotator::kAngleOutput), c.angle, 0.1) << c.reverse << " " << c.seconds;
    }
}

// A synced rotor at 120 bpm ("1/4": 2 Hz) over silence; the "LFO" output after each block in a
// row of times (s), the transport moving with the blocks.
std::vector<double> SyncedLFOAt(double dephase, const std::vector<double>& seconds)
{
    constexpr int kStep = 48; // blocks end exactly on every eighth of a second
    CRotator rotator(CRotator::Config{1});
    CFilterHarness harness(rotator, kRate, kStep);
    Vesk::TestSupport::CTestTransport transport;
    harness.SetTransport(&transport);
    harness.SetParams(Params({{CRotator::kSync, 1}, {CRotator::kDephase, dephase}}));
    std::vector<double> values;
    int64_t done = 0;
    for (double s : seconds) {
        // The count carries on from one time to the next and just the gap is processed, so the
        // times must ascend.
        for (; done < static_cast<int64_t>(s * kRate); done += kStep) {
            harness.ProcessMono(CFilterHarness::Silence(kStep));
            // Moved after the block, so that the transport shows the position of a block's first
            // sample while it is processed.
            transport.position += kStep;
        }
        values.push_back(Output(rotator, CRotator::kLFOOutput));
    }
    return values;
}

TEST(RotatorTest, SyncedRateAndDephaseFollowTheHostTempo)
{
    const std::vector<double> times = {0.125, 0.25, 0.375, 0.5};
    // At 2 Hz the times are a quarter cycle apart and the output follows 50 + 50 cos: 50, 0, 50,
    // 100. A dephase of 25 moves this row one quarter ahead, so it starts at 0; 50 moves it two
    // quarters, so it starts at 50 and rises.
    const struct {
        double dephase;
        std::vector<double> lfo;
    } cases[] = {{0, {50, 0, 50, 100}}, {25, {0, 50, 100, 50}}, {50, {50, 100, 50, 0}}};
    for (const auto& c : cases) {
        const std::vector<double> lfo = SyncedLFOAt(c.dephase, times);
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(lfo[i], c.lfo[i], 0.5) << c.dephase << " at " << times[i];
    }
}

TEST(RotatorTest, FullSpreadPutsTwoChannelsHalfACycleApart)
{
    CRotator rotator(CRotator::Config{2});
    CFilterHarness harness(rotator, kRate, kBlock, 2);
    // Tremolo only: a constant input comes out as ((1 + v) / 2)^2 for the rotation value v.
    harness.SetParams(
        Params({{CRotator::kTremolo, 100}, {CRotator::kDoppler, 0}, {CRotator::kHiCut, 22000}, {CRotator::kSpread, 100}}));
    // One second is a whole turn at 1 Hz, which the search for the lowest value needs.
    const auto out = harness.Process(std::vector<float>(48000, 1.0f));
    EXPECT_NEAR(out[0][0], 0.25, 1e-4); // a quarter cycle ahead of the common phase
    double lowest = 1.0;
    for (size_t i = 0; i < out[0].size(); ++i) {
        // The root of an output is (1 + v) / 2. Half a cycle apart the second channel has -v, so
        // the two roots add up to 1 at every sample; at the start both are 0.5, the root of 0.25.
        ASSERT_NEAR(std::sqrt(out[0][i]) + std::sqrt(out[1][i]), 1.0, 1e-4) << i;
        lowest = std::fmin(lowest, out[0][i]);
    }
    EXPECT_LT(lowest, 1e-4); // the full swing within one cycle
}

TEST(RotatorTest, SpeedChangeJumpsOrGlidesWithTheAccelerationTime)
{
    CRotator jump(CRotator::Config{1});
    CFilterHarness jumpHarness(jump, kRate, kBlock);
    jumpHarness.SetParams(Params());
    // A block at the slow rate comes first, so that the switch meets a rotor already turning.
    jumpHarness.ProcessMono(CFilterHarness::Silence(kBlock));
    jumpHarness.SetParams(Params({{CRotator::kSpeed, 1}}));
    jumpHarness.ProcessMono(CFilterHarness::Silence(kBlock));
    EXPECT_DOUBLE_EQ(jump.GetCurrentRate(), 5.0); // 300 rpm at once

    CRotator glide(CRotator::Config{1});
    CFilterHarness harness(glide, kRate, kBlock);
    harness.SetParams(Params({{CRotator::kAccel, 2}}));
    harness.ProcessMono(CFilterHarness::Silence(kBlock));
    // The first rate is taken directly, without a glide from standstill, although an acceleration
    // time of 2 s is set.
    EXPECT_DOUBLE_EQ(glide.GetCurrentRate(), 1.0);
    harness.SetParams(Params({{CRotator::kAccel, 2}, {CRotator::kSpeed, 1}}));
    harness.ProcessMono(CFilterHarness::Silence(static_cast<int>(2.0 * kRate)));
    // Nine tenths of the step from 1 Hz to 5 Hz in two seconds.
    EXPECT_NEAR(glide.GetCurrentRate(), 1.0 + 0.9 * 4.0, 0.005);
    // The target moves at once while the current rate is still on its way at about 4.6 Hz: the
    // acceleration time is the time to nine tenths of the step, not to its end.
    EXPECT_DOUBLE_EQ(glide.GetTargetRate(), 5.0);
}

TEST(RotatorTest, BrakeStopsAtOnceAndHoldsTheAngle)
{
    CRotator rotator(CRotator::Config{1});
    CFilterHarness harness(rotator, kRate, kBlock);
    harness.SetParams(Params({{CRotator::kDecel, 3}}));
    harness.ProcessMono(CFilterHarness::Silence(10000));
    harness.SetParams(Params({{CRotator::kDecel, 3}, {CRotator::kBrake, 1}}));
    // Checked before another block runs: the brake takes effect with the parameters and ignores
    // the deceleration time of 3 s.
    EXPECT_EQ(rotator.GetCurrentRate(), 0.0);
    EXPECT_EQ(rotator.GetTargetRate(), 0.0);
    harness.ProcessMono(CFilterHarness::Silence(kBlock));
    // The reference is read after one braked block; the following 4800 samples would be 36 degrees
    // at 1 Hz, but the angle must stay exactly equal.
    const double angle = Output(rotator, CRotator::kAngleOutput);
    harness.ProcessMono(CFilterHarness::Silence(4800));
    EXPECT_EQ(Output(rotator, CRotator::kAngleOutput), angle);
}

TEST(RotatorTest, BrakedAngleIsRestoredOnTheFirstBrakedBlockAfterAReload)
{
    CRotator original(CRotator::Config{2});
    CFilterHarness harness(original, kRate, kBlock, 2);
    harness.SetParams(Params());
    // 30 blocks are 1920 samples, or 14.4 degrees at 1 Hz: far enough from 0 to tell a restored
    // angle from a fresh start.
    harness.ProcessMono(CFilterHarness::Silence(13 * kBlock + 17 * kBlock));
    harness.SetParams(Params({{CRotator::kBrake, 1}}));
    harness.ProcessMono(CFilterHarness::Silence(kBlock));
    const double angle = Output(original, CRotator::kAngleOutput);
    ASSERT_GT(angle, 1.0);
    // The state object has to be brought up to date from the rotor before it is serialized.
    original.UpdatePersistentState();
    Vesk::Serialization::CMemDataObject saved;
    ASSERT_TRUE(original.GetPersistentState()->Serialize(saved));

    CRotator loaded(CRotator::Config{2});
    CFilterHarness loadedHarness(loaded, kRate, kBlock, 2);
    ASSERT_TRUE(loaded.GetPersistentState()->DeSerialize(saved));
    // Reading the stream fills just the state object; this call hands its position to the rotor,
    // which holds it back until the brake is on.
    loaded.ApplyPersistentState();
    loadedHarness.SetParams(Params()); // turning: the position waits
    loadedHarness.ProcessMono(CFilterHarness::Silence(kBlock));
    // One turning block brings the new rotor to about 0.5 degrees, well away from the saved angle,
    // so the later match can come from the stored position alone.
    EXPECT_GT(std::fabs(Output(loaded, CRotator::kAngleOutput) - angle), 1.0);
    loadedHarness.SetParams(Params({{CRotator::kBrake, 1}}));
    loadedHarness.ProcessMono(CFilterHarness::Silence(kBlock));
    EXPECT_NEAR(Output(loaded, CRotator::kAngleOutput), angle, 1e-6);

    // A turning rotor saves no position.
    CRotator turning(CRotator::Config{1});
    CFilterHarness turningHarness(turning, kRate, kBlock);
    turningHarness.SetParams(Params());
    turning.UpdatePersistentState();
    Vesk::Serialization::CMemDataObject none;
    ASSERT_TRUE(turning.GetPersistentState()->Serialize(none));
    double position = 0.0;
    ASSERT_TRUE(none.ReadDouble("position", position));
    // -1 marks the absence of a position, as valid ones are fractions of a cycle from 0 up to 1.
    EXPECT_EQ(position, -1.0);
}

TEST(RotatorTest, StoredPositionIsSanitisedOrMissing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double stored;
        double expected;
    } cases[] = {{0.25, 0.25}, {7.75, 0.75}, {inf, -1.0}, {-inf, -1.0}, {std::nan(""), -1.0}, {-1.0, -1.0}};
    for (const auto& c : cases) {
        Vesk::Serialization::CMemDataObject stream;
        ASSERT_TRUE(stream.WriteDouble("position", c.stored));
        CRotatorState state;
        // A value that cannot be used is replaced, not rejected: reading still succeeds.
        ASSERT_TRUE(state.DeSerialize(stream));
        EXPECT_EQ(state.GetPosition(), c.expected) << c.stored;
    }
    CRotatorState state;
    state.SetPosition(0.5);
    Vesk::Serialization::CIncrementalMemDataObject incremental(nullptr, true, nullptr);
    // An incremental stream without a position means no change, so reading succeeds and 0.5 stays.
    // A complete stream without one fails and resets the position to -1.
    EXPECT_TRUE(state.DeSerialize(incremental));
    EXPECT_EQ(state.GetPosition(), 0.5);
    Vesk::Serialization::CMemDataObject complete;
    EXPECT_FALSE(state.DeSerialize(complete));
    EXPECT_EQ(state.GetPosition(), -1.0);

    // A loaded infinity never reaches the LFOs.
    CRotator rotator(CRotator::Config{1});
    CFilterHarness harness(rotator, kRate, kBlock);
    Vesk::Serialization::CMemDataObject bad;
    ASSERT_TRUE(bad.WriteDouble("position", inf));
    ASSERT_TRUE(rotator.GetPersistentState()->DeSerialize(bad));
    rotator.ApplyPersistentState();
    // The brake is needed here: a stored position is taken up in a braked block, so a turning
    // rotor would not put the infinity to the test.
    harness.SetParams(Params({{CRotator::kBrake, 1}}));
    const std::vector<float> out = harness.ProcessMono(CFilterHarness::Sine(440.0, kRate, kBlock));
    EXPECT_TRUE(std::isfinite(Output(rotator, CRotator::kAngleOutput)));
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(RotatorTest, SilentBlocksOutputExactZerosWhileTheRotorTurns)
{
    CRotator rotator(CRotator::Config{1});
    CFilterHarness harness(rotator, kRate, kBlock);
    harness.SetParams(Params());
    // Sound goes through first, so that the effect has a past signal which could leak into the
    // silent block.
    harness.ProcessMono(CFilterHarness::Sine(200.0, kRate, 4 * kBlock));
    const double before = rotator.GetPosition();

    // Filled with ones, so that a block left unwritten shows up as a failure.
    std::vector<float> out(kBlock, 1.0f);
    CAudioStream stream;
    stream.SetSamples(out.data(), kBlock);
    CAudioStreams outputs(&stream, 1);
    CProcessData data;
    // The process data gets outputs but no inputs; the call must still report the block as
    // handled.
    data.outputs = &outputs;
    data.samplesCount = kBlock;
    EXPECT_TRUE(rotator.ProcessIfNeeded(data));
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
    // Positions count in cycles: 64 samples at 1 Hz are about 0.00133. So soon after the start the
    // position is far from a full turn, so the plain difference needs no wrapping.
    EXPECT_NEAR(rotator.GetPosition() - before, kBlock / kRate, 1e-9);
}

TEST(RotatorTest, HiCutAboveNyquistStaysStable)
{
    CRotator rotator(CRotator::Config{1});
    CFilterHarness harness(rotator, 32000.0, kBlock);
    // Nyquist is 16000 Hz here, below the cut of 20000. The fast speed gives five turns within the
    // one second processed.
    harness.SetParams(Params({{CRotator::kHiCut, 20000}, {CRotator::kSpeed, 1}}));
    const std::vector<float> out = harness.ProcessMono(CFilterHarness::Sine(3000.0, 32000.0, 32000, 0.5));
    // A NaN fails this comparison too, so no separate check for finite values is needed.
    for (float v : out)
        ASSERT_LT(std::fabs(v), 4.0f);
}

} // namespace
