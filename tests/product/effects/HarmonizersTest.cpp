// The harmonizer and the multi-channel harmonizer: parameters, the key's interval table, voices
// that follow detected notes, the level and pan law, the "Antialias" and "Mode" switches, and
// per-channel detection.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/CSimpleHarmonizer.h"
#include "product/effects/CSimpleHarmonizerMultiMono.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;
using Controls = CHarmonizerControls;

namespace {

// Sample counts in the expected values assume this rate. At 48000 Hz, 1 ms is 48 samples, so the
// default 25 ms lookahead is 1200 samples.
constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

// The defaults with some parameters changed.
std::vector<double> Params(std::initializer_list<std::pair<int, double>> changes = {})
{
    // The order is that of the names table in ParamsAndProductInfo: Key, then level and pan of the
    // dry signal, four values for each voice, then Lookahead, Antialias, Mode and Range. Voice 1
    // is on and voice 2 off, so a test that needs voice 2 must switch it on. The same test
    // compares this list with the filters' own defaults.
    std::vector<double> values = {0, 50, 0, 1, 0, 50, 0, 0, 0, 50, 0, 25, 1, 2, 1};
    for (const auto& [index, value] : changes)
        values[static_cast<std::size_t>(index)] = value;
    return values;
}

// Equal-tempered pitch with note 69 at 440 Hz, doubling every 12 notes: note 57 gives 220 Hz and
// note 64 about 329.6 Hz.
double Frequency(double note)
{
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// The change in read delay per sample for a pitch shift. Reading at speed r changes the delay by 1
// - r: 0 semitones gives 0, -12 gives 0.5 and +12 gives -1. Upward shifts are therefore negative,
// as the delay has to shrink.
double RateFor(int semitones)
{
    return 1.0 - std::exp2(semitones / 12.0);
}

// The amplitude of a frequency over the last 0.1 s of a signal.
double Amplitude(const std::vector<float>& signal, double frequency)
{
    const auto count = static_cast<std::size_t>(0.1 * kRate);
    // The signal must hold at least the 4800 samples of the window, because this unsigned
    // subtraction would wrap for a shorter one. Reading only the end keeps the time before
    // detection settles out of the measurement.
    const std::size_t start = signal.size() - count;
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kRate;
        re += signal[start + i] * std::cos(phase);
        im += signal[start + i] * std::sin(phase);
    }
    // Correlating a sine of amplitude A with its own frequency over N samples sums to about A * N
    // / 2, hence the factor 2 / N. Taking the hypotenuse of both sums makes the result independent
    // of the sine's phase.
    return 2.0 * std::hypot(re, im) / static_cast<double>(count);
}

TEST(HarmonizersTest, ParamsAndProductInfo)
{
    CSimpleHarmonizer harmonizer(2);
    CSimpleHarmonizerMultiMono multi(2);
    EXPECT_STREQ(harmonizer.GetProductInfo().GetName(), "Harmonizer");
    EXPECT_STREQ(multi.GetProductInfo().GetName(), "Harmonizer MC");
    const char* names[] = {"Key",      "Dry Level", "Dry Pan", "Voice 1",   "V1 Shift",  "V1 Level", "V1 Pan", "Voice 2",
                           "V2 Shift", "V2 Level",  "V2 Pan",  "Lookahead", "Antialias", "Mode",     "Range"};
    const std::vector<double> defaults = Params();
    // The casts give both list elements the one type a braced list needs, so the same checks run
    // on both harmonizers through the common interface.
    for (IFilter* filter : {static_cast<IFilter*>(&harmonizer), static_cast<IFilter*>(&multi)}) {
        const IConstFilterProductInfo& info = filter->GetProductInfo();
        EXPECT_STREQ(info.GetVendor(), "Tarnwick Audio");
        EXPECT_STREQ(info.GetVersion(), "1.0");
        EXPECT_EQ(info.GetCode(), 13);
        const auto& params = filter->GetInputParamsInfo();
        // A wrong count must end the test here, since the loop below indexes the parameters and
        // the names table together.
        ASSERT_EQ(params.GetCount(), Controls::kParamsCount);
        for (int i = 0; i < Controls::kParamsCount; ++i) {
            EXPECT_STREQ(params.GetAt(i).GetName(), names[i]);
            EXPECT_EQ(params.GetAt(i).GetDefault(), defaults[static_cast<std::size_t>(i)]) << names[i];
        }
        EXPECT_EQ(params.GetAt(Controls::kV1ShiftParam).GetMin(), -7.0);
        EXPECT_EQ(params.GetAt(Controls::kLookaheadParam).GetMin(), 5.0);
        // Shifts are scale degrees and not semitones, so the text for -1 is "-2nd" and the octave
        // stands at 7 steps.
        const struct {
            int param;
            double value;
            const char* text;
        } texts[] = {
            {Controls::kV1ShiftParam, -7, "-Oct"}, {Controls::kV2ShiftParam, 0, "Uni"}, {Controls::kV1ShiftParam, 7, "+Oct"},
            {Controls::kV1ShiftParam, -1, "-2nd"}, {Controls::kKeyParam, 7, "G(Em)"},   {Controls::kRangeParam, 3, "Wide"},
            {Controls::kModeParam, 0, "Fast"},     {Controls::kDryPanParam, 25, "+25"}, {Controls::kVoice2Param, 1, "On"}};
        for (const auto& t : texts)
            EXPECT_EQ(StripFilterTest::TextOf(params.GetAt(t.param).GetValueToText()->ValueToText(t.value)), t.text);
    }
}

TEST(HarmonizersTest, IntervalTableKeepsTheHarmonyInTheKey)
{
    // Rows: Uni, 2nd .. 7th, Oct; columns: the note's position above the key's tonic.
    const int table[8][12] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1},
        {4, 4, 3, 3, 3, 4, 4, 4, 4, 3, 3, 3},
        {5, 5, 5, 5, 5, 6, 5, 5, 5, 5, 5, 5},
        {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 6},
        {9, 9, 9, 9, 8, 9, 9, 9, 9, 8, 8, 8},
        {11, 11, 10, 10, 10, 11, 11, 10, 10, 10, 10, 10},
        {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    };
    // Row 7 lowered by an octave is shift 0, so unison is checked twice: directly as row 0, and as
    // 12 - 12 = 0.
    for (int row = 0; row < 8; ++row)
        for (int p = 0; p < 12; ++p) {
            EXPECT_EQ(Controls::ScaleSemitones(row, p), table[row][p]) << row << " " << p;
            // Downward intervals take the row above them an octave lower: -7 is "-Oct".
            EXPECT_EQ(Controls::ScaleSemitones(row - 7, p), table[row][p] - 12) << row - 7 << " " << p;
        }
    // Two downward cases written out: -7 uses row 0, so 0 - 12 = -12, and -1 uses row 6, so a
    // tonic goes 11 - 12 = -1, down to the leading note.
    EXPECT_EQ(Controls::ScaleSemitones(-7, 5), -12);
    EXPECT_EQ(Controls::ScaleSemitones(-1, 0), -1);
}

