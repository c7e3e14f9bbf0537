/*
 * Feeds synthetic blocks to CPeakMeter and checks the levels it reports in decibels, the clip
 * flag, the tail length and the measuring on a worker thread. The fixture sets a meter up, pushes
 * samples through Process in blocks and reads a value after UpdateOutputParams has carried the
 * measured state into the output values. Those values lie in groups of four per channel: peak,
 * peak hold, peak maximum and clipped, so index 4 * c + 2 is the maximum of channel c counted from
 * 0. A reset goes in through SetParams and shows after a further block.
 */
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/CPeakMeter.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"

namespace {

using namespace StripFilterTest;
using Vesk::Audio::DSP::Filters::CPeakMeter;

constexpr double kRate = 48000.0;

// Defaults: attack 0, hold 0, release 400, meter hold 1500, speed 15, both resets 0.
std::vector<double> Defaults()
{
    return {0.0, 0.0, 400.0, 1500.0, 15.0, 0.0, 0.0};
}

class PeakMeterTest : public ::testing::Test {
protected:
    static CPeakMeter::Create Make(int channels)
    {
        CPeakMeter::Create create;
        create.channels = channels;
        return create;
    }
    static void SetUpMeter(CPeakMeter& meter, std::vector<double> params = Defaults())
    {
        meter.Setup(MakeSetup(512, -1, -1, false), kRate);
        SetParams(meter, params);
    }
    // Feeds n samples of value(k) to every channel.
    template <class F>
    static void Feed(CPeakMeter& meter, int n, F value, int32_t connection = -1)
    {
        const int channels = meter.GetProcessInfo().GetInputs().GetCount();
        while (n > 0) {
            // The index handed to value restarts at 0 in each block of at most 512, so a longer
            // run repeats its first 512 samples instead of continuing the waveform.
            const int block = std::min(n, 512);
            Block b(channels, 0, block);
            for (auto& channel : b.in)
                for (int k = 0; k < block; ++k)
                    channel[k] = value(k);
            // -1 is the ordinary, measured case; 0 marks the block as inactive, which the pause
            // tests use.
            b.data.reservedValue = connection;
            meter.Process(b.data);
            n -= block;
        }
    }
    static double Out(CPeakMeter& meter, int index)
    {
        // Discards the flag that the update returns, so the test of that flag calls
        // UpdateOutputParams directly.
        meter.UpdateOutputParams();
        return meter.GetPrivateOutputParamsValues().GetAt(index);
    }
};

TEST_F(PeakMeterTest, NamesAndInformation)
{
    CPeakMeter one(Make(1));
    ASSERT_EQ(one.GetPrivateOutputParamsInfo().GetCount(), 4);
    EXPECT_STREQ(one.GetPrivateOutputParamsInfo().GetAt(0).GetName(), "Peak");
    EXPECT_STREQ(one.GetPrivateOutputParamsInfo().GetAt(3).GetName(), "Clipped");
    EXPECT_EQ(one.GetOutputParamsInfo().GetCount(), 0);
    CPeakMeter two(Make(2));
    const char* names[] = {"Peak(1)", "Peak Hold(1)", "Peak Max(1)", "Clipped(1)",
                           "Peak(2)", "Peak Hold(2)", "Peak Max(2)", "Clipped(2)"};
    ASSERT_EQ(two.GetPrivateOutputParamsInfo().GetCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(two.GetPrivateOutputParamsInfo().GetAt(i).GetName(), names[i]);
    EXPECT_EQ(two.GetPrivateOutputParamsInfo().GetAt(2).GetMax(), 0.0);
    EXPECT_EQ(two.GetPrivateOutputParamsInfo().GetAt(0).GetMin(), -60.0);
    ASSERT_EQ(two.GetInputParamsInfo().GetCount(), 7);
    EXPECT_STREQ(two.GetInputParamsInfo().GetAt(4).GetName(), "Hold Reset Speed");
    EXPECT_STREQ(two.GetProductInfo().GetName(), "Peak Meter");
    EXPECT_EQ(two.GetProcessInfo().GetOutputs().GetCount(), 0);
}

TEST_F(PeakMeterTest, SineReadsMinusSixAndReleasesTwentyDecibelsPerReleaseTime)
{
    CPeakMeter meter(Make(1));
    SetUpMeter(meter);
    EXPECT_EQ(meter.GetReleaseLength(), 19200);
    // 400 ms at 48 kHz is 19200 samples, and the coefficient is the 19200th root of 0.1, so the
    // level loses 20 dB over that length.
    EXPECT_NEAR(meter.GetReleaseCoefficient(), 0.99988008, 1e-8);
    Feed(meter, 4800, [](int k) { return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * k / 48.0 + 0.5)); });
    // The extra sample puts the peak at 0.5 (-6.0206 dB) just before the release starts, whatever
    // the phase at which the sine ended.
    Feed(meter, 1, [](int) { return 0.5f; });
    EXPECT_NEAR(Out(meter, 0), -6.0206, 1e-3);
    Feed(meter, 19200, [](int) { return 0.0f; });
    EXPECT_NEAR(Out(meter, 0), -26.0206, 1e-3);
}

