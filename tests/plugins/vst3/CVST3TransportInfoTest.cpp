/*
 * Checks how the transport wrapper turns a host's process context into tempo, position and
 * frame-rate answers, and how the factory turns category codes into sub-category text. Each
 * transport case fills a context, wraps its address and compares the getters. The category cases
 * are a plain table.
 */
#include <gtest/gtest.h>

#include "plugins/vst3/CVST3PluginFactory.h"
#include "plugins/vst3/CVST3TransportInfo.h"

namespace VeskExt::VST3Plugin {
namespace {

using Steinberg::Vst::ProcessContext;

TEST(CVST3TransportInfoTest, AnswersFromTheContextOnlyWhereItsFlagsSaySo)
{
    // With no context at all, the getters fall back to zero or false instead of dereferencing the
    // null pointer.
    const CVST3TransportInfo none(nullptr);
    EXPECT_EQ(none.GetTempo(), 0.0);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.GetSamplePosition(), 0);
    EXPECT_EQ(none.GetTimeInSeconds(), 0.0);
    EXPECT_EQ(none.GetSMPTEFrameRate(), 0);

    ProcessContext context{};
    context.sampleRate = 48000.0;
    context.projectTimeSamples = 96000;
    context.tempo = 120.0;
    context.projectTimeMusic = 8.0;
    context.timeSigNumerator = 3;
    context.timeSigDenominator = 4;
    const CVST3TransportInfo info(&context);
    EXPECT_EQ(info.GetTempo(), 0.0);
    EXPECT_EQ(info.GetPPQPosition(), 0.0);
    // Time needs no state flag: 96000 samples / 48000 Hz = 2.0 s, while tempo and musical position
    // still read 0 despite being filled in.
    EXPECT_EQ(info.GetTimeInSeconds(), 2.0);
    // The flags are set after info was built, and its answers change, so it reads the caller's
    // context through the pointer; the context must outlive it.
    context.state = ProcessContext::kTempoValid | ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid |
                    ProcessContext::kTimeSigValid;
    EXPECT_EQ(info.GetTempo(), 120.0);
    EXPECT_TRUE(info.IsPlaying());
    EXPECT_FALSE(info.IsRecording());
    EXPECT_EQ(info.GetPPQPosition(), 8.0);
    EXPECT_EQ(info.GetTimeSignatureNumerator(), 3);
    // A zero rate must give 0 rather than a division by zero.
    context.sampleRate = 0.0;
    EXPECT_EQ(info.GetTimeInSeconds(), 0.0);
}

TEST(CVST3TransportInfoTest, FrameRatesMapToTheTransportCodes)
{
    struct Row {
        Steinberg::uint32 fps;
        Steinberg::uint32 flags;
        int32_t code;
    };
    // The same 30 fps gives code 5 or 6 depending on the flags; a rate without a code, such as 48,
    // gives 0, as a null context does.
    const Row rows[] = {{24, 0, 1}, {25, 0, 2}, {30, 0, 5}, {30, 2, 6}, {60, 0, 10}, {48, 0, 0}};
    for (const Row& row : rows) {
        ProcessContext context{};
        context.state = ProcessContext::kSmpteValid;
        context.frameRate = {row.fps, row.flags};
        context.smpteOffsetSubframes = 40;
        const CVST3TransportInfo info(&context);
        EXPECT_EQ(info.GetSMPTEFrameRate(), row.code) << row.fps;
        // 40 subframes / 80 per frame = 0.5, the same at each rate, so the offset is in frames,
        // not seconds.
        EXPECT_DOUBLE_EQ(info.GetSMPTEOffset(), 0.5);
    }
}

TEST(CVST3PluginFactoryTest, CategoryCodesGiveTheirSubCategories)
{
    // Codes 14, 15 and -1 give the same plain "Fx" as code 0.
    const std::pair<int, const char*> rows[] = {{0, "Fx"},          {1, "Instrument"},    {2, "Fx|Generator"},
                                                {4, "Fx|Dynamics"}, {7, "Fx|Distortion"}, {10, "Fx|Modulation"},
                                                {14, "Fx"},         {15, "Fx"},           {-1, "Fx"}};
    for (auto [code, text] : rows)
        EXPECT_STREQ(CVST3PluginFactory::SubCategories(code), text) << code;
}

} // namespace
} // namespace VeskExt::VST3Plugin