// The rate voice 1 (and voice 2) settle on for a sine, through the stereo harmonizer.
TEST(HarmonizersTest, VoicesShiftDetectedNotesByTheKeysIntervals)
{
    // The semitones come from the interval table at position (note - key) mod 12. For key 7, shift
    // 4 and note 66 the position is 59 mod 12 = 11, and row 4 holds 6 there, a diminished fifth.
    // For key 5, shift -3 and note 69 the position is 4, and row 4 gives 7 - 12 = -5.
    const struct {
        int key;
        int shift;
        double note;
        int semitones;
    } cases[] = {{0, 2, 64, 3}, {0, 2, 60, 4},   {0, 2, 66, 4}, {7, 4, 66, 6},  {0, -7, 64, -12},
                 {0, 0, 64, 0}, {2, -1, 50, -1}, {9, 1, 57, 2}, {5, -3, 69, -5}};
    for (const auto& c : cases) {
        // A new filter for each case, so that no rate can be left over from the case before.
        CSimpleHarmonizer harmonizer(2);
        CFilterHarness harness(harmonizer, kRate, kBlock, 2);
        harness.SetParams(Params({{Controls::kKeyParam, c.key},
                                  {Controls::kV1ShiftParam, c.shift},
                                  {Controls::kVoice2Param, 1},
                                  {Controls::kV2ShiftParam, -7}}));
        harness.Reset();
        // Setting a shift alone does not move the voice: the rate stays 0 until a note has been
        // detected.
        EXPECT_EQ(harmonizer.GetVoice(0).taps.increment, 0.0);
        (void)harness.Process(CFilterHarness::Sine(Frequency(c.note), kRate, 12000));
        EXPECT_NEAR(harmonizer.GetLastDetection().note, c.note, 0.1);
        // The detected note may be off by 0.1 semitone, yet the rate has to match exactly. This
        // holds only if the rate is taken from the whole-semitone interval and not from the
        // measured pitch.
        EXPECT_DOUBLE_EQ(harmonizer.GetVoice(0).taps.increment, RateFor(c.semitones)) << c.key << " " << c.shift << " " << c.note;
        // "-Oct" is -12 at every position in the key, so voice 2 has the same expected rate in all
        // cases.
        EXPECT_DOUBLE_EQ(harmonizer.GetVoice(1).taps.increment, RateFor(-12));
    }
}

