#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "audio/pluginhost/vst3/CVST3MIDITarget.h"
#include "tests/plugins/vst3/VST3PlugTestFixture.h"
#include "tests/support/plugin/HostOutputSteps.h"

namespace VeskExt::VST3Plugin {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Testing::CPlugFixture;
using Vesk::Audio::VST3Host::CVST3EventList;
using Vesk::Audio::VST3Host::CVST3ParameterChanges;

// The test product: 4 input parameters and 1 output, so the factory preset is 5, the program
// changes start at 6 and the controllers at 22.
constexpr ParamID kFirstProgramChange = 6;
constexpr ParamID kFirstController = 22;

struct CReceived {
    std::vector<unsigned char> bytes;
    double time;
};

// A process call of n samples over one input bus and one output bus.
ProcessData OneBusEach(AudioBusBuffers& inputs, AudioBusBuffers& outputs, int32 n)
{
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = n;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputs;
    data.outputs = &outputs;
    return data;
}

std::vector<CReceived> Received(const CPlugFixture& fixture)
{
    std::vector<CReceived> events;
    for (int i = 0; i < fixture.core->receivedCount; ++i) {
        const auto& event = fixture.core->received[i];
        events.push_back({std::vector<unsigned char>(event.GetData(), event.GetData() + event.GetSize()), event.GetTime()});
    }
    return events;
}

TEST(CVST3PlugProcessTest, MIDIParameterPointsReachTheCoreAsMIDIMessages)
{
    struct Row {
        ParamID id;
        int32 offset;
        double value;
        std::vector<unsigned char> bytes;
    };
    const Row rows[] = {
        // Channel 3 (the fourth), pitch bend: full up is +8191, the middle is 0.
        {kFirstController + 130 * 3 + 129, 7, 1.0, {0xE3, 0x7F, 0x7F}},
        {kFirstController + 130 * 3 + 129, 0, 0.5, {0xE3, 0x00, 0x40}},
        // Values beyond the range stay inside the 14 bits.
        {kFirstController + 130 * 3 + 129, 0, 2.0, {0xE3, 0x7F, 0x7F}},
        {kFirstController + 130 * 3 + 129, 0, -1.0, {0xE3, 0x00, 0x00}},
        {kFirstController + 128, 3, 1.0, {0xD0, 0x7F, 0x00}},
        {kFirstController + 7, 0, 100.0 / 127.0, {0xB0, 0x07, 0x64}},
        {kFirstProgramChange, 10, 10.0 / 127.0, {0xC0, 0x0A, 0x00}},
        {kFirstProgramChange + 15, 0, 1.0, {0xCF, 0x7F, 0x00}},
    };
    for (const Row& row : rows) {
        CPlugFixture fixture;
        fixture.Start();
        CVST3ParameterChanges changes(4);
        ASSERT_TRUE(changes.AddPoint(row.id, row.offset, row.value));
        fixture.Process(64, 0.0f, &changes);
        const auto received = Received(fixture);
        ASSERT_EQ(received.size(), 1u) << row.id << " " << row.value;
        EXPECT_EQ(received[0].bytes, row.bytes) << row.id << " " << row.value;
        EXPECT_EQ(received[0].time, row.offset);
    }
}

TEST(CVST3PlugProcessTest, OnlyTheLastPointOfACoreParameterApplies)
{
    CPlugFixture fixture;
    fixture.Start();
    CVST3ParameterChanges changes(4);
    ASSERT_TRUE(changes.AddPoint(1, 0, 0.2));
    ASSERT_TRUE(changes.AddPoint(1, 100, 0.7));
    fixture.Process(128, 0.5f, &changes);
    fixture.Process(128, 0.5f);
    EXPECT_DOUBLE_EQ(fixture.controller->getParamNormalized(1), 0.7);
    for (float sample : fixture.out[0])
        ASSERT_NEAR(sample, 0.5f * 2.8f, 1e-5f);
    EXPECT_TRUE(Received(fixture).empty());
}

TEST(CVST3PlugProcessTest, ADataEventReachesTheCoreAsFourBytePieces)
{
    CPlugFixture fixture;
    fixture.Start();
    const uint8 sysex[10] = {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7};
    Event e{};
    e.type = Event::kDataEvent;
    e.sampleOffset = 9;
    e.data.size = 10;
    e.data.bytes = sysex;
    CVST3EventList events(4);
    ASSERT_EQ(events.addEvent(e), kResultOk);
    fixture.Process(64, 0.0f, nullptr, &events);
    const auto received = Received(fixture);
    ASSERT_EQ(received.size(), 3u);
    const std::vector<unsigned char> pieces[3] = {{0xF0, 1, 2, 3}, {4, 5, 6, 7}, {8, 0xF7, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(received[static_cast<size_t>(i)].bytes, pieces[i]) << i;
        EXPECT_EQ(received[static_cast<size_t>(i)].time, 9.0);
    }
    // The core's echo comes back to the host as one data event.
    ASSERT_EQ(fixture.outEvents.getEventCount(), 1);
    Event back{};
    ASSERT_EQ(fixture.outEvents.getEvent(0, back), kResultOk);
    EXPECT_EQ(back.type, Event::kDataEvent);
    EXPECT_EQ(back.data.size, 10u);
}

TEST(CVST3PlugProcessTest, ABlockAboveTheMaximumRunsInSlices)
{
    CPlugFixture fixture;
    fixture.Start(64);
    CVST3ParameterChanges changes(4);
    ASSERT_TRUE(changes.AddPoint(kFirstController + 7, 150, 1.0));
    fixture.Process(200, 0.25f, &changes);
    for (const auto& channel : fixture.out)
        for (size_t k = 0; k < channel.size(); ++k)
            ASSERT_FLOAT_EQ(channel[k], 0.25f) << k;
    // The event lands in the slice that holds its offset (the third, from 128).
    const auto received = Received(fixture);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].time, 150.0 - 128.0);
}

