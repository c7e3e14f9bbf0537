/*
 * Runs audio blocks and MIDI through a prepared adapter around the fixture plug-in, and reads from
 * the fixture's counters what actually reached it. The loop tests cover slicing, system exclusive
 * data, controllers and bypass; each Run call is one host block, and the adapter keeps its state
 * between them. The last two tests need no plug-in and check the conversion between MIDI and VST3
 * events in each direction.
 */
#include <gtest/gtest.h>

#include "audio/pluginhost/vst3/CVST3MIDITarget.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3ProcessLists.h"
#include "tests/audio/pluginhost/vst3/VST3TestFixtures.h"
#include "tests/support/CRecordingMIDITarget.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/midi/MIDITestEvents.h"

namespace Vesk::Audio::VST3Host {
namespace {

using Steinberg::Vst::Event;
using TestSupport::MIDI::MakeEvent;
using TestSupport::VST3::CEventVector;
using TestSupport::VST3::CFixtureModule;
using TestSupport::VST3::FixtureBundle;
using TestSupport::VST3::FixtureClass;

// Every test starts with a freshly created adapter, prepared for two channels in and out at 48
// kHz.
class CVST3ProcessLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp keeps the test body from running, so the bodies can use the adapter
        // without checking it.
        ASSERT_TRUE(m_fixture.IsLoaded());
        m_adapter = CVST3PluginAdapter::Create(FixtureBundle("Good").c_str(), FixtureClass("Good").bytes);
        ASSERT_NE(m_adapter, nullptr);
        Plugin::ProcessSetup setup;
        setup.maxBlockSize = 0; // no maximum: long blocks are sliced
        setup.inputsCount = 2;
        setup.outputsCount = 2;
        Processor().Prepare(setup, 48000.0);
    }
    Plugin::IAudioProcessor& Processor() { return *m_adapter->GetProcessor(); }
    // Processes one block of constant 0.5 input. Events sent by the plug-in or passed through are
    // gathered in m_output across calls.
    void Run(int samples, CEventVector* midi)
    {
        TestSupport::CTestStreams inputs(2, samples);
        TestSupport::CTestStreams outputs(2, samples);
        inputs.FillAll(0.5f);
        DSP::CProcessData data;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.samplesCount = samples;
        data.midiInput = midi;
        data.midiOutput = &m_output;
        Processor().Process(data);
        // The very last sample of the second channel: it is right only if the processing reached
        // the end of the block, over all slices.
        m_lastOutput = outputs.Read(1)[samples - 1];
    }

    // Declared before the adapter, so the adapter is destroyed first, while the fixture module is
    // still held.
    CFixtureModule m_fixture{"Good"};
    std::unique_ptr<CVST3PluginAdapter> m_adapter;
    TestSupport::MIDI::CRecordingTarget m_output;
    float m_lastOutput = 0.0f;
};

TEST_F(CVST3ProcessLoopTest, LongBlocksAreSlicedWithEventsOnTheirSlices)
{
    // Asks the plug-in to send a note in its call 1, at sample 10 of that slice. Calls are counted
    // from zero.
    m_fixture.EmitNote(1, 10);
    CEventVector midi;
    // Sample 1500 falls into the second slice, at 1500 - 1024 = 476, which is where the plug-in
    // must see it.
    midi.events = {MakeEvent({0x90, 60, 100}, 3, 1500.0)};
    Run(4096, &midi);
    auto& counters = m_fixture.Counters();
    ASSERT_EQ(counters.processCalls, 4);
    for (int call = 0; call < 4; ++call)
        EXPECT_EQ(counters.processSamples[call], 1024) << call;
    ASSERT_EQ(counters.eventCount, 1);
    EXPECT_EQ(counters.events[0].call, 1);
    EXPECT_EQ(counters.events[0].type, Event::kNoteOnEvent);
    EXPECT_EQ(counters.events[0].offset, 476);
    // Output goes the other way: offset 10 in the slice starting at 1024 is reported as 1034
    // within the host's block.
    EXPECT_EQ(m_output.events, std::vector<std::string>{"90 40 7F@1034"});
    EXPECT_FLOAT_EQ(m_lastOutput, 0.5f);
}

