// The delay effects: impulse responses of the echo, the multi-tap delay and the two comb
// filters, tempo-synced delays held within their rings, the bounded loop gain at full feedback,
// the Quiet Mode fade, tail sizes and clones that continue a tail.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "product/effects/CCombFilter.h"
#include "product/effects/CCombFilterIIR.h"
#include "product/effects/CEcho.h"
#include "product/effects/CMultiTapDelay.h"
#include "tests/support/dsp/CFilterHarness.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;
using Vesk::TestSupport::CTestTransport;

namespace {

// Tests that read the state of a filter between blocks can place an event only to within this many
// samples, which is why their limits add one block.
constexpr int kBlock = 64;

// Echo params in table order: Delay, Sync Delay, Feedback, Mix, Sync, Gain, Spillover, Quiet.
std::vector<double> EchoParams(double delayMs, double feedback, double mix, double sync = 0.0, double syncDelay = 13.0,
                               double quiet = 0.0)
{
    // The arguments are not in table order: Sync Delay is the second entry here but the fifth
    // argument. Gain and Spillover stay at 0 and are changed through their param index where a
    // test needs them.
    return {delayMs, syncDelay, feedback, mix, sync, 0.0, 0.0, quiet};
}

// Multi-tap params: Repeats, Delay, Sync Delay, Decay, Spread, Mix, Sync, Gain, Spillover, Quiet.
std::vector<double> TapParams(double repeats, double delayMs, double decay, double spread, double mix, double sync = 0.0,
                              double syncDelay = 13.0, double quiet = 0.0)
{
    // As with the echo, Sync Delay moves: it is the third entry and the seventh argument. Gain and
    // Spillover are the two fixed zeros before Quiet Mode.
    return {repeats, delayMs, syncDelay, decay, spread, mix, sync, 0.0, 0.0, quiet};
}

// Every sample of out matches the sparse expectation (absent indices: 0).
void ExpectSparse(const std::vector<float>& out, const std::map<size_t, double>& expected, const std::string& label)
{
    // Walks the whole output, so a repeat at an unexpected place fails just like a missing one. An
    // expected index at or past the end of the output is never looked at, so the run has to be
    // long enough for each entry. The first mismatch leaves this helper only, not the calling
    // test.
    for (size_t i = 0; i < out.size(); ++i) {
        const auto it = expected.find(i);
        const double want = it == expected.end() ? 0.0 : it->second;
        ASSERT_NEAR(out[i], want, 1e-5) << label << " at sample " << i;
    }
}

struct ImpulseCase {
    const char* label;
    // Returns a new filter that the caller owns. A factory gives each test a fresh delay line.
    std::function<IFilter*()> make;
    // Many cases run at 1000 Hz, where one millisecond is one sample and positions can be read
    // straight from the params.
    double rate;
    std::vector<double> params;
    int samples;
    std::map<size_t, double> expected; // per channel 0
};

// GoogleTest finds this function by its argument type and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const ImpulseCase& c, std::ostream* os)
{
    *os << c.label;
}

class DelayImpulseTest : public testing::TestWithParam<ImpulseCase> {};

// The order matters: the params set the target and the reset then places the delay on it. Without
// the reset a change of delay could glide during the run and smear or shift the repeats.
TEST_P(DelayImpulseTest, ImpulseGivesTheTableOfRepeats)
{
    const ImpulseCase& c = GetParam();
    std::unique_ptr<IFilter> filter(c.make());
    CFilterHarness harness(*filter, c.rate, kBlock, 1);
    harness.SetParams(c.params);
    harness.Reset(); // the delay on its target, as a set-up leaves it
    ExpectSparse(harness.ProcessMono(CFilterHarness::Impulse(c.samples)), c.expected, c.label);
}

// The second value is the longest delay in milliseconds, which sizes the ring: 1000.0 at 1 kHz
// gives the 1024 samples the sync test relies on.
IFilter* MakeEcho(double maxDelay = 8000.0)
{
    return new CEcho(CEcho::Create{2, maxDelay});
}
IFilter* MakeTaps()
{
    // Two channels and room for 8 taps. The ring is sized for the capacity and not for the number
    // of repeats in use.
    return new CMultiTapDelay(CMultiTapDelay::Create{2, 8, 5000.0});
}
IFilter* MakeComb()
{
    return new CCombFilter(CCombFilter::Config{2});
}
IFilter* MakeCombIIR()
{
    return new CCombFilterIIR(CCombFilterIIR::Config{2});
}

// The gain ratio between neighbouring taps at full decay with four repeats, about 0.178 or -15 dB,
// so that four such steps make 0.001 or -60 dB. Decaying down, the taps are 1, q, q^2 and q^3.
// Upwards they are q^4 = 0.001, q^3, q^2 and q, so the last one stays below 1.
const double kQ = std::pow(0.001, 0.25);

// 10 ms at 48 kHz are 480 samples, so the echo repeats at 481, 962 and 1443, and its run of 1500
// stops before the fourth. The comb without feedback has its one copy at exactly 48. In the
// feedback comb a negative gain flips the sign on each pass: -0.5, 0.25, -0.125.
INSTANTIATE_TEST_SUITE_P(
    Delays, DelayImpulseTest,
    testing::Values(
        // Defaults: half the input, no repeat without feedback.
        ImpulseCase{"EchoDefaults", [] { return MakeEcho(); }, 1000.0, EchoParams(500, 0, 50), 2000, {{0, 0.5}}},
        // The loop delay is the delay plus one frame; each repeat is multiplied by the feedback.
        ImpulseCase{"EchoFeedback50",
                    [] { return MakeEcho(); },
                    48000.0,
                    EchoParams(10, 50, 100),
                    1500,
                    {{481, 0.5}, {962, 0.25}, {1443, 0.125}}},
        ImpulseCase{
            "EchoZeroDelay", [] { return MakeEcho(); }, 1000.0, EchoParams(0, 50, 100), 4, {{1, 0.5}, {2, 0.25}, {3, 0.125}}},
        // No feedback: the tap sum, no further repeats.
        ImpulseCase{"TapsDefaults", [] { return MakeTaps(); }, 1000.0, TapParams(1, 500, 0, 0, 50), 1200, {{0, 0.5}, {500, 0.5}}},
        ImpulseCase{"TapsFour",
                    [] { return MakeTaps(); },
                    1000.0,
                    TapParams(4, 100, 0, 0, 100),
                    600,
                    {{100, 1.0}, {200, 1.0}, {300, 1.0}, {400, 1.0}}},
        ImpulseCase{"TapsDecayDown",
                    [] { return MakeTaps(); },
                    1000.0,
                    TapParams(4, 100, 100, 0, 100),
                    600,
                    {{100, 1.0}, {200, kQ}, {300, kQ* kQ}, {400, kQ* kQ* kQ}}},
        ImpulseCase{"TapsDecayUp",
                    [] { return MakeTaps(); },
                    1000.0,
                    TapParams(4, 100, -100, 0, 100),
                    600,
                    {{100, 0.001}, {200, kQ* kQ* kQ}, {300, kQ* kQ}, {400, kQ}}},
        // 1000 Hz at 48 kHz: a period of 48 samples.
        ImpulseCase{"CombPlus", [] { return MakeComb(); }, 48000.0, {1000, 100}, 200, {{0, 1.0}, {48, 1.0}}},
        ImpulseCase{"CombMinus", [] { return MakeComb(); }, 48000.0, {1000, -100}, 200, {{0, 1.0}, {48, -1.0}}},
        ImpulseCase{"CombDry", [] { return MakeComb(); }, 48000.0, {1000, 0}, 200, {{0, 1.0}}},
        // The feedback loop adds one frame: 49, 98, 147.
        ImpulseCase{"CombIIRPlus",
                    [] { return MakeCombIIR(); },
                    48000.0,
                    {1000, 50},
                    160,
                    {{0, 1.0}, {49, 0.5}, {98, 0.25}, {147, 0.125}}},
        ImpulseCase{"CombIIRMinus",
                    [] { return MakeCombIIR(); },
                    48000.0,
                    {1000, -50},
                    160,
                    {{0, 1.0}, {49, -0.5}, {98, 0.25}, {147, -0.125}}},
        ImpulseCase{"CombIIRDry", [] { return MakeCombIIR(); }, 48000.0, {1000, 0}, 160, {{0, 1.0}}}),
    [](const testing::TestParamInfo<ImpulseCase>& info) { return std::string(info.param.label); });

// At full spread the first and third taps sound only on the left, the second and fourth only on
// the right. The sparse check also proves that each side is silent where the other has its taps.
TEST(MultiTapDelay, SpreadAlternatesTheTapsBetweenTwoChannels)
{
    CMultiTapDelay taps(CMultiTapDelay::Create{2, 8, 5000.0});
    CFilterHarness harness(taps, 1000.0, kBlock, 2);
    harness.SetParams(TapParams(4, 100, 0, 100, 100));
    const auto out = harness.Process(CFilterHarness::Impulse(500));
    ExpectSparse(out[0], {{100, 1.0}, {300, 1.0}}, "left");
    ExpectSparse(out[1], {{200, 1.0}, {400, 1.0}}, "right");

    // At half spread a tap keeps its full gain on its own side and gets 0.5 on the other. The
    // gains are read without processing a block, so setting the params is enough to update them.
    harness.SetParams(TapParams(4, 100, 0, 50, 100));
    EXPECT_DOUBLE_EQ(taps.GetTapGain(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(taps.GetTapGain(1, 0), 0.5);
    EXPECT_DOUBLE_EQ(taps.GetTapGain(0, 1), 0.5);
}

// The delay of 48 samples is a full period at 1000 Hz, where the copy adds up to 2, and half a
// period at 500 Hz, where it cancels to 0. A mix of -100 inverts the copy and swaps the two
// results.
TEST(CombFilters, CurvesShowTheResponseAtTheTarget)
{
    CCombFilter comb(CCombFilter::Config{1});
    CFilterHarness harness(comb, 48000.0, kBlock, 1);
    harness.SetParams({1000, 100});
    EXPECT_NEAR(harness.CurveValue(0, 1000.0), 2.0, 1e-9);
    EXPECT_NEAR(harness.CurveValue(0, 500.0), 0.0, 1e-9);
    harness.SetParams({1000, -100});
    EXPECT_NEAR(harness.CurveValue(0, 1000.0), 0.0, 1e-9);
    EXPECT_NEAR(harness.CurveValue(0, 500.0), 2.0, 1e-9);

    CCombFilterIIR iir(CCombFilterIIR::Config{1});
    CFilterHarness iirHarness(iir, 48000.0, kBlock, 1);
    iirHarness.SetParams({1000, 0});
    (void)iir.UpdateOutputData();
    // The marks are cleared by hand so that those found below can only come from the change of
    // feedback, which has to refresh both curves although the frequency stays the same.
    iir.GetOutputCurvesDirtyFlags().GetAt(0).ClearDirty();
    iir.GetOutputCurvesDirtyFlags().GetAt(1).ClearDirty();
    iirHarness.SetParams({1000, 50}); // only the feedback changes
    EXPECT_TRUE(iir.UpdateOutputData());
    EXPECT_TRUE(iir.GetOutputCurvesDirtyFlags().GetAt(0).IsDirty());
    EXPECT_TRUE(iir.GetOutputCurvesDirtyFlags().GetAt(1).IsDirty());
    // The change was taken by the call before, so a second refresh has nothing to report.
    EXPECT_FALSE(iir.UpdateOutputData());
}

// A new frequency glides: nine tenths of the change within 40 ms.
TEST(CombFilters, FrequencyChangeGlides)
{
    CCombFilter comb(CCombFilter::Config{1});
    // Blocks of 96 divide the 1920 samples of 40 ms evenly, so the delay can be read exactly at
    // that time.
    CFilterHarness harness(comb, 48000.0, 96, 1);
    harness.SetParams({1000, 100});
    harness.Reset(); // on the first target, as after a set-up
    harness.SetParams({2000, 100});
    (void)harness.ProcessMono(CFilterHarness::Silence(96));
    // 1000 Hz is a delay of 48 samples and 2000 Hz one of 24. After a single block the delay must
    // have left the first and not yet reached the second.
    EXPECT_GT(comb.GetCurrentDelay(), 24.0);
    EXPECT_LT(comb.GetCurrentDelay(), 48.0);
    (void)harness.ProcessMono(CFilterHarness::Silence(1920 - 96));
    // 40 ms have passed in total, so a tenth of the change of 24 samples is still to go: 24 + 2.4
    // = 26.4.
    EXPECT_NEAR(comb.GetCurrentDelay(), 24.0 + 2.4, 0.01);
}

// Full feedback would let a steady input grow without bound; the loop gain stops at 0.999, so
// the output settles below 1 / (1 - 0.999).
TEST(DelayFeedback, FullFeedbackStaysBounded)
{
    // A constant input is the worst case for a positive loop gain, because each pass adds up with
    // the same sign. After 20000 samples the echo, whose loop is one sample long here, has
    // settled.
    const std::vector<float> dc(20000, 1.0f);
    CEcho echo(CEcho::Create{1, 1000.0});
    CFilterHarness echoRun(echo, 1000.0, kBlock, 1);
    echoRun.SetParams(EchoParams(0, 100, 100));
    const std::vector<float> echoed = echoRun.ProcessMono(dc);
    EXPECT_DOUBLE_EQ(echo.GetLoopGain(), kMaxLoopGain);
    // With only the wet signal heard, the sum is 0.999 / (1 - 0.999) = 999. The lower limit shows
    // that the loop gain was held just under 1 and not cut much further.
    EXPECT_LT(echoed.back(), 1000.0f);
    EXPECT_GT(echoed.back(), 900.0f);

    // Includes a negative value, which has to be limited by its magnitude, and 250, which lies
    // beyond full feedback and must end at the same limit.
    for (double feedback : {100.0, -100.0, 250.0}) {
        CCombFilterIIR iir(CCombFilterIIR::Config{1});
        CFilterHarness iirRun(iir, 48000.0, kBlock, 1);
        iirRun.SetParams({22000, feedback});
        const std::vector<float> rung = iirRun.ProcessMono(dc);
        EXPECT_DOUBLE_EQ(std::fabs(iir.GetLine().loopGain), kMaxLoopGain) << feedback;
        // Each sample is checked rather than just the last, because with an alternating sign the
        // peak need not be at the end.
        for (float y : rung)
            ASSERT_LT(std::fabs(y), 1000.0f) << feedback;
    }
}

struct SyncCase {
    double tempo;
    // The note value that the tempo counts. With 8, a tempo of 120 means eighths, so a quarter
    // note takes twice as long as with 4.
    int32_t denominator;
    // Position in the list of the Sync Delay param, where 13 is "1/4" and 16 is "1/2".
    double index;
    // When false the harness gets no transport at all, so the filter never sees a tempo.
    bool transport;
    double expected; // target delay in samples at 48 kHz
};

// The last two rows show that a synced echo without a usable tempo has a target of 0. It does not
// fall back to the free delay of 500 ms, which would be 24000 samples, and a tempo of 0 does not
// lead to a division by zero.
TEST(EchoSync, TargetFollowsTheTempo)
{
    const SyncCase cases[] = {
        {120.0, 4, 13, true, 24000.0}, // "1/4" at 120 bpm: 0.5 s
        {120.0, 8, 13, true, 48000.0}, // 120 eighths a minute: one quarter note a second
        {120.0, 4, 16, true, 48000.0}, // "1/2"
        {120.0, 4, 13, false, 0.0},    // no tempo seen
        {0.0, 4, 13, true, 0.0},
    };
    for (const SyncCase& c : cases) {
        CEcho echo(CEcho::Create{1, 8000.0});
        CFilterHarness harness(echo, 48000.0, kBlock, 1);
        CTestTransport transport;
        transport.tempo = c.tempo;
        transport.denominator = c.denominator;
        harness.SetTransport(c.transport ? &transport : nullptr);
        harness.SetParams(EchoParams(500, 0, 50, 1, c.index));
        (void)harness.ProcessMono(CFilterHarness::Silence(kBlock));
        EXPECT_DOUBLE_EQ(echo.GetTargetDelay(), c.expected) << c.tempo << " " << c.index;
        EXPECT_DOUBLE_EQ(echo.GetCurrentDelay(), c.expected) << "the first tempo places the delay at once";
    }
}

// "2x" at 30 bpm is 16 s, far beyond rings sized for 1 s at 1 kHz (1024 samples): the delay is
// held at the longest the ring keeps (1023), instead of wrapping to 16000 mod 1024 = 640.
TEST(DelaySync, DelaysLongerThanTheRingsAreHeldAtTheRing)
{
    CTestTransport transport;
    transport.tempo = 30.0;

    CEcho echo(CEcho::Create{1, 1000.0});
    CFilterHarness echoRun(echo, 1000.0, kBlock, 1);
    echoRun.SetTransport(&transport);
    // Index 21 is "2x", two whole notes: eight quarters of 2 s each at 30 bpm.
    echoRun.SetParams(EchoParams(500, 50, 100, 1, 21));
    const std::vector<float> echoed = echoRun.ProcessMono(CFilterHarness::Impulse(1100));
    EXPECT_DOUBLE_EQ(echo.GetTargetDelay(), 1023.0);
    // The held delay of 1023 plus the one frame of the loop puts the repeat at 1024. The second
    // repeat, at 2048, lies outside the run of 1100.
    ExpectSparse(echoed, {{1024, 0.5}}, "echo");

    // Eight taps of the capacity must fit: 16 s spacing is held at (65536 - 1) / 8 samples.
    CMultiTapDelay taps(CMultiTapDelay::Create{1, 8, 5000.0});
    CFilterHarness tapRun(taps, 1000.0, kBlock, 1);
    tapRun.SetTransport(&transport);
    // Only one repeat is in use, yet the spacing is held as if all eight were, so raising Repeats
    // later cannot push a tap past the ring. The limit is 65535 / 8 = 8191.875 samples.
    tapRun.SetParams(TapParams(1, 500, 0, 0, 100, 1, 21));
    (void)tapRun.ProcessMono(CFilterHarness::Silence(kBlock));
    EXPECT_DOUBLE_EQ(taps.GetTargetDelay(), 65535.0 / 8.0);
    EXPECT_LE(8.0 * taps.GetLongestSpacing(), 65535.0);
}

// In Quiet Mode a new delay never glides: the wet signal fades out within 100 ms, the delay
// jumps while silent, and the wet signal is back at full level within another 100 ms.
TEST(DelayQuietMode, FadesOutJumpsAndFadesIn)
{
    struct Row {
        const char* label;
        std::function<IFilter*()> make;
        std::function<std::vector<double>(double delayMs)> params;
        // The two effects are driven through IFilter here, so the rows carry the casts needed to
        // read the delay and the fade. A cast to the wrong class throws and fails the test.
        std::function<double(IFilter&)> current;
        std::function<double(IFilter&)> fade;
    };
    const Row rows[] = {
        {"echo", [] { return MakeEcho(); }, [](double d) { return EchoParams(d, 50, 100, 0, 13, 1); },
         [](IFilter& f) { return dynamic_cast<CEcho&>(f).GetCurrentDelay(); },
         [](IFilter& f) { return dynamic_cast<CEcho&>(f).GetFadeGain(); }},
        {"taps", [] { return MakeTaps(); }, [](double d) { return TapParams(2, d, 0, 0, 100, 0, 13, 1); },
         [](IFilter& f) { return dynamic_cast<CMultiTapDelay&>(f).GetCurrentDelay(); },
         [](IFilter& f) { return dynamic_cast<CMultiTapDelay&>(f).GetFadeGain(); }},
    };
    for (const Row& row : rows) {
        std::unique_ptr<IFilter> filter(row.make());
        CFilterHarness harness(*filter, 48000.0, kBlock, 1);
        harness.SetParams(row.params(10.0));
        const auto sine = CFilterHarness::Sine(440.0, 48000.0, kBlock);
        (void)harness.ProcessMono(CFilterHarness::Silence(4800));
        harness.SetParams(row.params(20.0));
        int jumpedAt = -1;
        int restoredAt = -1;
        double lowest = 1.0;
        // Integer division makes this 6 * 48 = 288 blocks, or 384 ms, which leaves room beyond the
        // 200 ms allowed for both fades. The loop ends earlier once the level is back, and if it
        // never is, restoredAt stays at -1 and the checks below fail.
        for (int block = 0; block < 400 / 64 * 48 && restoredAt < 0; ++block) {
            (void)harness.ProcessMono(sine);
            const double current = row.current(*filter);
            // 10 ms and 20 ms are 480 and 960 samples. Any value in between means that the delay
            // glided, which Quiet Mode must prevent.
            ASSERT_TRUE(current == 480.0 || current == 960.0) << row.label << ": glided to " << current;
            lowest = std::fmin(lowest, row.fade(*filter));
            // The time is taken at the end of the block in which the jump was seen, so it can be
            // up to one block late. The limits below allow for that.
            if (jumpedAt < 0 && current == 960.0)
                jumpedAt = (block + 1) * kBlock;
            if (jumpedAt >= 0 && row.fade(*filter) == 1.0)
                restoredAt = (block + 1) * kBlock;
        }
        EXPECT_GT(jumpedAt, 0) << row.label;
        EXPECT_LE(jumpedAt, 4800 + kBlock) << row.label;
        EXPECT_GT(restoredAt, jumpedAt) << row.label;
        EXPECT_LE(restoredAt - jumpedAt, 4800 + kBlock) << row.label;
        // The gain is sampled only between blocks, so the test asks for nearly silent and not for
        // exactly 0.
        EXPECT_LT(lowest, 0.02) << row.label;
    }
}

// The counterpart of the test above. After one block at 480 samples the new target is 960, and one
// block later the delay is on its way between them while the wet level has stayed at 1.
TEST(DelayQuietMode, OffGlidesTheDelay)
{
    CEcho echo(CEcho::Create{1, 8000.0});
    CFilterHarness harness(echo, 48000.0, kBlock, 1);
    harness.SetParams(EchoParams(10, 50, 100));
    (void)harness.ProcessMono(CFilterHarness::Silence(kBlock));
    harness.SetParams(EchoParams(20, 50, 100));
    (void)harness.ProcessMono(CFilterHarness::Silence(kBlock));
    EXPECT_GT(echo.GetCurrentDelay(), 480.0);
    EXPECT_LT(echo.GetCurrentDelay(), 960.0);
    EXPECT_DOUBLE_EQ(echo.GetFadeGain(), 1.0);
}

// A ramp of "Gain" steps by a ratio per sample: +6.02 dB over one block doubles the level along
// a geometric curve, sample i at 2^(i / 64) (the dry path alone, at Mix 0).
TEST(DelayRamps, GainRampsByRatio)
{
    // The exact level in dB of a factor of 2, about 6.0206, so that the expected curve is a plain
    // power of 2.
    const double twice = 20.0 * std::log10(2.0);
    struct Row {
        std::function<IFilter*()> make;
        std::vector<double> start;
        int gainParam;
    };
    const Row rows[] = {{[] { return MakeEcho(); }, EchoParams(100, 0, 0), CEcho::kGainParam},
                        {[] { return MakeTaps(); }, TapParams(2, 100, 0, 0, 0), CMultiTapDelay::kGainParam}};
    for (const Row& row : rows) {
        std::unique_ptr<IFilter> filter(row.make());
        CFilterHarness harness(*filter, 48000.0, kBlock, 1);
        harness.SetParams(row.start);
        std::vector<double> end = row.start;
        end[static_cast<size_t>(row.gainParam)] = twice;
        const std::vector<float> out = harness.ProcessRamp(std::vector<float>(kBlock, 0.25f), row.start, end);
        // Sample 0 still has the start level, and the full factor of 2 would fall on the first
        // sample of the next block. Halfway, at sample 32, the output is 0.25 * 2^0.5 = 0.354,
        // where a linear ramp would give 0.375, so the tolerance tells the two apart.
        for (int i = 0; i < kBlock; ++i)
            ASSERT_NEAR(out[static_cast<size_t>(i)], 0.25 * std::pow(2.0, i / 64.0), 1e-5) << i;
    }
}

TEST(DelayTails, TailSizes)
{
    CEcho echo(CEcho::Create{1, 8000.0});
    CFilterHarness echoRun(echo, 44100.0, kBlock, 1);
    echoRun.SetParams(EchoParams(500, 50, 50));
    EXPECT_EQ(echo.GetTailSize(), 0) << "no block processed yet";
    (void)echoRun.ProcessMono(CFilterHarness::Silence(kBlock));
    // 352800 samples are the longest delay of 8 s at 44100 Hz, so the tail is based on the
    // capacity and not on the 500 ms in use. The factor 4.5 / ln 2 is about 6.49 passes through a
    // loop of gain 0.5, and the sum is rounded to the nearest sample.
    EXPECT_EQ(echo.GetTailSize(), static_cast<int32_t>(std::floor(352800.0 * 4.5 / std::log(2.0) + 0.5)));
    echoRun.SetParams(EchoParams(500, 100, 50));
    (void)echoRun.ProcessMono(CFilterHarness::Silence(kBlock));
    // Full feedback reports -1 in place of a length, even though the loop gain itself is held just
    // below 1.
    EXPECT_EQ(echo.GetTailSize(), -1);
    echoRun.SetParams(EchoParams(500, 0, 50));
    (void)echoRun.ProcessMono(CFilterHarness::Silence(kBlock));
    EXPECT_EQ(echo.GetTailSize(), 0);

    CMultiTapDelay taps(CMultiTapDelay::Create{1, 8, 5000.0});
    CFilterHarness tapRun(taps, 44100.0, kBlock, 1);
    tapRun.SetParams(TapParams(1, 500, 0, 0, 50));
    // Unlike the echo, the tap delay reports its tail before any block was processed. The value is
    // 8 s at 44100 Hz, far more than the single tap at 500 ms, or 22050 samples.
    EXPECT_EQ(taps.GetTailSize(), 352800);

    CCombFilter comb(CCombFilter::Config{1});
    CFilterHarness combRun(comb, 48000.0, kBlock, 1);
    combRun.SetParams({1000, 50});
    // Puts the delay on its target of 48 samples, so the tail can be read without waiting for a
    // glide.
    combRun.Reset();
    EXPECT_EQ(comb.GetTailSize(), 48);
    combRun.SetParams({22000, 50});
    (void)combRun.ProcessMono(CFilterHarness::Silence(48000));
    EXPECT_EQ(comb.GetTailSize(), 2);

    CCombFilterIIR iir(CCombFilterIIR::Config{1});
    CFilterHarness iirRun(iir, 48000.0, kBlock, 1);
    iirRun.SetParams({1000, 50});
    iirRun.Reset();
    EXPECT_EQ(iir.GetTailSize(), 48);
}

// A clone carries the rings with their contents: it continues the tail its original started.
TEST(DelayClones, CloneContinuesTheTail)
{
    const std::function<IFilter*()> makers[] = {[] { return MakeEcho(1000.0); }, [] { return MakeTaps(); },
                                                [] { return MakeComb(); }, [] { return MakeCombIIR(); }};
    // Entry i belongs to maker i, so the two arrays have to be kept in the same order.
    const std::vector<double> params[] = {EchoParams(100, 50, 100), TapParams(3, 100, 30, 0, 100), {200, 100}, {200, 70}};
    for (size_t i = 0; i < 4; ++i) {
        std::unique_ptr<IFilter> original(makers[i]());
        CFilterHarness run(*original, 1000.0, kBlock, 1);
        run.SetParams(params[i]);
        (void)run.ProcessMono(CFilterHarness::Sine(90.0, 1000.0, 50));
        // Copied in mid-signal, after 50 samples. For the echo and the taps, whose delay is 100
        // samples at this rate, nothing delayed has been heard yet, so the clone can only produce
        // the tail from what its ring holds.
        std::unique_ptr<IFilter> copy(original->Clone());
        CFilterHarness copyRun(*copy, 1000.0, kBlock, 1, false);
        // The original runs first. If the two shared a ring, this run would overwrite it with
        // silence before the clone reads it, and the outputs would differ.
        const auto expected = run.ProcessMono(CFilterHarness::Silence(400));
        const auto cloned = copyRun.ProcessMono(CFilterHarness::Silence(400));
        EXPECT_EQ(cloned, expected) << i;
        double energy = 0.0;
        for (float y : expected)
            energy += std::fabs(y);
        // Two silent outputs would also be equal, so this makes sure that there was a tail to
        // compare.
        EXPECT_GT(energy, 0.1) << i;
    }
}

TEST(DelayEffects, ProductInfoAndParams)
{
    struct Row {
        std::function<IFilter*()> make;
        const char* name;
        const char* version;
        std::vector<std::string> params;
    };
    const Row rows[] = {
        {[] { return MakeEcho(); },
         "Echo",
         "1.3",
         {"Delay", "Sync Delay", "Feedback", "Mix", "Sync", "Gain", "Spillover", "Quiet Mode"}},
        {[] { return MakeTaps(); },
         "MultiTap Delay",
         "1.3",
         {"Repeats", "Delay", "Sync Delay", "Decay", "Spread", "Mix", "Sync", "Gain", "Spillover", "Quiet Mode"}},
        {[] { return MakeComb(); }, "Comb Filter", "1.0", {"Freq", "Mix"}},
        {[] { return MakeCombIIR(); }, "Comb Filter IIR", "1.0", {"Freq", "Feedback"}},
    };
    for (const Row& row : rows) {
        std::unique_ptr<IFilter> filter(row.make());
        const auto& info = filter->GetProductInfo();
        EXPECT_STREQ(info.GetName(), row.name);
        EXPECT_STREQ(info.GetVersion(), row.version);
        EXPECT_STREQ(info.GetVendor(), "Tarnwick Audio");
        EXPECT_EQ(info.GetCode(), 13);
        // The order of the names matters as well as their spelling, because EchoParams and
        // TapParams fill their values by position.
        const auto& params = filter->GetInputParamsInfo();
        // Stops the test on a wrong count, as the loop below would otherwise index past the
        // expected names.
        ASSERT_EQ(params.GetCount(), static_cast<int>(row.params.size())) << row.name;
        for (int i = 0; i < params.GetCount(); ++i)
            EXPECT_STREQ(params.GetAt(i).GetName(), row.params[static_cast<size_t>(i)].c_str()) << row.name;
    }
}

TEST(Echo, SpilloverSwitchIsReported)
{
    CEcho echo(CEcho::Create{1, 8000.0});
    CFilterHarness harness(echo, 48000.0, kBlock, 1);
    EXPECT_FALSE(echo.IsSpilloverEnabled());
    std::vector<double> params = EchoParams(500, 0, 50);
    // EchoParams leaves this entry at 0, which is also the state the filter reports before any
    // params are set.
    params[CEcho::kSpilloverParam] = 1.0;
    harness.SetParams(params);
    EXPECT_TRUE(echo.IsSpilloverEnabled());
}

} // namespace
