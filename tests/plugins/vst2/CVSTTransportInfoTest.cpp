/*
 * Checks how the transport object turns the host's time record into answers. A small effect stands
 * in for a hosted plug-in: its static host callback finds the instance through the effect's user
 * pointer, counts the time requests and returns a record owned by the test. The transport asks on
 * the first question and answers later ones from that one request, also when several threads ask
 * at once. Fields whose validity flag is missing, and a host without a record, give zeros.
 */
#include "plugins/vst2/CVSTTransportInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace VeskExt::VSTPlugin {
namespace {

using namespace Vesk::Platform::Vst2;

// An effect whose host answers the time question with the record given (and counts the asks).
class CTimeEffect : public CVst2EffectBase {
public:
    // The user pointer has to be set before the first time request, since the callback gets
    // nothing but the AEffect to find this object by.
    explicit CTimeEffect(VstTimeInfo* info) : CVst2EffectBase(&Host, 1, 0, 0, 0, 0), m_info(info) { GetEffect()->user = this; }
    // Atomic because in the threaded test the request can come from whichever thread gets there
    // first.
    std::atomic<int> asks{0};

protected:
    void ProcessReplacing(float**, float**, int32_t) override {}

private:
    static VstIntPtr Host(AEffect* effect, int32_t opcode, int32_t, VstIntPtr value, void*, float)
    {
        auto* self = static_cast<CTimeEffect*>(effect->user);
        // Other requests get 0 before self is used, so a call during the base class's construction
        // does not need the user pointer. A time request with a different filter also goes
        // uncounted and unanswered.
        if (opcode != audioMasterGetTime || value != CVSTTransportInfo::kTimeInfoFilter)
            return 0;
        ++self->asks;
        return reinterpret_cast<VstIntPtr>(self->m_info);
    }
    // Borrowed from the test and must outlive the effect. Null plays a host that has no time
    // information.
    VstTimeInfo* m_info;
};

TEST(CVSTTransportInfoTest, AnswersFollowTheValidityFlagsAndTheHostIsAskedOnce)
{
    VstTimeInfo info{};
    // Halves round away from zero: -2.5 becomes -3 here and 2.5 becomes 3 at the end. Truncation
    // would give -2 and 2.
    info.samplePos = -2.5;
    info.sampleRate = 48000.0;
    info.tempo = 90.0;
    info.ppqPos = 8.0;
    info.timeSigNumerator = 3;
    info.timeSigDenominator = 8;
    info.smpteFrameRate = kVstSmpte2997dfps;
    // The offset counts eightieths of a frame, so 40 is half a frame.
    info.smpteOffset = 40;
    // The position in quarter notes and the time signature are filled in above but not flagged, so
    // their answers have to be 0 and not 8 and 3.
    info.flags = kVstTransportPlaying | kVstTempoValid | kVstSmpteValid;
    CTimeEffect effect(&info);
    CVSTTransportInfo transport(effect);
    // Construction alone asks nothing, so a block whose core ignores the transport costs no host
    // call.
    EXPECT_EQ(effect.asks.load(), 0);
    EXPECT_EQ(transport.GetTempo(), 90.0);
    EXPECT_EQ(transport.GetTimeSignatureNumerator(), 0) << "not flagged valid";
    EXPECT_EQ(transport.GetPPQPosition(), 0.0);
    EXPECT_TRUE(transport.IsPlaying());
    EXPECT_FALSE(transport.IsRecording());
    EXPECT_EQ(transport.GetSamplePosition(), -3);
    // The seconds come from the unrounded position; going through the rounded -3 would be off by
    // half a sample.
    EXPECT_DOUBLE_EQ(transport.GetTimeInSeconds(), -2.5 / 48000.0);
    EXPECT_EQ(transport.GetSMPTEFrameRate(), 4);
    EXPECT_DOUBLE_EQ(transport.GetSMPTEOffset(), 0.5);
    EXPECT_EQ(effect.asks.load(), 1);
    info.samplePos = 2.5;
    // A new object is needed to see the changed record through a request of its own.
    CVSTTransportInfo next(effect);
    EXPECT_EQ(next.GetSamplePosition(), 3);
}

TEST(CVSTTransportInfoTest, ThreadsAskingAtOnceAskTheHostOnceAndAllReadItsRecord)
{
    VstTimeInfo info{};
    info.tempo = 120.0;
    info.flags = kVstTempoValid;
    // A race may not show in one run, so it is repeated with a fresh effect and transport, as a
    // transport that has already asked would test nothing.
    for (int round = 0; round < 50; ++round) {
        CTimeEffect effect(&info);
        CVSTTransportInfo transport(effect);
        constexpr int kThreads = 4;
        // The latch holds the threads back until the fourth has arrived, so their first questions
        // fall as close together as possible.
        std::latch start(kThreads);
        // Sized before the threads start and written by each at its own index, so the results need
        // no lock. They are read after the joins.
        std::vector<double> tempos(kThreads, 0.0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                tempos[static_cast<size_t>(t)] = transport.GetTempo();
            });
        for (auto& thread : threads)
            thread.join();
        ASSERT_EQ(effect.asks.load(), 1) << round;
        for (double tempo : tempos)
            ASSERT_EQ(tempo, 120.0) << round;
    }
}

TEST(CVSTTransportInfoTest, WithoutTimeInformationEveryAnswerIsZero)
{
    CTimeEffect effect(nullptr);
    CVSTTransportInfo transport(effect);
    EXPECT_EQ(transport.GetTempo(), 0.0);
    EXPECT_FALSE(transport.IsPlaying());
    EXPECT_EQ(transport.GetSamplePosition(), 0);
    // There is no sample rate to divide by in this case, and the answer is still 0 and not NaN.
    EXPECT_EQ(transport.GetTimeInSeconds(), 0.0);
    EXPECT_EQ(transport.GetSMPTEFrameRate(), 0);
}

TEST(CVSTTransportInfoTest, HostFrameRatesMapToTheTransportsCodes)
{
    // Code 4, drop-frame 29.97, is covered by the first test. The 35 mm film rate shares code 1
    // with 24 fps, and the unknown rate 99 gives 0, the same as no information.
    const std::pair<int32_t, int32_t> rows[] = {{kVstSmpte24fps, 1},  {kVstSmpte25fps, 2},  {kVstSmpte2997fps, 3},
                                                {kVstSmpte30fps, 5},  {kVstSmpte30dfps, 6}, {kVstSmpteFilm35mm, 1},
                                                {kVstSmpte239fps, 7}, {kVstSmpte60fps, 10}, {99, 0}};
    for (const auto& [host, code] : rows)
        EXPECT_EQ(CVSTTransportInfo::FrameRateCode(host), code) << host;
}

} // namespace
} // namespace VeskExt::VSTPlugin