// An owner copies a meter's values only when its update says they moved: a steady tone, once
// its measures settled, moves none; a louder block, or a set-up that drops a channel (whose
// values fall to the floor outside any update), does.
TEST_F(PeakMeterTest, AnUpdateSaysWhetherAValueMoved)
{
    CPeakMeter meter(Make(2));
    SetUpMeter(meter);
    const auto tone = [](double amplitude) {
        return [amplitude](int k) { return static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * k / 48.0)); };
    };
    EXPECT_TRUE(meter.UpdateOutputParams()) << "the first update";
    Feed(meter, 48000 * 3, tone(0.5));
    EXPECT_TRUE(meter.UpdateOutputParams());
    // The three seconds end in a block of 128 samples, and both it and this one of 512 stop 19
    // samples after a crest (108 to 127, 492 to 511), so the releasing peak reads the same at both
    // ends.
    Feed(meter, 512, tone(0.5));
    EXPECT_FALSE(meter.UpdateOutputParams()) << "a steady tone";
    EXPECT_FALSE(meter.UpdateOutputParams()) << "no block since";
    Feed(meter, 512, tone(0.8));
    EXPECT_TRUE(meter.UpdateOutputParams()) << "a louder block";
    EXPECT_GT(meter.GetPrivateOutputParamsValues().GetAt(4), -3.0) << "channel 2 reads the louder peak";
    meter.Setup(MakeSetup(512, 1, -1, false), kRate);
    EXPECT_TRUE(meter.UpdateOutputParams()) << "a set-up that dropped a channel";
    EXPECT_EQ(meter.GetPrivateOutputParamsValues().GetAt(4), -60.0);
    EXPECT_EQ(meter.GetPrivateOutputParamsValues().GetAt(0), -60.0) << "the set-up cleared the kept channel's levels too";
}

