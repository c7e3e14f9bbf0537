/*
 * Checks two views that sit over a host's transport and answer its questions with shifted
 * positions: one moves them by a signed sample offset, the other also scales sample positions by
 * an oversampling ratio. A fake host with fixed answers feeds both, so each expected value follows
 * by hand from tempo, time signature and offset.
 */
#include "audio/dsp/core/COversampledTransportInfo.h"
#include "audio/dsp/core/CTransportInfoAdapter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vesk::Audio::DSP;

namespace {

// The defaults agree with each other: 96000 samples at 48 kHz are 2 s, which at 120 bpm are 4
// quarter notes, the start of the second 4/4 bar. The fields stay writable so that a test can
// change the host's answer under a living adapter.
struct FakeTransport : ITransportInfo {
    double tempo = 120.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
    int64_t samplePosition = 96000;
    double seconds = 2.0;
    double ppq = 4.0;
    double barStart = 4.0;
    int32_t frameRate = 2;
    double smpteOffset = 10.0;

    double GetTempo() const override { return tempo; }
    int32_t GetTimeSignatureNumerator() const override { return numerator; }
    int32_t GetTimeSignatureDenominator() const override { return denominator; }
    bool IsPlaying() const override { return true; }
    bool IsCycleActive() const override { return true; }
    bool IsRecording() const override { return false; }
    int64_t GetSamplePosition() const override { return samplePosition; }
    double GetTimeInSeconds() const override { return seconds; }
    double GetPPQPosition() const override { return ppq; }
    double GetBarStartPPQPosition() const override { return barStart; }
    double GetCycleStartPPQPosition() const override { return 1.0; }
    double GetCycleEndPPQPosition() const override { return 9.0; }
    int32_t GetSMPTEFrameRate() const override { return frameRate; }
    double GetSMPTEOffset() const override { return smpteOffset; }
};

} // namespace

TEST(TransportInfoAdapterTest, ShiftsPositionsBackByTheOffset)
{
    FakeTransport source;
    CTransportInfoAdapter adapter(&source);
    // -480 samples at 48 kHz are -0.01 s, and at 2 quarter notes per second -0.02 quarter notes;
    // the checks below follow from these two numbers.
    adapter.SetOffset(-480, 48000.0);
    EXPECT_EQ(adapter.GetSamplePosition(), 95520);
    EXPECT_DOUBLE_EQ(adapter.GetTimeInSeconds(), 1.99);
    EXPECT_NEAR(adapter.GetPPQPosition(), 4.0 - 0.02, 1e-12);
    // 3.98 quarter notes lie in the bar that starts at 0.
    EXPECT_DOUBLE_EQ(adapter.GetBarStartPPQPosition(), 0.0);
    // 25 fps: 0.01 s are a quarter frame.
    EXPECT_DOUBLE_EQ(adapter.GetSMPTEOffset(), 10.0 - 0.25);
    EXPECT_DOUBLE_EQ(adapter.GetTempo(), 120.0);
    EXPECT_TRUE(adapter.IsPlaying());
    EXPECT_DOUBLE_EQ(adapter.GetCycleEndPPQPosition(), 9.0);
}

TEST(TransportInfoAdapterTest, QuarterNoteRateFollowsTheDenominator)
{
    struct Case {
        int32_t denominator;
        double expectedShift; // quarter notes moved by a one-second shift at 120 bpm
    };
    // The tempo counts beats of the denominator's note value, so the shift is 120 / 60 * 4 /
    // denominator: 8 gives 1.0 and 2 gives 4.0. A denominator of 0 counts as 4.
    const Case cases[] = {{0, 2.0}, {4, 2.0}, {8, 1.0}, {2, 4.0}};
    for (const Case& c : cases) {
        FakeTransport source;
        source.denominator = c.denominator;
        source.ppq = 0.0;
        CTransportInfoAdapter adapter(&source);
        adapter.SetOffset(48000, 48000.0);
        EXPECT_NEAR(adapter.GetPPQPosition(), c.expectedShift, 1e-12) << c.denominator;
    }
    // A stopped tempo never moves the position, even by an infinite shift.
    EXPECT_EQ(QuarterNotesForSeconds(0.0, INFINITY), 0.0);
}

