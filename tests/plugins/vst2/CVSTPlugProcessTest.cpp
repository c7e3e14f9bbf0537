// The effect's audio path in process: the host's MIDI in and the core's MIDI out, the audio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/plugins/vst2/VSTPlugTestFixture.h"
#include "tests/support/plugin/HostOutputSteps.h"

namespace VeskExt::VSTPlugin {
namespace {

using namespace Vesk::Platform::Vst2;
using Testing::CPlugFixture;
using Bytes = std::vector<unsigned char>;

// Copies each event the core recorded into its own byte vector, cut to the event's size, so that a
// test can compare the whole sequence, order and lengths included, in one expectation.
std::vector<Bytes> Received(const CPlugFixture& fixture)
{
    std::vector<Bytes> events;
    for (int i = 0; i < fixture.core->receivedCount; ++i) {
        const auto& event = fixture.core->received[i];
        events.emplace_back(event.GetData(), event.GetData() + event.GetSize());
    }
    return events;
}

// A host events block of any length.
struct CHostEvents {
    // The header's size plus count pointers is enough for every index up to count - 1, whatever
    // entries the header itself declares. Both vectors start zeroed, so a test sets just the
    // fields it needs. The list points into midi, so midi must not be resized afterwards, and a
    // copy of this struct would still point at the first one's events.
    explicit CHostEvents(size_t count) : storage(sizeof(VstEvents) + sizeof(VstEvent*) * count), midi(count)
    {
        list()->numEvents = static_cast<int32_t>(count);
        for (size_t i = 0; i < count; ++i)
            list()->events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
    }
    VstEvents* list() { return reinterpret_cast<VstEvents*>(storage.data()); }
    std::vector<unsigned char> storage;
    std::vector<VstMidiEvent> midi;
};

TEST(CVSTPlugProcessTest, HostMIDIReachesTheCoreAndItsEchoReachesTheHostOnce)
{
    CPlugFixture fixture;
    fixture.Start();
    CHostEvents events(1);
    events.midi[0].type = kVstMidiType;
    events.midi[0].deltaFrames = 5;
    events.midi[0].midiData[0] = static_cast<char>(0x90);
    events.midi[0].midiData[1] = 60;
    events.midi[0].midiData[2] = 100;
    EXPECT_EQ(fixture.Dispatch(effProcessEvents, 0, 0, events.list()), 1);
    fixture.Process(64, 0.0f);
    EXPECT_EQ(Received(fixture), (std::vector<Bytes>{{0x90, 60, 100}}));
    EXPECT_EQ(fixture.host.events, (std::vector<Bytes>{{0x90, 60, 100}}));
    EXPECT_EQ(fixture.host.eventCalls, 1);
    // A block without MIDI makes no call.
    fixture.Process(64, 0.0f);
    // Still 1 after the second block: the event was handed over once and is not repeated, and an
    // empty block does not send an empty list.
    EXPECT_EQ(fixture.host.eventCalls, 1);
}

TEST(CVSTPlugProcessTest, AHostSysExBecomesPaddedFourBytePiecesAndReturnsAsOneDump)
{
    CPlugFixture fixture;
    fixture.Start();
    char dump[] = {static_cast<char>(0xF0), 1, 2, 3, 4, static_cast<char>(0xF7)};
    VstMidiSysexEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = sizeof sysex;
    sysex.dumpBytes = sizeof dump;
    sysex.sysexDump = dump;
    CHostEvents events(1);
    // Redirects the only entry from midi[0] to the SysEx event, which shares the generic event
    // header.
    events.list()->events[0] = reinterpret_cast<VstEvent*>(&sysex);
    fixture.Dispatch(effProcessEvents, 0, 0, events.list());
    fixture.Process(64, 0.0f);
    // Six bytes make two pieces: the first four, then 4 and 0xF7 with two zeros of padding. On the
    // way back the dump ends at 0xF7, so the host sees six bytes again and not eight.
    EXPECT_EQ(Received(fixture), (std::vector<Bytes>{{0xF0, 1, 2, 3}, {4, 0xF7, 0, 0}}));
    EXPECT_EQ(fixture.host.events, (std::vector<Bytes>{{0xF0, 1, 2, 3, 4, 0xF7}}));
}

TEST(CVSTPlugProcessTest, HostEventsBeyondTheBlocksRoomAreDropped)
{
    CPlugFixture fixture;
    fixture.Start();
    // Five too many, so that with one entry made null below there are still four more valid events
    // than fit, and the count that comes back must be exactly the capacity.
    CHostEvents events(CVSTPlug::kMIDIEventsCapacity + 5);
    for (auto& midi : events.midi) {
        midi.type = kVstMidiType;
        midi.midiData[0] = static_cast<char>(0x90);
        midi.midiData[1] = 1;
        midi.midiData[2] = 1;
    }
    // A null entry and a negative offset are taken in stride.
    events.list()->events[1] = nullptr;
    events.midi[2].deltaFrames = -50;
    EXPECT_EQ(fixture.Dispatch(effProcessEvents, 0, 0, events.list()), 1);
    fixture.Process(64, 0.0f);
    EXPECT_EQ(fixture.host.events.size(), static_cast<size_t>(CVSTPlug::kMIDIEventsCapacity));
}

TEST(CVSTPlugProcessTest, TheCoreProcessesTheHostsChannelsInPlace)
{
    CPlugFixture fixture;
    fixture.Start();
    // With this value the core doubles the level: 0.25 comes out as 0.5, and 0.125 as 0.25 in the
    // in-place call further down.
    fixture.SetCoreValue(1, 2.0);
    fixture.Process(64, 0.25f);
    fixture.Process(64, 0.25f);
    EXPECT_FLOAT_EQ(fixture.out[0][63], 0.5f);
    EXPECT_FLOAT_EQ(fixture.out[1][0], 0.5f);
    // In place: the host hands the same buffers in and out.
    std::vector<float> left(32, 0.125f), right(32, 0.125f);
    float* channels[2] = {left.data(), right.data()};
    fixture.effect->processReplacing(fixture.effect, channels, channels, 32);
    EXPECT_FLOAT_EQ(left[31], 0.25f);
    EXPECT_FLOAT_EQ(right[31], 0.25f);
}

// The buffers live across all steps, so what one step leaves in them is what the next one starts
// from; the steps depend on their order.
TEST(CVSTPlugProcessTest, AHostOutputLeftClearedAtRestStaysSilentAndOneTheHostWroteIntoIsClearedAgain)
{
    CPlugFixture fixture;
    fixture.Start();
    // The outputs start at -9 and 5, so a block that left them untouched could not pass for
    // silence.
    std::vector<float> in(64, 0.0f), first(64, -9.0f), second(64, 5.0f), right(64, 0.0f);
    bool restedOnTheBuffer = false;
    for (const auto& step : Vesk::TestSupport::HostOutputSteps()) {
        std::vector<float>& out = step.inPlace ? in : (step.otherBuffer ? second : first);
        // The input is filled before the single sample is written. In an in-place step out is in,
        // and the other order would wipe out the written sample. A negative write index means the
        // step writes nothing.
        std::fill(in.begin(), in.end(), step.level);
        if (step.write >= 0)
            out[static_cast<size_t>(step.write)] = step.written;
        float* inPointers[2] = {in.data(), right.data()};
        float* outPointers[2] = {out.data(), right.data()};
        fixture.effect->processReplacing(fixture.effect, inPointers, outPointers, 64);
        const std::vector<float> expected(64, Vesk::TestSupport::ExpectedHostOutput(step));
        // Compares bits, not values: a negative zero would fail here although it equals 0.0f.
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), sizeof(float) * 64), 0) << step.label;
        // The flag is read during the loop because the core's record is looked at for this step
        // alone. If no step carried this label, the flag would stay false and the test would fail.
        if (std::string(step.label) == "at rest again")
            restedOnTheBuffer = fixture.core->outputsAtStart[0].silent;
    }
    // The core at rest got the host buffer back flagged silent: it had nothing to clear.
    EXPECT_TRUE(restedOnTheBuffer);
}