TEST_F(PeakMeterTest, InstantBallisticsFollowTheLastSample)
{
    CPeakMeter meter(Make(1));
    SetUpMeter(meter, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    // With release 0 nothing keeps the 63 samples at 0.9; the reading is the closing 0.1, which is
    // -20 dB.
    Feed(meter, 64, [](int k) { return k == 63 ? 0.1f : 0.9f; });
    EXPECT_NEAR(Out(meter, 0), -20.0, 1e-5);
}

TEST_F(PeakMeterTest, PeakHoldStaysThenFallsAtItsSpeed)
{
    for (double speed : {15.0, 0.0}) {
        CPeakMeter meter(Make(1));
        // Release 0 drops the peak itself at once, so only the hold keeps a reading: 1500 ms is
        // 72000 samples, then it falls 15 dB in a second. Speed 0 leaves the held value in place.
        SetUpMeter(meter, {0.0, 0.0, 0.0, 1500.0, speed, 0.0, 0.0});
        Feed(meter, 1, [](int) { return 1.0f; });
        Feed(meter, 72000, [](int) { return 0.0f; }); // 1.5 s
        EXPECT_NEAR(Out(meter, 1), 0.0, 1e-6);
        Feed(meter, 48000, [](int) { return 0.0f; }); // one more second
        EXPECT_NEAR(Out(meter, 1), speed == 0.0 ? 0.0 : -15.0, 0.01) << speed;
    }
}

TEST_F(PeakMeterTest, ClipLatchesUntilClipResetToggles)
{
    CPeakMeter meter(Make(1));
    SetUpMeter(meter);
    Feed(meter, 8, [](int) { return 1.0f; });
    EXPECT_EQ(Out(meter, 3), 0.0);
    // Full scale itself is not a clip; the next float above 1.0 is.
    Feed(meter, 1, [](int) { return std::nextafter(1.0f, 2.0f); });
    Feed(meter, 100, [](int) { return 0.0f; });
    EXPECT_EQ(Out(meter, 3), 1.0);
    EXPECT_EQ(Out(meter, 2), 0.0); // above full scale: clamped to the ceiling
    // The reset shows with the next measured block.
    const auto silence = [](int) { return 0.0f; };
    std::vector<double> toggled = Defaults();
    toggled[5] = 1.0;
    SetParams(meter, toggled);
    Feed(meter, 1, silence);
    EXPECT_EQ(Out(meter, 3), 0.0);
    // Clips again, by magnitude this time, so that the unchanged parameter has a latched flag to
    // leave alone.
    Feed(meter, 1, [](int) { return -1.5f; });
    SetParams(meter, toggled); // no change of state: no reset
    Feed(meter, 1, silence);
    EXPECT_EQ(Out(meter, 3), 1.0);
    toggled[5] = 0.0;
    SetParams(meter, toggled); // back to 0 is a change too
    Feed(meter, 1, silence);
    EXPECT_EQ(Out(meter, 3), 0.0);
}

TEST_F(PeakMeterTest, MaxPeakResetAndSilence)
{
    CPeakMeter meter(Make(2));
    std::vector<double> params = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    SetUpMeter(meter, params);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Out(meter, i), i % 4 == 3 ? 0.0 : -60.0);
    Feed(meter, 16, [](int) { return 0.5f; });
    Feed(meter, 16, [](int) { return 0.25f; });
    EXPECT_NEAR(Out(meter, 2), -6.0206, 1e-3);
    // One toggle restarts the maximum of both channels, so the quieter 0.25 (-12.0412 dB) replaces
    // the 0.5 kept until now.
    params[6] = 1.0;
    SetParams(meter, params);
    Feed(meter, 16, [](int) { return 0.25f; });
    EXPECT_NEAR(Out(meter, 2), -12.0412, 1e-3);
    EXPECT_NEAR(Out(meter, 6), -12.0412, 1e-3);
}