TEST_F(CVST3ProcessLoopTest, SysExAcrossEventsAndBlocksBecomesOneDataEvent)
{
    CEventVector first;
    // The message is spread over three events of 4, 4 and 2 bytes, the last in the next block.
    // Nothing may reach the plug-in until 0xF7 ends it, and then all 10 bytes arrive at once, in
    // call 1.
    first.events = {MakeEvent({0xF0, 0x7D, 0x01, 0x02}, 4, 5.0), MakeEvent({0x03, 0x04, 0x05, 0x06}, 4, 5.0)};
    Run(256, &first);
    EXPECT_EQ(m_fixture.Counters().eventCount, 0);
    CEventVector second;
    second.events = {MakeEvent({0x07, 0xF7}, 2, 9.0)};
    Run(256, &second);
    ASSERT_EQ(m_fixture.Counters().eventCount, 1);
    EXPECT_EQ(m_fixture.Counters().events[0].type, Event::kDataEvent);
    EXPECT_EQ(m_fixture.Counters().events[0].dataSize, 10u);
    EXPECT_EQ(m_fixture.Counters().events[0].call, 1);
    // A continuation without a start is dropped.
    CEventVector stray;
    stray.events = {MakeEvent({0x01, 0xF7}, 2, 0.0)};
    Run(256, &stray);
    EXPECT_EQ(m_fixture.Counters().eventCount, 1);
}

TEST_F(CVST3ProcessLoopTest, ProgramChangesAndMappedControllersBecomeParameterPoints)
{
    CEventVector midi;
    // Four messages give only two points. Program 5 sets parameter 107, and controller 1 at 127
    // sets parameter 102 to 127 / 127 = 1.0. Program 11 and controller 2 leave neither a point nor
    // an event.
    midi.events = {MakeEvent({0xC0, 5}, 2, 3.0), MakeEvent({0xC0, 11}, 2, 4.0), MakeEvent({0xB0, 1, 127}, 3, 8.0),
                   MakeEvent({0xB0, 2, 127}, 3, 9.0)};
    Run(256, &midi);
    auto& counters = m_fixture.Counters();
    ASSERT_EQ(counters.pointCount, 2);
    EXPECT_EQ(counters.points[0].id, 107u);
    EXPECT_EQ(counters.points[0].offset, 3);
    EXPECT_DOUBLE_EQ(counters.points[0].value, 0.5);
    EXPECT_EQ(counters.points[1].id, 102u);
    EXPECT_EQ(counters.points[1].offset, 8);
    EXPECT_DOUBLE_EQ(counters.points[1].value, 1.0);
    EXPECT_EQ(counters.eventCount, 0);
}

TEST_F(CVST3ProcessLoopTest, HostBypassPassesAudioAndMIDIWithoutCallingThePlugin)
{
    Processor().SetBypass(true);
    EXPECT_TRUE(Processor().IsBypassed());
    CEventVector midi;
    midi.events = {MakeEvent({0x90, 60, 100}, 3, 12.0)};
    Run(128, &midi);
    EXPECT_EQ(m_fixture.Counters().processCalls, 0);
    EXPECT_FLOAT_EQ(m_lastOutput, 0.5f);
    // The note keeps its bytes (60 is 3C, 100 is 64) and its time, although the plug-in was not
    // called at all.
    EXPECT_EQ(m_output.events, std::vector<std::string>{"90 3C 64@12"});
}