TEST(HarmonizersTest, TheVoiceSoundsTheHarmonyNote)
{
    // Key C, "+3rd": an E is answered by a G; a C by an E. Dry off, voice 1 alone.
    const struct {
        double note;
        double harmony;
    } cases[] = {{64, 67}, {60, 64}};
    for (const auto& c : cases) {
        CSimpleHarmonizer harmonizer(1);
        CFilterHarness harness(harmonizer, kRate, kBlock);
        // With the dry level at 0, whatever is left at the input note's frequency comes from the
        // voice itself and not from the dry path.
        harness.SetParams(Params({{Controls::kDryLevelParam, 0}, {Controls::kV1ShiftParam, 2}, {Controls::kV1LevelParam, 100}}));
        harness.Reset();
        const std::vector<float> out = harness.ProcessMono(CFilterHarness::Sine(Frequency(c.note), kRate, 24000));
        const double harmony = Amplitude(out, Frequency(c.harmony));
        // The taps of a rotating-delay shifter colour the level of a steady tone; the note itself
        // must be gone.
        EXPECT_GT(harmony, 0.1) << c.note;
        // The limit is relative to the harmony's own level, because that level is not fixed. Both
        // notes of a case lie far enough apart for the 0.1 s window to separate them.
        EXPECT_LT(Amplitude(out, Frequency(c.note)), 0.2 * harmony) << c.note;
    }
}

TEST(HarmonizersTest, LevelsAndPansSpreadOverTheChannels)
{
    // Panning leaves the favoured side at full level and scales the other by (1 - p) / (1 + p): at
    // 50 % that is 0.5 / 1.5 = 1/3. The sides are the first and last channels / 2 channels, so the
    // middle one of three keeps its level under either hard pan, and mono ignores the pan.
    const struct {
        int channels;
        double pan;
        std::vector<double> gains; // voice 1's, for level 80 %
    } cases[] = {{3, 100, {0.0, 0.8, 0.8}},
                 {3, -100, {0.8, 0.8, 0.0}},
                 {2, -50, {0.8, 0.8 / 3.0}},
                 {2, 0, {0.8, 0.8}},
                 {1, 100, {0.8}},
                 {4, 50, {0.8 / 3.0, 0.8 / 3.0, 0.8, 0.8}}};
    for (const auto& c : cases) {
        CSimpleHarmonizer harmonizer(c.channels);
        CSimpleHarmonizerMultiMono multi(c.channels);
        for (IFilter* filter : {static_cast<IFilter*>(&harmonizer), static_cast<IFilter*>(&multi)}) {
            CFilterHarness harness(*filter, kRate, kBlock, c.channels);
            harness.SetParams(
                Params({{Controls::kV1LevelParam, 80}, {Controls::kV1PanParam, c.pan}, {Controls::kDryPanParam, 100}}));
        }
        // The gains are read from the controls after the harnesses are gone, with no audio
        // processed: they follow from the parameters alone.
        for (const Controls* controls : {&harmonizer.GetControls(), &multi.GetControls()})
            for (int j = 0; j < c.channels; ++j) {
                EXPECT_NEAR(controls->VoiceGain(j, 0), c.gains[static_cast<std::size_t>(j)], 1e-12) << c.channels << " " << j;
                // Dry hard right: the first half silent (mono: no pan).
                const bool silent = c.channels > 1 && j < c.channels / 2;
                EXPECT_NEAR(controls->DryGain(j), silent ? 0.0 : 0.5, 1e-12) << c.channels << " " << j;
            }
    }
}

