/*
 * Feeds CAUTransportInfo scripted host answers and hand-made time stamps, then checks what its
 * getters make of them. The callbacks of CHost receive the host object through the user pointer,
 * count the call there and write fixed values, so a test can check both the converted value and
 * how often the host was asked. An info object is built from callbacks, a sample rate and a stamp.
 * The last test needs no callbacks at all, since the SMPTE values come from the stamp alone.
 */
#include "plugins/au/CAUTransportInfo.h"

#include <gtest/gtest.h>

namespace VeskExt::AUPlugin {
namespace {

namespace AU = Vesk::Platform::AU;

struct CHost {
    int beatCalls = 0, musicCalls = 0, transportCalls = 0, transport2Calls = 0;

    static AU::OSStatus Beat(void* user, double* beat, double* tempo)
    {
        ++static_cast<CHost*>(user)->beatCalls;
        *beat = 6.5;
        *tempo = 120.0;
        return AU::noErr;
    }
    static AU::OSStatus Music(void* user, uint32_t*, float* numerator, uint32_t* denominator, double* downBeat)
    {
        ++static_cast<CHost*>(user)->musicCalls;
        *numerator = 2.5f;
        *denominator = 8;
        *downBeat = 4.0;
        return AU::noErr;
    }
    static AU::OSStatus Transport(void* user, AU::Boolean* playing, AU::Boolean*, double* sample, AU::Boolean* cycling,
                                  double* start, double* end)
    {
        ++static_cast<CHost*>(user)->transportCalls;
        *playing = 1;
        *sample = 4800.4;
        *cycling = 1;
        *start = 1.0;
        *end = 9.0;
        return AU::noErr;
    }
    static AU::OSStatus Transport2(void* user, AU::Boolean* playing, AU::Boolean* recording, AU::Boolean* changed, double* sample,
                                   AU::Boolean* cycling, double* start, double* end)
    {
        // Only the recording flag is written here; the rest is left to Transport, so one
        // Transport2 call raises both counters.
        ++static_cast<CHost*>(user)->transport2Calls;
        *recording = 1;
        return Transport(user, playing, changed, sample, cycling, start, end);
    }
};

TEST(CAUTransportInfoTest, EachCallbackGroupIsAskedAtMostOncePerBlock)
{
    CHost host;
    const AU::HostCallbackInfo callbacks{&host, &CHost::Beat, &CHost::Music, &CHost::Transport, &CHost::Transport2};
    const AU::AudioTimeStamp stamp{};
    // The counters are read only after all the getters have run twice, so a getter that asked the
    // host again in the second round would show up as a count of 2.
    const CAUTransportInfo info(callbacks, 48000.0, stamp);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(info.GetTempo(), 120.0);
        EXPECT_EQ(info.GetPPQPosition(), 6.5);
        // 2.5 is exactly representable, so it tells the rounding modes apart: half away from zero
        // gives 3, half to even would give 2.
        EXPECT_EQ(info.GetTimeSignatureNumerator(), 3) << "2.5 rounds away from zero";
        EXPECT_EQ(info.GetTimeSignatureDenominator(), 8);
        EXPECT_EQ(info.GetBarStartPPQPosition(), 4.0);
        EXPECT_TRUE(info.IsPlaying());
        EXPECT_TRUE(info.IsRecording());
        EXPECT_TRUE(info.IsCycleActive());
        EXPECT_EQ(info.GetSamplePosition(), 4800);
        // The time follows from the rounded sample position: 4800 / 48000 = 0.1. The raw 4800.4
        // would give about 0.100008 and fail.
        EXPECT_DOUBLE_EQ(info.GetTimeInSeconds(), 0.1);
        EXPECT_EQ(info.GetCycleEndPPQPosition(), 9.0);
    }
    EXPECT_EQ(host.beatCalls, 1);
    EXPECT_EQ(host.musicCalls, 1);
    EXPECT_EQ(host.transport2Calls, 1);
    EXPECT_EQ(host.transportCalls, 1) << "reached only through the newer call";
}

TEST(CAUTransportInfoTest, MissingCallbacksReadAsNothingAndTheOlderOneKnowsNoRecording)
{
    CHost host;
    const AU::AudioTimeStamp stamp{};
    const CAUTransportInfo none(AU::HostCallbackInfo{}, 48000.0, stamp);
    EXPECT_EQ(none.GetTempo(), 0.0);
    EXPECT_EQ(none.GetTimeSignatureNumerator(), 0);
    EXPECT_EQ(none.GetTimeSignatureDenominator(), 0);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.GetSamplePosition(), 0);
    const CAUTransportInfo older(AU::HostCallbackInfo{&host, nullptr, nullptr, &CHost::Transport, nullptr}, 48000.0, stamp);
    EXPECT_TRUE(older.IsPlaying());
    // Transport has no recording argument, so with that callback alone the flag has to stay false.
    EXPECT_FALSE(older.IsRecording());
    EXPECT_EQ(older.GetCycleStartPPQPosition(), 1.0);
}

TEST(CAUTransportInfoTest, SMPTETypesGiveTheirFrameRateCodes)
{
    // Indexed by the SMPTE type, 0 to 11. Codes may repeat (types 6 and 8 both give 10), and type
    // 10 is expected to give 0, just as an unknown type does.
    const int32_t expected[12] = {1, 2, 6, 5, 3, 4, 10, 9, 10, 9, 0, 7};
    AU::AudioTimeStamp stamp{};
    stamp.mFlags = AU::kAudioTimeStampSMPTETimeValid;
    stamp.mSMPTETime.mSubframes = 20;
    stamp.mSMPTETime.mSubframeDivisor = 80;
    for (uint32_t type = 0; type < 12; ++type) {
        stamp.mSMPTETime.mType = type;
        EXPECT_EQ(CAUTransportInfo(AU::HostCallbackInfo{}, 48000.0, stamp).GetSMPTEFrameRate(), expected[type]) << type;
    }
    // 12 is the first type past the table. Its rate is 0, yet the offset still reads 20 / 80 =
    // 0.25, because it depends on the subframes and not on the type.
    stamp.mSMPTETime.mType = 12;
    EXPECT_EQ(CAUTransportInfo(AU::HostCallbackInfo{}, 48000.0, stamp).GetSMPTEFrameRate(), 0);
    EXPECT_EQ(CAUTransportInfo(AU::HostCallbackInfo{}, 48000.0, stamp).GetSMPTEOffset(), 0.25);
    // Type 1 would give code 2 and the subframes still hold 20 / 80, so the zeros below can only
    // come from the cleared valid flag.
    stamp.mFlags = 0;
    stamp.mSMPTETime.mType = 1;
    const CAUTransportInfo invalid(AU::HostCallbackInfo{}, 48000.0, stamp);
    EXPECT_EQ(invalid.GetSMPTEFrameRate(), 0) << "no valid SMPTE time";
    EXPECT_EQ(invalid.GetSMPTEOffset(), 0.0);
}

} // namespace
} // namespace VeskExt::AUPlugin
