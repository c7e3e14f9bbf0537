/*
 * Checks how the host's transport is turned into musical positions, sample positions and time. A
 * fake host is filled in, and a CAAXTransportInfo made over it with a sample rate and a recording
 * flag is then queried. After a change to the fake, the tests make a new object, as for a new
 * block, and do not ask the old one again.
 */
#include "plugins/aax/CAAXTransportInfo.h"

#include <gtest/gtest.h>

#include "tests/support/aax/AaxFakes.h"

namespace VeskExt::AAXPlugin {
namespace {

using Vesk::TestSupport::Aax::CFakeTransport;

// Ticks per beat that apply when the host cannot give its own number.
constexpr double kTicks = 960000.0;

TEST(CAAXTransportInfo, BarStartCountsBackTheBeatsInTicks)
{
    CFakeTransport host;
    host.tickPosition = static_cast<int64_t>(3 * kTicks);
    // Beats count from 1, so beat 2 is one beat into the bar: 3 - 1 = 2.
    host.beats = 2;
    const CAAXTransportInfo transport(&host, 48000.0, false);
    EXPECT_DOUBLE_EQ(transport.GetPPQPosition(), 3.0);
    EXPECT_DOUBLE_EQ(transport.GetBarStartPPQPosition(), 2.0);
    CFakeTransport displaced = host;
    // The displayed ticks are taken off as well: 3 - 1 - 0.5 = 1.5.
    displaced.displayTicks = static_cast<int64_t>(kTicks / 2);
    EXPECT_DOUBLE_EQ(CAAXTransportInfo(&displaced, 48000.0, false).GetBarStartPPQPosition(), 1.5);
}

TEST(CAAXTransportInfo, TicksPerBeatFromTheHostOrTheDefault)
{
    CFakeTransport host;
    // With 480 ticks to the beat, 960 ticks are 2 beats and the loop from 480 to 1920 runs from
    // beat 1 to beat 4.
    host.ticksPerBeat = 480;
    host.tickPosition = 960;
    host.looping = true;
    host.loopStart = 480;
    host.loopEnd = 1920;
    const CAAXTransportInfo transport(&host, 48000.0, true);
    EXPECT_DOUBLE_EQ(transport.GetPPQPosition(), 2.0);
    EXPECT_TRUE(transport.IsCycleActive());
    EXPECT_DOUBLE_EQ(transport.GetCycleStartPPQPosition(), 1.0);
    EXPECT_DOUBLE_EQ(transport.GetCycleEndPPQPosition(), 4.0);
    // The loop is asked once per block.
    EXPECT_EQ(host.loopCalls, 1);
    EXPECT_TRUE(transport.IsRecording());
    host.ticksPerBeatFails = true;
    EXPECT_DOUBLE_EQ(CAAXTransportInfo(&host, 48000.0, false).GetTicksPerBeat(), kTicks);
}

TEST(CAAXTransportInfo, SamplePositionWhilePlayingOrFromTheMusicalPosition)
{
    CFakeTransport host;
    host.playing = true;
    host.nativeLocation = 12345;
    host.tempo = 120.0;
    host.tickPosition = static_cast<int64_t>(4 * kTicks);
    // While playing, the host's own sample location is used and the 4 beats are ignored.
    EXPECT_EQ(CAAXTransportInfo(&host, 48000.0, false).GetSamplePosition(), 12345);
    host.playing = false;
    // Four beats at 120 beats per minute: two seconds.
    const CAAXTransportInfo stopped(&host, 48000.0, false);
    EXPECT_EQ(stopped.GetSamplePosition(), 96000);
    EXPECT_DOUBLE_EQ(stopped.GetTimeInSeconds(), 2.0);
    host.tempo = 0.0;
    // A tempo of zero must not be divided by; the result is what a tempo of 1 gives, 4 beats of 60
    // seconds.
    EXPECT_EQ(CAAXTransportInfo(&host, 48000.0, false).GetSamplePosition(), 4 * 60 * 48000);
}

TEST(CAAXTransportInfo, FailuresAndMissingTransportAnswerZero)
{
    const CAAXTransportInfo none(nullptr, 48000.0, false);
    EXPECT_EQ(none.GetTempo(), 0.0);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.GetSamplePosition(), 0);
    EXPECT_EQ(none.GetBarStartPPQPosition(), 0.0);
    EXPECT_EQ(none.GetSMPTEFrameRate(), 0);
    CFakeTransport host;
    host.failing = true;
    // Set to a full beat so that the zero below shows that the value behind a failed call is not
    // used.
    host.tickPosition = 960000;
    const CAAXTransportInfo failing(&host, 48000.0, false);
    EXPECT_EQ(failing.GetTimeSignatureNumerator(), 0);
    EXPECT_EQ(failing.GetPPQPosition(), 0.0);
    EXPECT_EQ(failing.GetBarStartPPQPosition(), 0.0);
    EXPECT_FALSE(failing.IsCycleActive());
    CFakeTransport codes;
    codes.frameRate = 5;
    codes.frameOffset = 40;
    const CAAXTransportInfo known(&codes, 48000.0, false);
    EXPECT_EQ(known.GetSMPTEFrameRate(), 5);
    EXPECT_EQ(known.GetSMPTEOffset(), 40.0);
    // A frame rate code that is not known clears the offset too, although the host still gives 40.
    codes.frameRate = 8;
    const CAAXTransportInfo unknown(&codes, 48000.0, false);
    EXPECT_EQ(unknown.GetSMPTEFrameRate(), 0);
    EXPECT_EQ(unknown.GetSMPTEOffset(), 0.0);
}

} // namespace
} // namespace VeskExt::AAXPlugin