TEST(HarmonizersTest, BothVoicesOffLeaveTheDryGain)
{
    CSimpleHarmonizer harmonizer(2);
    CSimpleHarmonizerMultiMono multi(2);
    const std::vector<float> in = CFilterHarness::Sine(330.0, kRate, 4800);
    for (IFilter* filter : {static_cast<IFilter*>(&harmonizer), static_cast<IFilter*>(&multi)}) {
        CFilterHarness harness(*filter, kRate, kBlock, 2);
        // Voice 2 is off by default, so only voice 1 has to be switched off here.
        harness.SetParams(Params({{Controls::kVoice1Param, 0}, {Controls::kDryPanParam, -30}}));
        harness.Reset();
        const auto out = harness.Process(in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            // Output and input are compared at the same index, so the dry path must not be delayed
            // even though the lookahead stands at 25 ms.
            ASSERT_NEAR(out[0][i], 0.5 * in[i], 1e-7) << i;
            // A pan of -30 lowers the right channel by (1 - 0.3) / (1 + 0.3), giving a gain of
            // about 0.269.
            ASSERT_NEAR(out[1][i], 0.5 * 0.7 / 1.3 * in[i], 1e-7) << i;
        }
    }
}

TEST(HarmonizersTest, SilenceKeepsTheLastIntervals)
{
    CSimpleHarmonizer harmonizer(1);
    CFilterHarness harness(harmonizer, kRate, kBlock);
    harness.SetParams(Params({{Controls::kV1ShiftParam, 2}}));
    harness.Reset();
    (void)harness.Process(CFilterHarness::Silence(4800));
    // Silence before the first note gives no interval to apply, so the rate is still the one Reset
    // left.
    EXPECT_EQ(harmonizer.GetVoice(0).taps.increment, 0.0);
    (void)harness.Process(CFilterHarness::Sine(Frequency(64), kRate, 9600));
    EXPECT_DOUBLE_EQ(harmonizer.GetVoice(0).taps.increment, RateFor(3));
    (void)harness.Process(CFilterHarness::Silence(9600));
    // No Reset lies between the runs. The rate of the E, 3 semitones up, has to outlast 0.2 s of
    // silence instead of falling back to 0.
    EXPECT_DOUBLE_EQ(harmonizer.GetVoice(0).taps.increment, RateFor(3));
}

TEST(HarmonizersTest, AntialiasAndModeSetStagesWindowsAndTail)
{
    // 25 ms at 48 kHz: 1200 samples of lookahead. A lookahead beyond 80 ms (an outside value) is
    // held at 3840 samples, which the lines hold.
    const struct {
        double antialias;
        double mode;
        int stages;
        // Lookahead samples times 3 in mode 2 or 2 in the other modes listed, doubled when the
        // antialias stage is on: 1200 * 3 * 2 = 7200. The last two rows check the limits: 3840 * 3
        // * 2 = 23040 for 500 ms, and 0 for a negative lookahead.
        double window;
        // Rows that give no fifth value use the default 25 ms.
        double lookahead = 25;
    } cases[] = {{1, 2, 1, 7200}, {0, 2, 0, 3600},       {1, 0, 1, 4800}, {0, 1, 0, 2400},
                 {0, 7, 0, 2400}, {1, 2, 1, 23040, 500}, {0, 1, 0, 0, -5}};
    for (const auto& c : cases) {
        CSimpleHarmonizer harmonizer(2);
        CSimpleHarmonizerMultiMono multi(2);
        for (IFilter* filter : {static_cast<IFilter*>(&harmonizer), static_cast<IFilter*>(&multi)}) {
            CFilterHarness harness(*filter, kRate, kBlock, 2);
            harness.SetParams(Params({{Controls::kAntialiasParam, c.antialias},
                                      {Controls::kModeParam, c.mode},
                                      {Controls::kLookaheadParam, c.lookahead}}));
            // The tail takes the stage's doubling out again: a window of 7200 with one stage gives
            // 3600 samples.
            EXPECT_EQ(filter->GetTailSize(), static_cast<int32_t>(c.window / (1 << c.stages)));
        }
        EXPECT_EQ(harmonizer.GetControls().GetActiveStages(), c.stages);
        EXPECT_EQ(multi.GetControls().GetActiveStages(), c.stages);
        EXPECT_EQ(harmonizer.GetVoice(0).taps.windowLength, c.window);
        // Voice 2 is off here, but its window must follow the settings as well.
        EXPECT_EQ(harmonizer.GetVoice(1).taps.windowLength, c.window);
        // The first index is the voice and the second the channel; together with the next check
        // this covers both of each.
        EXPECT_EQ(multi.GetVoice(0, 1).taps.windowLength, c.window);
        EXPECT_EQ(multi.GetVoice(1, 0).taps.windowLength, c.window);
    }
}