TEST(TransportInfoAdapterTest, WithoutSourceAnswersTheOffsetAndZeros)
{
    CTransportInfoAdapter adapter;
    adapter.SetOffset(-96, 48000.0);
    EXPECT_EQ(adapter.GetSamplePosition(), -96);
    EXPECT_DOUBLE_EQ(adapter.GetTimeInSeconds(), -0.002);
    EXPECT_EQ(adapter.GetPPQPosition(), 0.0);
    EXPECT_EQ(adapter.GetBarStartPPQPosition(), 0.0);
    EXPECT_EQ(adapter.GetSMPTEOffset(), 0.0);
    EXPECT_EQ(adapter.GetTempo(), 0.0);
    EXPECT_FALSE(adapter.IsPlaying());
    // A sample rate of zero gives an offset of zero seconds, not the infinity of 100 / 0.
    adapter.SetOffset(100, 0.0);
    EXPECT_EQ(adapter.GetSecondsOffset(), 0.0);
}

TEST(TransportInfoAdapterTest, BarStartFollowsTheShiftedPosition)
{
    FakeTransport source; // 4/4, position 4 in the bar starting at 4, 2 quarter notes per second
    source.ppq = 5.0;
    CTransportInfoAdapter adapter(&source);
    adapter.SetOffset(48000 * 2, 48000.0); // +4 quarter notes: 9.0
    EXPECT_DOUBLE_EQ(adapter.GetBarStartPPQPosition(), 8.0);
    // Whole bars are counted downwards: (-1 - 4) / 4 = -1.25 becomes -2 bars, so the start is 4 -
    // 8 = -4. Truncating to -1 would give 0, a bar start after the position.
    adapter.SetOffset(-48000 * 3, 48000.0); // -6: -1.0
    EXPECT_DOUBLE_EQ(adapter.GetBarStartPPQPosition(), -4.0);
    source.numerator = 0; // unknown bar length: the host's bar start
    EXPECT_DOUBLE_EQ(adapter.GetBarStartPPQPosition(), 4.0);
}

TEST(OversampledTransportInfoTest, ScalesAndRoundsSamplePositions)
{
    struct Case {
        double ratio;
        double offset;
        int64_t host;
        int64_t expected;
    };
    // The offset is in host samples and comes off before the scaling: (1000 - 16) * 4 = 3936.
    const Case cases[] = {
        {4.0, 16.0, 1000, 3936},
        {1.5, 0.0, 3, 5},   // 4.5 rounds away from zero
        {1.5, 0.0, -3, -5}, // -4.5 too
        {1.0, 0.0, 7, 7},
    };
    for (const Case& c : cases) {
        FakeTransport source;
        source.samplePosition = c.host;
        COversampledTransportInfo view(source, c.ratio, c.offset, 48000.0);
        EXPECT_EQ(view.GetSamplePosition(), c.expected) << c.ratio << " " << c.host;
    }
}

TEST(OversampledTransportInfoTest, MovesTimeBackByTheLatency)
{
    FakeTransport source;
    // 480 host samples are 0.01 s whatever the ratio, so the factor 2 does not show in time or
    // quarter notes.
    COversampledTransportInfo view(source, 2.0, 480.0, 48000.0);
    EXPECT_DOUBLE_EQ(view.GetTimeInSeconds(), 1.99);
    EXPECT_NEAR(view.GetPPQPosition(), 3.98, 1e-12);
    EXPECT_DOUBLE_EQ(view.GetBarStartPPQPosition(), 4.0);
    EXPECT_EQ(view.GetSMPTEFrameRate(), 2);
}