TEST(CVST3PlugProcessTest, HostChannelsBeyondTheCoreComeBackSilent)
{
    CPlugFixture fixture;
    fixture.Start();
    std::vector<std::vector<float>> out(3, std::vector<float>(32, -9.0f));
    std::vector<float> in(32, 0.5f);
    float* inPointers[2] = {in.data(), in.data()};
    float* outPointers[3] = {out[0].data(), out[1].data(), out[2].data()};
    AudioBusBuffers inputs{2, 0, {inPointers}};
    AudioBusBuffers outputs{3, 0, {outPointers}};
    ProcessData data = OneBusEach(inputs, outputs, 32);
    ASSERT_EQ(fixture.plug->process(data), kResultOk);
    EXPECT_FLOAT_EQ(out[0][31], 0.5f);
    EXPECT_FLOAT_EQ(out[1][0], 0.5f);
    EXPECT_FLOAT_EQ(out[2][0], 0.0f);
    EXPECT_EQ(outputs.silenceFlags, 0x4u);
}

TEST(CVST3PlugProcessTest, ABusTheHostDeactivatesMeetsNoStreamUntilItIsActiveAgain)
{
    // The core passes its input through: an inactive input bus reaches it as silence, an
    // inactive output bus is left as the host handed it.
    struct CCase {
        int32 direction;
        float whileInactive;
    };
    for (const CCase c : {CCase{kInput, 0.0f}, CCase{kOutput, -9.0f}}) {
        SCOPED_TRACE(c.direction);
        CPlugFixture fixture;
        fixture.Start();
        const float expected[] = {0.5f, c.whileInactive, 0.5f};
        for (int b = 0; b < 3; ++b) {
            if (b > 0) {
                ASSERT_EQ(fixture.plug->activateBus(kAudio, c.direction, 0, b == 1 ? 0 : 1), kResultOk);
            }
            fixture.Process(32, 0.5f);
            for (const auto& channel : fixture.out)
                EXPECT_FLOAT_EQ(channel[31], expected[b]) << b;
        }
    }
}

TEST(CVST3PlugProcessTest, AnOutputTheHostLeavesOutComesBackSilentAtRestAndAudibleOnceTheCoreWroteIt)
{
    // The host takes one output channel: the core's second output runs on the plug's scratch.
    CPlugFixture fixture;
    fixture.Start();
    std::vector<float> in(32, 0.0f), out(32, -9.0f);
    float* inPointers[2] = {in.data(), in.data()};
    float* outPointers[1] = {out.data()};
    AudioBusBuffers inputs{2, 0, {inPointers}};
    AudioBusBuffers outputs{1, 0, {outPointers}};
    ProcessData data = OneBusEach(inputs, outputs, 32);
    const auto& scratch = fixture.core->outputsAtStart[1];
    const float levels[] = {0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t b = 0; b < std::size(levels); ++b) {
        std::fill(in.begin(), in.end(), levels[b]);
        ASSERT_EQ(fixture.plug->process(data), kResultOk);
        EXPECT_FLOAT_EQ(out[31], levels[b]) << b;
        // A silent flag always comes with zeros.
        EXPECT_TRUE(!scratch.silent || scratch.zeros) << b;
        // Right after a block that wrote into it the core gets it back to write again; the last
        // silent blocks hand it back as the core left it, cleared.
        if (b > 0 && levels[b - 1] != 0.0f) {
            EXPECT_FALSE(scratch.silent) << b;
        }
        if (b == 4 || b == 9) {
            EXPECT_TRUE(scratch.silent) << b;
        }
    }
}

TEST(CVST3PlugProcessTest, AHostOutputLeftClearedAtRestStaysSilentAndOneTheHostWroteIntoIsClearedAgain)
{
    CPlugFixture fixture;
    fixture.Start();
    std::vector<float> in(64, 0.0f), first(64, -9.0f), second(64, 5.0f);
    float* inPointers[2] = {in.data(), in.data()};
    float* outPointers[1] = {first.data()};
    AudioBusBuffers inputs{2, 0, {inPointers}};
    AudioBusBuffers outputs{1, 0, {outPointers}};
    ProcessData data = OneBusEach(inputs, outputs, 64);
    bool restedOnTheBuffer = false;
    for (const auto& step : Vesk::TestSupport::HostOutputSteps()) {
        std::vector<float>& out = step.inPlace ? in : (step.otherBuffer ? second : first);
        outPointers[0] = out.data();
        std::fill(in.begin(), in.end(), step.level);
        if (step.write >= 0)
            out[static_cast<size_t>(step.write)] = step.written;
        ASSERT_EQ(fixture.plug->process(data), kResultOk) << step.label;
        const std::vector<float> expected(64, Vesk::TestSupport::ExpectedHostOutput(step));
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), sizeof(float) * 64), 0) << step.label;
        if (std::string(step.label) == "at rest again")
            restedOnTheBuffer = fixture.core->outputsAtStart[0].silent;
    }
    // The core at rest got the host buffer back flagged silent: it had nothing to clear.
    EXPECT_TRUE(restedOnTheBuffer);
}