CDynamicParamsValues Steps(const std::vector<double>& values)
{
    CDynamicParamsValues steps;
    // The count comes first so that each index written below exists.
    steps.SetCount(static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        steps.SetAt(static_cast<int>(i), values[i]);
    return steps;
}

TEST(HarmonizersTest, RampsStepLevelsAndLookaheadAndOnlyFullSetsCount)
{
    CSimpleHarmonizer harmonizer(2);
    CFilterHarness harness(harmonizer, kRate, kBlock, 2);
    // With Antialias off the window is just 3 times the lookahead, which keeps the expected values
    // below free of the doubling.
    harness.SetParams(Params({{Controls::kAntialiasParam, 0}}));
    // Lookahead 25 -> 35 ms and V1 level 50 -> 70 % over a block: both move every sample.
    std::vector<double> end =
        Params({{Controls::kAntialiasParam, 0}, {Controls::kLookaheadParam, 35}, {Controls::kV1LevelParam, 70}});
    std::vector<double> windows;
    std::vector<double> gains;
    harness.TraceRamp(harmonizer, Params({{Controls::kAntialiasParam, 0}}), end, 100, [&] {
        windows.push_back(harmonizer.GetVoice(0).taps.windowLength);
        gains.push_back(harmonizer.GetControls().VoiceGain(0, 0));
    });
    ASSERT_EQ(windows.size(), 100u);
    // The lookahead gains 10 ms / 100 = 0.1 ms or 4.8 samples per step, and the first sample
    // already includes one step. After 100 steps it is 1200 + 480 = 1680 samples.
    EXPECT_NEAR(windows[0], 3.0 * (1200.0 + 4.8), 1e-9);
    EXPECT_NEAR(windows[99], 3.0 * 1680.0, 1e-9);
    // Fifty steps of 0.2 % lift the level from 50 to 60 %.
    EXPECT_NEAR(gains[49], 0.6, 1e-12);
    EXPECT_EQ(harmonizer.GetTailSize(), 5040);

    // A step set of another size is no ramp: an earlier ramp is not played again.
    harmonizer.SetStepRecord(1, Steps(std::vector<double>(15, 1.0)));
    // The three-value set has to cancel the full set recorded just before it. Had that one been
    // played, the lookahead would have grown by 1 ms to 1728 samples and the window to 5184.
    harmonizer.SetStepRecord(1, Steps({1.0, 1.0, 1.0}));
    harmonizer.AdvanceRamp(1);
    harmonizer.Recompute();
    EXPECT_DOUBLE_EQ(harmonizer.GetVoice(0).taps.windowLength, 3.0 * 1680.0);
}

// Runs the multi-channel harmonizer frame by frame on two sines (0: silence) of its own per channel.
void RunPair(CSimpleHarmonizerMultiMono& multi, double left, double right, int samples)
{
    // The count restarts at 0 with each call, so the sines begin again at phase 0 while the filter
    // keeps its state from the previous call.
    for (int n = 0; n < samples; ++n) {
        const double phase = 2.0 * std::numbers::pi * n / kRate;
        // The frame is built anew for every sample, so nothing the filter may write into it is fed
        // back as input. It has two entries, so the filter must have been made with two channels.
        double frame[2] = {left > 0.0 ? 0.5 * std::sin(phase * Frequency(left)) : 0.0,
                           right > 0.0 ? 0.5 * std::sin(phase * Frequency(right)) : 0.0};
        multi.ProcessFrame(frame);
    }
}

TEST(HarmonizersTest, MultiChannelDetectsEveryChannelOnItsOwn)
{
    CSimpleHarmonizerMultiMono multi(2);
    CFilterHarness harness(multi, kRate, kBlock, 2);
    // Key C, "+4th": an F goes up 6 semitones, any other note of the key 5.
    harness.SetParams(Params({{Controls::kV1ShiftParam, 3}}));
    harness.Reset();
    RunPair(multi, 65, 64, 9600);
    // F is position 5 and E position 4 in key C; row 3 of the interval table holds 6 and 5 there.
    // Different rates show that the channels do not share a detection.
    EXPECT_DOUBLE_EQ(multi.GetVoice(0, 0).taps.increment, RateFor(6));
    EXPECT_DOUBLE_EQ(multi.GetVoice(0, 1).taps.increment, RateFor(5));
    // The silent left channel keeps its rate while the right one follows its own notes.
    RunPair(multi, 0, 65, 9600);
    EXPECT_DOUBLE_EQ(multi.GetVoice(0, 0).taps.increment, RateFor(6));
    EXPECT_DOUBLE_EQ(multi.GetVoice(0, 1).taps.increment, RateFor(6));
    RunPair(multi, 0, 60, 9600);
    EXPECT_DOUBLE_EQ(multi.GetVoice(0, 0).taps.increment, RateFor(6));
    EXPECT_DOUBLE_EQ(multi.GetVoice(0, 1).taps.increment, RateFor(5));
    // Voice 2 is off: its rates stay.
    EXPECT_EQ(multi.GetVoice(1, 0).taps.increment, 0.0);

    // Key C, "+3rd": E in the left channel goes up 3 semitones, G in the right one 4.
    harness.SetParams(Params({{Controls::kV1ShiftParam, 2}}));
    // The new shift is set without a Reset, so both channels must leave their old rates on the
    // strength of the notes that follow.
    RunPair(multi, 64, 67, 9600);
    EXPECT_DOUBLE_EQ(multi.GetVoice(0, 0).taps.increment, RateFor(3));
    EXPECT_DOUBLE_EQ(multi.GetVoice(0, 1).taps.increment, RateFor(4));
}

TEST(HarmonizersTest, MultiChannelModeChangeRescalesWithoutReset)
{
    CSimpleHarmonizerMultiMono multi(2);
    CFilterHarness harness(multi, kRate, kBlock, 2);
    // The shift must not be "Uni": its rate is 0, which would give no moving phase to compare.
    harness.SetParams(Params({{Controls::kModeParam, 1}, {Controls::kV1ShiftParam, 2}}));
    harness.Reset();
    RunPair(multi, 64, 67, 4801);
    const double phase = multi.GetVoice(0, 0).state.phase;
    const int32_t written = multi.GetVoice(0, 0).state.delayLine.GetWritePosition();
    // Without a phase other than 0, the later comparison could not tell a kept phase from a
    // restarted one.
    ASSERT_NE(phase, 0.0);
    // Antialias is on by default, hence the factor 2: mode 1 gives 1200 * 2 * 2 = 4800, and mode 2
    // below gives 1200 * 3 * 2 = 7200.
    EXPECT_EQ(multi.GetVoice(0, 0).taps.windowLength, 2400.0 * 2);
    harness.SetParams(Params({{Controls::kModeParam, 2}, {Controls::kV1ShiftParam, 2}}));
    EXPECT_EQ(multi.GetVoice(0, 0).taps.windowLength, 3600.0 * 2);
    EXPECT_EQ(multi.GetVoice(0, 0).state.phase, phase);
    // An unchanged write position shows that the delay line was not started over when the window
    // grew.
    EXPECT_EQ(multi.GetVoice(0, 0).state.delayLine.GetWritePosition(), written);

    // The stereo harmonizer starts its voices over on the same change.
    CSimpleHarmonizer harmonizer(1);
    CFilterHarness stereo(harmonizer, kRate, kBlock);
    stereo.SetParams(Params({{Controls::kModeParam, 1}, {Controls::kV1ShiftParam, 2}}));
    (void)stereo.Process(CFilterHarness::Sine(Frequency(64), kRate, 4801));
    // The same guard as above: the phase must have moved before a return to 0 can prove a restart.
    ASSERT_NE(harmonizer.GetVoice(0).channels[0].phase, 0.0);
    stereo.SetParams(Params({{Controls::kModeParam, 2}, {Controls::kV1ShiftParam, 2}}));
    EXPECT_EQ(harmonizer.GetVoice(0).channels[0].phase, 0.0);
}

} // namespace