TEST(CVSTPlugProcessTest, BlocksBeforeTheFirstResumeComeBackSilent)
{
    CPlugFixture fixture;
    // Start is left out on purpose: input at 0.5 must come back as zeros, not passed through and
    // not as leftovers.
    fixture.Process(16, 0.5f);
    EXPECT_EQ(fixture.out[0], std::vector<float>(16, 0.0f));
}

TEST(CVSTPlugProcessTest, ABlockLongerThanTheHostAnnouncedStillRunsWithItsMIDIInPlace)
{
    CPlugFixture fixture;
    // The host announces 64 frames and later processes 1000, so samples 500 and 999 and the event
    // at 900 all lie beyond the announced length.
    fixture.Start(64);
    fixture.SetCoreValue(1, 2.0);
    fixture.Process(64, 0.25f);
    CHostEvents events(2);
    for (auto& midi : events.midi) {
        midi.type = kVstMidiType;
        midi.midiData[0] = static_cast<char>(0x90);
        midi.midiData[1] = 60;
        midi.midiData[2] = 100;
    }
    events.midi[0].deltaFrames = 10;
    events.midi[1].deltaFrames = 900;
    fixture.Dispatch(effProcessEvents, 0, 0, events.list());
    fixture.Process(1000, 0.25f);
    EXPECT_FLOAT_EQ(fixture.out[0][999], 0.5f);
    EXPECT_FLOAT_EQ(fixture.out[1][500], 0.5f);
    // The second event keeps its offset from the start of the host's block: 900 is neither limited
    // to 63 nor counted from some shorter stretch inside the block.
    ASSERT_EQ(fixture.host.deltaFrames, (std::vector<int32_t>{10, 900}));
}

} // namespace
} // namespace VeskExt::VSTPlugin