// A meter resting at the floor skips blocks of zeros (either sign), but never one with a sample
// of sound, wherever in the block it sits.
TEST_F(PeakMeterTest, AMeterAtRestStillReadsASingleSampleAmongZeros)
{
    struct Case {
        int at;
        float value;
    };
    for (const Case& sound : {Case{0, -0.5f}, Case{300, 0.5f}, Case{511, 0.5f}}) {
        CPeakMeter meter(Make(2));
        SetUpMeter(meter, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        // -0.0f compares equal to zero but has its sign bit set; it must count as silence too.
        Feed(meter, 512, [](int) { return -0.0f; });
        EXPECT_EQ(Out(meter, 2), -60.0);
        Feed(meter, 512, [&](int k) { return k == sound.at ? sound.value : -0.0f; });
        // Reads the maximum because the instant peak follows the last sample and is back at the
        // floor unless the sound sits at 511.
        EXPECT_NEAR(Out(meter, 2), -6.0206, 1e-3) << sound.at;
        EXPECT_NEAR(Out(meter, 6), -6.0206, 1e-3) << sound.at;
    }
}

TEST_F(PeakMeterTest, TailOfTheDefaults)
{
    CPeakMeter meter(Make(2));
    EXPECT_EQ(meter.GetTailSize(), 0);
    SetUpMeter(meter);
    // Hold plus fall: 1.5 s is 72000 samples, and 60 dB at 15 dB per second is 4 s or 192000,
    // together 264000.
    EXPECT_EQ(meter.GetTailSize(), 264000);
    SetParams(meter, {0.0, 0.0, 3000.0, 3000.0, 1.0, 0.0, 0.0});
    EXPECT_EQ(meter.GetTailSize(), 480000); // capped at ten seconds
}

TEST_F(PeakMeterTest, InactiveBlocksResetPeakAndHoldButNotMaxAndClip)
{
    CPeakMeter meter(Make(1));
    SetUpMeter(meter);
    Feed(meter, 4, [](int) { return 2.0f; });
    Feed(
        meter, 4, [](int) { return 0.5f; }, 0);
    // Without the reset, four zeros would leave the 400 ms release and the 1.5 s hold close to 0
    // dB, so a reading at the floor proves it.
    Feed(meter, 4, [](int) { return 0.0f; });
    EXPECT_EQ(Out(meter, 0), -60.0);
    EXPECT_EQ(Out(meter, 1), -60.0);
    EXPECT_EQ(Out(meter, 2), 0.0);
    EXPECT_EQ(Out(meter, 3), 1.0);
}

// Inactive block after inactive block the levels stay reset; a measure between two of them is
// reset by the second.
TEST_F(PeakMeterTest, EveryInactiveBlockAfterAMeasureResetsItsLevels)
{
    CPeakMeter meter(Make(2));
    SetUpMeter(meter);
    for (float loud : {0.5f, 0.9f}) {
        Feed(meter, 64, [loud](int) { return loud; });
        // The states are linear amplitudes, so a reset one is 0.0 and not the -60 dB of the
        // outputs.
        ASSERT_GT(meter.GetPeakStates()[1].value, 0.0);
        for (int k = 0; k < 2; ++k) {
            Feed(
                meter, 64, [](int) { return 0.25f; }, 0);
            for (int c = 0; c < 2; ++c) {
                EXPECT_EQ(meter.GetPeakStates()[c].value, 0.0) << loud << " " << k;
                EXPECT_EQ(meter.GetHoldStates()[c].value, 0.0) << loud << " " << k;
            }
        }
    }
}

// A caller that never sets the reserved value is not asking for a pause.
TEST_F(PeakMeterTest, BlocksLeavingTheReservedValueUnsetAreMeasured)
{
    CPeakMeter meter(Make(1));
    SetUpMeter(meter, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    // Builds the block by hand because Feed writes the reserved value each time.
    Block b(1, 0, 64);
    for (float& sample : b.in[0])
        sample = 0.1f;
    meter.Process(b.data);
    EXPECT_NEAR(Out(meter, 0), -20.0, 1e-5);
}

TEST_F(PeakMeterTest, ThreeChannelsMeasureInlineFourOnAWorker)
{
    CPeakMeter three(Make(3));
    SetUpMeter(three);
    EXPECT_FALSE(three.HasWorker());

    CPeakMeter four(Make(4));
    SetUpMeter(four);
    ASSERT_TRUE(four.HasWorker());
    Feed(four, 512, [](int) { return 0.5f; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The worker measures at its own pace, so this polls channel 4's peak (index 12) up to a
    // limit. -6.1 lies just under the expected -6.0206, and on timeout the check after the loop
    // fails instead of the test hanging.
    while (Out(four, 12) < -6.1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_NEAR(Out(four, 12), -6.0206, 1e-3);
    EXPECT_EQ(four.GetTailSize(), 264000);
}

} // namespace