TEST(CVST3PlugProcessTest, ABlockThatMovesAChannelChangesItsLengthOrFindsAClearedOutputWrittenIsBoundAnew)
{
    // Block after block the host hands the same channels; between two such blocks it moves one
    // channel, shortens the block, or writes into an output the core left cleared. Each block puts
    // out exactly what the core makes of the channels it was handed (gain 1). The inputs hold
    // their levels from sample from on, zeros before it: a shortened block, silent within its
    // frames, rests only if its inputs were bound to its own frames and not to the last block's.
    // Where rested is set, the block before rested (the core got the outputs back flagged silent).
    struct CStep {
        const char* label;
        int frames;
        float left;
        float right;
        bool otherRightInput;
        bool otherLeftOutput;
        int write; // -1: nothing, else the sample of the right output the host writes 7.0 into
        int from;
        bool rested;
    };
    const CStep steps[] = {
        {"sound", 64, 0.5f, 0.25f, false, false, -1, 0, false},
        {"the same again", 64, 0.5f, 0.25f, false, false, -1, 0, false},
        {"the right input moves", 64, 0.5f, 0.75f, true, false, -1, 0, false},
        {"the same on the moved input", 64, 0.5f, 0.75f, true, false, -1, 0, false},
        {"the left output moves", 64, 0.5f, 0.75f, true, true, -1, 0, false},
        {"the same on the moved output", 64, 0.5f, 0.75f, true, true, -1, 0, false},
        {"silence", 64, 0.0f, 0.0f, true, true, -1, 0, false},
        {"at rest", 64, 0.0f, 0.0f, true, true, -1, 0, false},
        {"the host writes into the cleared right output", 64, 0.0f, 0.0f, true, true, 40, 0, false},
        {"at rest again", 64, 0.0f, 0.0f, true, true, -1, 0, false},
        {"at rest once more", 64, 0.0f, 0.0f, true, true, -1, 0, true},
        {"fewer frames at rest, sound past them", 32, 0.5f, 0.75f, true, true, -1, 32, false},
        {"at rest at fewer frames", 32, 0.0f, 0.0f, true, true, -1, 0, true},
    };
    CPlugFixture fixture;
    fixture.Start();
    std::vector<float> left(64), right(64), otherRight(64);
    std::vector<float> leftOut(64, -9.0f), otherLeftOut(64, -9.0f), rightOut(64, -9.0f);
    float* inPointers[2] = {left.data(), right.data()};
    float* outPointers[2] = {leftOut.data(), rightOut.data()};
    AudioBusBuffers inputs{2, 0, {inPointers}};
    AudioBusBuffers outputs{2, 0, {outPointers}};
    for (const CStep& step : steps) {
        std::vector<float>& rightIn = step.otherRightInput ? otherRight : right;
        std::vector<float>& leftOutBuffer = step.otherLeftOutput ? otherLeftOut : leftOut;
        inPointers[1] = rightIn.data();
        outPointers[0] = leftOutBuffer.data();
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(rightIn.begin(), rightIn.end(), 0.0f);
        std::fill(left.begin() + step.from, left.end(), step.left);
        std::fill(rightIn.begin() + step.from, rightIn.end(), step.right);
        if (step.write >= 0)
            rightOut[static_cast<size_t>(step.write)] = 7.0f;
        ProcessData data = OneBusEach(inputs, outputs, step.frames);
        ASSERT_EQ(fixture.plug->process(data), kResultOk) << step.label;
        const size_t frames = static_cast<size_t>(step.frames);
        std::vector<float> expectedLeft(frames, step.left), expectedRight(frames, step.right);
        const auto silentPart = static_cast<std::ptrdiff_t>(std::min(step.from, step.frames));
        std::fill(expectedLeft.begin(), expectedLeft.begin() + silentPart, 0.0f);
        std::fill(expectedRight.begin(), expectedRight.begin() + silentPart, 0.0f);
        EXPECT_EQ(std::memcmp(leftOutBuffer.data(), expectedLeft.data(), sizeof(float) * frames), 0) << step.label;
        EXPECT_EQ(std::memcmp(rightOut.data(), expectedRight.data(), sizeof(float) * frames), 0) << step.label;
        if (step.rested) {
            EXPECT_TRUE(fixture.core->outputsAtStart[0].silent) << step.label;
        }
    }
}

} // namespace
} // namespace VeskExt::VST3Plugin
