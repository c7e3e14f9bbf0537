/*
 * Checks how tempo-synced LFOs get their speed and phase from the host. A fake transport with
 * tempo, time signature, position and play state is passed to CLFOTempoSync::Update, which returns
 * whether the tempo changed and sets a target offset in samples. Tick then moves the smoothed
 * offset towards that target one sample at a time. The division tables turn a sync setting into
 * cycles per quarter note, and that rate times the quarter notes per second gives the frequency.
 */
#include "product/effects/CLFOTempoSync.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/SyncDivisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/datamodel/objects/IParamInfo.h"
#include "tests/support/dsp/CTestTransport.h"

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CTestTransport;

namespace {

constexpr double kRate = 48000.0;

// Uses a new sync object each time, so no tempo from an earlier transport can leak into the
// result.
double QuarterNotesPerSecondOf(const CTestTransport& transport)
{
    CLFOTempoSync sync;
    (void)sync.Update(&transport, kRate, 0.0, 1.0);
    return sync.GetQuarterNotesPerSecond();
}

TEST(TempoSyncTest, DivisionsGiveTheirRatesAtTheHostTempo)
{
    CTestTransport common; // 120 bpm, 4/4
    CTestTransport sixEight;
    sixEight.denominator = 8;
    CTestTransport noSignature;
    noSignature.denominator = 0;
    // At 120 bpm in 4/4 there are 2 quarter notes a second, so setting 13 (one cycle per quarter)
    // gives 2 Hz. A setting of 13.5 falls between its neighbours at 1.75 Hz, and 99 is held at the
    // last division, 0.125 Hz. In 6/8 the beat is an eighth, which halves the rate to 1 Hz; a
    // denominator of 0 counts as 4.
    const struct {
        const CTestTransport* transport;
        double syncRate;
        double hertz;
    } cases[] = {
        {&common, 13, 2.0},    {&common, 19, 0.5},        {&common, 23, 0.125}, {&common, 0, 48.0},   {&common, 3, 64.0 / 3},
        {&common, 13.5, 1.75}, {&common, 22.5, 7.0 / 48}, {&common, 99, 0.125}, {&sixEight, 13, 1.0}, {&noSignature, 13, 2.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SyncedFrequency(c.syncRate, QuarterNotesPerSecondOf(*c.transport)), c.hertz) << c.syncRate;
    // The entry past the last division repeats it, so a blend of 23 with its upper neighbour keeps
    // the same rate.
    EXPECT_EQ(kSyncDivisionRates[24], kSyncDivisionRates[23]);
    for (int i = 0; i <= kSyncDivisionsCount; ++i)
        EXPECT_DOUBLE_EQ(kSyncDivisionRates[i] * kSyncDivisionLengths[i], 1.0) << i;
    // A setting halfway between two divisions goes to the higher index.
    EXPECT_EQ(NearestSyncDivisionRate(12.5), kSyncDivisionRates[13]);
    EXPECT_EQ(NearestSyncDivisionRate(12.49), kSyncDivisionRates[12]);
}

TEST(TempoSyncTest, SyncRateParamNamesTheDivisionsAndRunsFastUpwards)
{
    const Vesk::DataModel::Objects::CParamInfo info = Vesk::Audio::DSP::MakeParamInfo(SyncRateRow());
    EXPECT_EQ(info.GetDefault(), 13.0);
    EXPECT_EQ(info.GetMax(), 23.0);
    // Copies the text into a string, then frees the array, which belongs to the caller.
    auto text = [&](double v) {
        char* raw = info.GetValueToText()->ValueToText(v);
        std::string result = raw;
        delete[] raw;
        return result;
    };
    EXPECT_EQ(text(0), "1/64T");
    EXPECT_EQ(text(13), "1/4");
    EXPECT_EQ(text(18), "1/2 Dot");
    EXPECT_EQ(text(23), "4x");
    // The control runs against the value: its bottom is index 23, the slowest division, and its
    // top is index 0, the fastest.
    EXPECT_EQ(info.GetPositionMapper()->PositionToValue(0.0), 23.0);
    EXPECT_EQ(info.GetPositionMapper()->PositionToValue(1.0), 0.0);
}

TEST(TempoSyncTest, FirstUpdateWithATempoReportsAChange)
{
    CLFOTempoSync sync;
    EXPECT_FALSE(sync.Update(nullptr, kRate, 0.0, 1.0));
    CTestTransport transport;
    EXPECT_TRUE(sync.Update(&transport, kRate, 0.0, 1.0));
    EXPECT_EQ(sync.GetQuarterNotesPerSecond(), 2.0);
    EXPECT_FALSE(sync.Update(&transport, kRate, 0.0, 1.0));
    transport.tempo = 90.0;
    EXPECT_TRUE(sync.Update(&transport, kRate, 0.0, 1.0));
    // No transport afterwards: the last tempo stays.
    EXPECT_FALSE(sync.Update(nullptr, kRate, 0.0, 1.0));
    EXPECT_EQ(sync.GetQuarterNotesPerSecond(), 1.5);
}

TEST(TempoSyncTest, OffsetGlidesToTheHostPositionAndFollowsTempoChanges)
{
    CLFOTempoSync sync;
    sync.SetSampleRate(kRate);
    CTestTransport transport;
    transport.ppq = 0.25; // a quarter cycle of "1/4" into the beat: 6000 samples at 2 Hz
    ASSERT_TRUE(sync.Update(&transport, kRate, 0.0, 1.0));
    EXPECT_DOUBLE_EQ(sync.GetTargetOffset(), 6000.0);
    for (int i = 0; i < 480; ++i) // 10 ms: a tenth of the gap is left
        sync.Tick();
    // The gap of 6000 samples has shrunk to 600, and 6000 - 600 = 5400.
    EXPECT_NEAR(sync.GetSmoothedOffset(), 5400.0, 1e-6);

    // 240 bpm and "1/32": the offset keeps its fraction of a cycle (2700 of the
    // old 24000-sample cycle's scale) and is wrapped into the new 1500-sample
    // period.
    transport.tempo = 240.0;
    // Stopped before the update, so the new tempo rescales the smoothed offset but the target is
    // not aligned again.
    transport.playing = false;
    EXPECT_TRUE(sync.Update(&transport, kRate, 0.0, kSyncDivisionRates[4]));
    // Doubling the tempo halves 5400 to 2700; less one period of 1500 that leaves 1200.
    EXPECT_NEAR(sync.GetSmoothedOffset(), 1200.0, 1e-6);
    EXPECT_DOUBLE_EQ(sync.GetTargetOffset(), 6000.0); // stopped: the target stays

    sync.Reset();
    EXPECT_EQ(sync.GetSmoothedOffset(), 0.0);
    // Reset clears the offset but keeps the tempo: 240 / 60 = 4 quarter notes a second.
    EXPECT_EQ(sync.GetQuarterNotesPerSecond(), 4.0);
}

TEST(TempoSyncTest, ATransportJumpMovesTheTargetByHalfACycleAtMost)
{
    CLFOTempoSync sync;
    sync.SetSampleRate(kRate);
    CTestTransport transport;
    transport.ppq = 0.25;
    (void)sync.Update(&transport, kRate, 0.0, 1.0);
    const double before = sync.GetTargetOffset();
    for (double jump : {10.5, 3.75, -7.3, 0.6}) {
        const double previous = sync.GetTargetOffset();
        transport.ppq += jump; // "1/4": one cycle a quarter note
        (void)sync.Update(&transport, kRate, 0.0, 1.0);
        // A cycle is 24000 samples here, so the nearest aligned target is at most 12000 away. The
        // first jump hits that limit: position 10.75 is 18000 samples into its cycle, half a cycle
        // from the old 6000.
        EXPECT_LE(std::fabs(sync.GetTargetOffset() - previous), 12000.0) << jump;
        // The target still aligns with the host: whole cycles apart from the raw
        // alignment.
        const double raw = std::fmod(transport.ppq * 24000.0, 24000.0);
        const double cycles = (sync.GetTargetOffset() - raw) / 24000.0;
        EXPECT_NEAR(cycles, std::round(cycles), 1e-9) << jump;
    }
    // The jumps add up to 7.55 quarter notes, not a whole number of cycles, so an aligned target
    // cannot be back where it began.
    EXPECT_NE(sync.GetTargetOffset(), before);
}

TEST(TempoSyncTest, HostTempoThatIsNoNumberCountsAsNone)
{
    CLFOTempoSync sync;
    sync.SetSampleRate(kRate);
    CTestTransport transport;
    transport.tempo = std::nan("");
    EXPECT_FALSE(sync.Update(&transport, kRate, 100.0, 1.0));
    transport.tempo = INFINITY;
    EXPECT_FALSE(sync.Update(&transport, kRate, 100.0, 1.0));
    sync.Tick();
    EXPECT_EQ(sync.GetSmoothedOffset(), 0.0);
    EXPECT_EQ(sync.GetQuarterNotesPerSecond(), 0.0);
    // Sample rate 0 (not set up): no alignment, no NaN.
    transport.tempo = 120.0;
    // Counts as a change because the tempo was still 0; the two unusable values before it were not
    // stored.
    EXPECT_TRUE(sync.Update(&transport, 0.0, 100.0, 1.0));
    EXPECT_EQ(sync.GetTargetOffset(), 0.0);
}

} // namespace