TEST(CVST3MIDIConversionTest, InputMessagesBecomeVST3Events)
{
    CVST3EventList list(8);
    CVST3MIDITarget target(&list);
    struct Case {
        Audio::MIDI::CMIDIEvent event;
        Steinberg::uint16 type;
    };
    // The second case is a note-on with velocity 0, which MIDI treats as a note-off, and it must
    // arrive as one. Pitch bend has no VST3 event type of its own and travels as a legacy
    // controller event.
    const Case cases[] = {
        {MakeEvent({0x91, 60, 127}, 3, 2.0), Event::kNoteOnEvent},
        {MakeEvent({0x91, 60, 0}, 3, 3.0), Event::kNoteOffEvent},
        {MakeEvent({0xA2, 61, 64}, 3, 4.0), Event::kPolyPressureEvent},
        {MakeEvent({0xE3, 0x10, 0x40}, 3, 5.0), Event::kLegacyMIDICCOutEvent},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(target.ReceiveEvent(c.event));
    // A clock message has no counterpart here and is refused. The count of 4 below shows that it
    // added nothing.
    EXPECT_FALSE(target.ReceiveEvent(MakeEvent({0xF8}, 1, 0.0)));
    ASSERT_EQ(list.getEventCount(), 4);
    Event e{};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(list.getEvent(i, e), Steinberg::kResultOk);
        EXPECT_EQ(e.type, cases[i].type) << i;
        EXPECT_EQ(e.sampleOffset, static_cast<int>(cases[i].event.GetTime()));
    }
    // The event's data is a union, so only the fields belonging to its type may be read. Channel 1
    // is the low half of 0x91, and velocity 127 becomes 1.0.
    list.getEvent(0, e);
    EXPECT_EQ(e.noteOn.channel, 1);
    EXPECT_FLOAT_EQ(e.noteOn.velocity, 1.0f);
    list.getEvent(3, e);
    EXPECT_EQ(e.midiCCOut.controlNumber, Steinberg::Vst::kPitchBend);
    // Pitch bend keeps its two data bytes separate, low byte first, instead of joining them into
    // one 14-bit value.
    EXPECT_EQ(e.midiCCOut.value, 0x10);
    EXPECT_EQ(e.midiCCOut.value2, 0x40);
}

TEST(CVST3MIDIConversionTest, OutputEventsBecomeMIDI)
{
    // Writes each resulting event as four hex bytes, with "|" between events. An event that
    // converts to nothing gives an empty string.
    const auto convert = [](const Event& e) {
        Audio::MIDI::CMIDIEvent out[4];
        const int count = ConvertVST3Event(e, out, 4);
        std::string text;
        for (int i = 0; i < count; ++i) {
            char part[24];
            std::snprintf(part, sizeof part, "%s%02X %02X %02X %02X", i ? "|" : "", out[i].GetData()[0], out[i].GetData()[1],
                          out[i].GetData()[2], out[i].GetData()[3]);
            text += part;
        }
        return text;
    };
    Event note{};
    note.type = Event::kNoteOffEvent;
    // The fields are channel, pitch, velocity, note id and tuning. Pitch 200 is limited to 127
    // (7F), and velocity 0.5 becomes 64 (40).
    note.noteOff = {20, 200, 0.5f, -1, 0.0f};
    EXPECT_EQ(convert(note), "80 7F 40 00"); // channel 21 is out of range: channel 1; pitch limited
    Event cc{};
    cc.type = Event::kLegacyMIDICCOutEvent;
    // The fields are control number, channel and two values. A program change has one data byte,
    // so only the 9 is used, and channel 2 gives C2.
    cc.midiCCOut = {Steinberg::Vst::kCtrlProgramChange, 2, 9, 0};
    EXPECT_EQ(convert(cc), "C2 09 00 00");
    // 140 is not a controller that converts to a MIDI message, so there is no output.
    cc.midiCCOut = {140, 0, 1, 1};
    EXPECT_EQ(convert(cc), "");
    // A MIDI event here carries four bytes, so six bytes take two events. The second simply
    // continues with 04 F7, without a status byte of its own, and its unused bytes are zero.
    const Steinberg::uint8 sysex[6] = {0xF0, 1, 2, 3, 4, 0xF7};
    Event data{};
    data.type = Event::kDataEvent;
    data.data = {6, Steinberg::Vst::DataEvent::kMidiSysEx, sysex};
    EXPECT_EQ(convert(data), "F0 01 02 03|04 F7 00 00");
}

} // namespace
} // namespace Vesk::Audio::VST3Host
