/*
 * Runs CAUAudioProcessor against fixture units and checks both sides of the exchange. A test sets
 * the unit up with Control, hands it to a processor, calls Prepare with a block maximum and a
 * configuration index, then passes streams, MIDI and transport to Process in a CProcessData.
 * Results come from the output streams, a recording MIDI target and the logs the unit keeps of its
 * renders and incoming MIDI. Configuration settings are written before the processor is
 * constructed, and Prepare comes before Process.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <future>
#include <limits>
#include <string>
#include <thread>

#include "audio/dsp/core/IAudioInitConfig.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/pluginhost/au/CAUAudioProcessor.h"
#include "tests/audio/pluginhost/au/AUTestFixtures.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CRecordingMIDITarget.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"

namespace Vesk::Audio::AUHost {

using namespace TestSupport;
namespace TS = ::Vesk::TestSupport;

namespace {

// "IxO" per configuration, with the bus counts when either side has more than one bus.
std::string Describe(const DSP::IProcessInfo& info)
{
    std::string text;
    const auto& list = info.GetIOConfigurations();
    for (int i = 0; i < list.GetCount(); ++i) {
        const DSP::IIOConfiguration& c = list.GetAt(i);
        if (!text.empty())
            text += ' ';
        text += std::to_string(c.GetInputs().GetCount()) + "x" + std::to_string(c.GetOutputs().GetCount());
        // One output bus of 2 channels and another of 6 beside a stereo input read "2x8(1,2)":
        // channel totals first, then the numbers of busses.
        if (c.GetInputBusses().GetCount() > 1 || c.GetOutputBusses().GetCount() > 1)
            text +=
                "(" + std::to_string(c.GetInputBusses().GetCount()) + "," + std::to_string(c.GetOutputBusses().GetCount()) + ")";
    }
    return text;
}

// The index counts from 0 in the list that Describe prints. The tests with two-channel streams in
// and out pass 1; -1 names no particular configuration.
Plugin::ProcessSetup SetupFor(int32_t maxBlock, int32_t index = -1)
{
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = maxBlock;
    setup.ioConfigurationIndex = index;
    return setup;
}

// An event of any length (system-exclusive data included).
class CBytesEvent : public MIDI::IConstMIDIEvent {
public:
    CBytesEvent(std::vector<unsigned char> bytes, double time) : m_bytes(std::move(bytes)), m_time(time) {}
    int GetSize() const override { return static_cast<int>(m_bytes.size()); }
    // The pointer leads into the event's own vector, so it is good for as long as the event lives.
    const unsigned char* GetData() const override { return m_bytes.data(); }
    double GetTime() const override { return m_time; }
    int GetPort() const override { return 0; }

private:
    std::vector<unsigned char> m_bytes;
    double m_time;
};

// A constant vector of MIDI events.
class CEventList : public Containers::IConstVector<MIDI::IConstMIDIEvent> {
public:
    void Add(std::initializer_list<unsigned char> bytes, double time) { m_events.emplace_back(bytes, time); }
    int GetCount() const override { return static_cast<int>(m_events.size()); }
    const MIDI::IConstMIDIEvent& GetAt(int index) const override { return m_events[static_cast<size_t>(index)]; }

private:
    // Adding to the end of a deque leaves the existing elements where they are, so references from
    // GetAt survive later Add calls; a vector could move its events when it grows.
    std::deque<CBytesEvent> m_events;
};

} // namespace

TEST(CAUAudioProcessor, ConfigurationsFollowTheUnitsChannelPairs)
{
    struct Case {
        std::vector<AU::AUChannelInfo> pairs;
        const char* expected;
    };
    // In a pair, -1 stands for a free channel count and a number below -1 for an upper limit. Two
    // free sides move together, from 1x1 to 8x8. One free side runs from 1 to 8, or to 12 when the
    // fixed side has 12. With two inputs, -4 gives 1 to 4 outputs; with no inputs, -2 starts at 0
    // and gives 0 to 2. Several pairs add their configurations in the order given.
    const Case cases[] = {
        {{{1, 1}, {2, 2}}, "1x1 2x2"},
        {{{-1, -1}}, "1x1 2x2 3x3 4x4 5x5 6x6 7x7 8x8"},
        {{{-1, -1}, {1, 2}}, "1x1 2x2 3x3 4x4 5x5 6x6 7x7 8x8 1x2"},
        {{{2, -4}}, "2x1 2x2 2x3 2x4"},
        {{{-1, 2}}, "1x2 2x2 3x2 4x2 5x2 6x2 7x2 8x2"},
        {{{-1, 12}}, "1x12 2x12 3x12 4x12 5x12 6x12 7x12 8x12 9x12 10x12 11x12 12x12"},
        {{{0, -2}}, "0x0 0x1 0x2"},
    };
    for (const Case& c : cases) {
        AU::AudioUnit unit = NewUnit();
        ASSERT_NE(unit, nullptr);
        ControlPairs(unit, c.pairs);
        CAUAudioProcessor processor(unit);
        EXPECT_EQ(Describe(processor.GetProcessInfo()), c.expected) << c.expected;
    }
}

TEST(CAUAudioProcessor, WithoutPairsTheElementFormatsGiveOneConfigurationPerBusCombination)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    ControlPairs(unit, {});
    // One input element of 2 channels and two output elements of 2 and 6. The first configuration
    // uses the first output bus alone, the second uses both, 2 + 6 = 8 channels, so the second bus
    // starts at channel 2.
    Control(unit, AUFixture::kElements, AUFixture::Elements{1, 2, {2}, {2, 6}});
    CAUAudioProcessor processor(unit);
    EXPECT_EQ(Describe(processor.GetProcessInfo()), "2x2 2x8(1,2)");
    const DSP::IIOConfiguration& wide = processor.GetProcessInfo().GetIOConfigurations().GetAt(1);
    EXPECT_EQ(wide.GetOutputBusses().GetAt(1).GetFirstChannel(), 2);
    EXPECT_EQ(wide.GetOutputBusses().GetAt(1).GetChannelsCount(), 6);
}

TEST(CAUAudioProcessor, AnInstrumentHasNoInputBusses)
{
    AU::AudioUnit unit = NewUnit("aumu", "synt");
    ASSERT_NE(unit, nullptr);
    CAUAudioProcessor processor(unit);
    EXPECT_EQ(Describe(processor.GetProcessInfo()), "0x2");
    processor.Prepare(SetupFor(64), 48000);
    TS::CTestStreams out(2, 64);
    DSP::CProcessData data;
    // The inputs stay unset, as the one configuration has none. The unit's own signal must fill
    // the block to its last frame, 63, in the second channel too.
    data.outputs = &out;
    data.samplesCount = 64;
    processor.Process(data);
    EXPECT_FLOAT_EQ(out.Read(1)[63], 0.25f);
}

TEST(CAUAudioProcessor, LongBlocksWithoutAMaximumRenderInSlicesAfterAllMIDI)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    CAUAudioProcessor processor(unit);
    // A maximum of 0 means that none is given. The 3000 frames are then rendered in slices of at
    // most 1024: 1024 + 1024 + 952.
    processor.Prepare(SetupFor(0, 1), 48000);
    TS::CTestStreams in(2, 3000), out(2, 3000);
    in.FillAll(0.5f);
    CEventList events;
    // Four events go in and three arrive. The time 17.9 is cut to offset 17, the channel message
    // with five bytes is dropped, and the system-exclusive event keeps all five of its bytes, F0
    // and F7 included. Offsets count from the start of the block rather than of a slice, hence
    // 2999 for the last.
    events.Add({0x90, 60, 100}, 17.9);
    events.Add({0x80, 60, 0, 1, 2}, 20);
    events.Add({0xF0, 1, 2, 3, 0xF7}, 2500);
    events.Add({0xB0, 7, 1}, 2999);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 3000;
    data.midiInput = &events;
    double before = processor.GetRenderSampleTime();
    processor.Process(data);
    EXPECT_EQ(ReadLog<uint32_t>(unit, AUFixture::kRenderLog), (std::vector<uint32_t>{1024, 1024, 952}));
    EXPECT_EQ(processor.GetRenderSampleTime() - before, 3000.0);
    auto midi = ReadLog<AUFixture::MIDIRecord>(unit, AUFixture::kMIDILog);
    ASSERT_EQ(midi.size(), 3u) << "the five-byte channel event is dropped";
    EXPECT_EQ(midi[0].status, 0x90u);
    EXPECT_EQ(midi[0].offset, 17u);
    EXPECT_EQ(midi[1].sysExLength, 5u);
    EXPECT_EQ(midi[2].offset, 2999u);
    // Even the event at 2999, which falls in the third slice, must reach the unit before the first
    // slice is rendered.
    for (const auto& record : midi)
        EXPECT_EQ(record.rendersBefore, 0u);
    EXPECT_FLOAT_EQ(out.Read(0)[2999], 0.5f) << "the slices reach the end of the block";
    EXPECT_FLOAT_EQ(out.Read(1)[1500], 0.5f);

    // With a maximum above the block length the same data goes through in one render. The expected
    // log holds that render alone, without the three slices read before.
    processor.Prepare(SetupFor(4096, 1), 48000);
    processor.Process(data);
    EXPECT_EQ(ReadLog<uint32_t>(unit, AUFixture::kRenderLog), (std::vector<uint32_t>{3000}));
}

TEST(CAUAudioProcessor, HostSideBypassFollowsALatencyTheUnitChangesAfterPreparing)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    Control(unit, AUFixture::kSetLatency, 0.001);
    CAUAudioProcessor processor(unit);
    processor.Prepare(SetupFor(256, 1), 48000);
    // At 48000 Hz the latency falls from 0.001 s, 48 samples, to 0.0005 s, 24 samples. Nothing
    // prepares the processor again, so the bypass delay has to pick up the new value itself: the
    // first input sample, 1, comes out at index 24. With the old delay that index would still be
    // silent.
    Control(unit, AUFixture::kSetLatency, 0.0005);
    TS::CTestStreams in(2, 256), out(2, 256);
    for (int32_t s = 0; s < 256; ++s)
        in.Channel(0)[s] = in.Channel(1)[s] = static_cast<float>(s + 1);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 256;
    processor.SetBypass(true);
    processor.Process(data);
    EXPECT_EQ(out.Read(0)[23], 0.0f);
    EXPECT_EQ(out.Read(0)[24], 1.0f);
}

TEST(CAUAudioProcessor, HostSideBypassDelaysTheInputsByTheLatencyAndPassesMIDI)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    Control(unit, AUFixture::kSetLatency, 0.001);
    CAUAudioProcessor processor(unit);
    ASSERT_FALSE(processor.HasBypassProperty());
    processor.Prepare(SetupFor(256, 1), 48000);
    EXPECT_EQ(processor.GetLatency(), 48);
    TS::CTestStreams in(2, 256), out(2, 256);
    // The ramp starts at 1 so that its first sample differs from the silence that fills the delay.
    // Output s carries input s - 48, whose value is s - 47: 1 at index 48 and 208 at index 255.
    for (int32_t s = 0; s < 256; ++s)
        in.Channel(0)[s] = in.Channel(1)[s] = static_cast<float>(s + 1);
    CEventList events;
    events.Add({0x90, 64, 1}, 3);
    TS::MIDI::CRecordingTarget midiOut;
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 256;
    data.midiInput = &events;
    data.midiOutput = &midiOut;
    processor.SetBypass(true);
    processor.Process(data);
    // While the host does the bypassing, the unit is not rendered at all.
    EXPECT_TRUE(ReadLog<uint32_t>(unit, AUFixture::kRenderLog).empty());
    EXPECT_EQ(out.Read(0)[47], 0.0f);
    EXPECT_EQ(out.Read(0)[48], 1.0f);
    EXPECT_EQ(out.Read(1)[255], 208.0f);
    // The note keeps its time of 3; the 48 samples of delay apply to the audio and not to MIDI.
    // The recorded text gives the bytes in hexadecimal, so note 64 reads 40.
    EXPECT_EQ(midiOut.Take(), std::vector<std::string>{"90 40 01@3"});
}

TEST(CAUAudioProcessor, TheUnitsOwnBypassPropertyIsWrittenAndFollowed)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    Control(unit, AUFixture::kHasBypass, 1u);
    CAUAudioProcessor processor(unit);
    ASSERT_TRUE(processor.HasBypassProperty());
    int notified = 0;
    TS::CFunctionCommand count([&] { ++notified; });
    processor.GetBypassEvents()->AddListenerRef(count);
    processor.SetBypass(true);
    EXPECT_EQ(Read<uint32_t>(unit, AU::kAudioUnitProperty_BypassEffect), 1u);
    EXPECT_EQ(notified, 1);
    uint32_t off = 0;
    // This write goes straight to the unit, past the processor. The checks follow at once without
    // a run loop being pumped, so the change must be reported during the call.
    ASSERT_EQ(AU::AudioUnitSetProperty(unit, AU::kAudioUnitProperty_BypassEffect, AU::kAudioUnitScope_Global, 0, &off, 4),
              AU::noErr);
    EXPECT_FALSE(processor.IsBypassed()) << "the listener follows the unit";
    EXPECT_EQ(notified, 2);
    // The listener is held by reference and is destroyed before the processor, which was declared
    // first, so it has to be taken off here.
    processor.GetBypassEvents()->RemoveListenerRef(count);
}

TEST(CAUAudioProcessor, MIDIFromOutsideABlockReachesTheNextBlocksTarget)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    CAUAudioProcessor processor(unit);
    processor.Prepare(SetupFor(64, 1), 48000);
    // The unit sends its two notes before any block runs, so there is no output target yet. They
    // must be kept and handed to the next block's target, in order and with their offsets 0 and 1.
    Control(unit, AUFixture::kSendMIDI, 2u);
    TS::CTestStreams in(2, 64), out(2, 64);
    TS::MIDI::CRecordingTarget midiOut;
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    data.midiOutput = &midiOut;
    processor.Process(data);
    EXPECT_EQ(midiOut.Take(), (std::vector<std::string>{"90 3C 64@0", "90 3D 64@1"}));
}

TEST(CAUAudioProcessor, MIDISentFromAnotherThreadWhileBlocksRunArrivesWholeAndInOrder)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    CAUAudioProcessor processor(unit);
    processor.Prepare(SetupFor(64, 1), 48000);
    constexpr uint32_t kNotes = 60;
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        // The low byte asks for one note and the bits above it carry k, which moves the note up
        // from 60. The notes are thus all different, 3C to 77 in hexadecimal, so a lost, repeated
        // or misplaced one shows in the comparison.
        for (uint32_t k = 0; k < kNotes; ++k)
            Control(unit, AUFixture::kSendMIDI, (k << 8) | 1u);
        sent = true;
    });
    TS::CTestStreams in(2, 64), out(2, 64);
    TS::MIDI::CRecordingTarget midiOut;
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    data.midiOutput = &midiOut;
    while (!sent)
        processor.Process(data);
    sender.join();
    // The last notes can arrive after the loop's final block has collected its MIDI but before the
    // flag is seen. After the join nothing more is sent, so one further block empties the buffer.
    processor.Process(data);
    std::vector<std::string> expected;
    for (uint32_t k = 0; k < kNotes; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "90 %02X 64@0", 60 + k);
        expected.emplace_back(text);
    }
    EXPECT_EQ(midiOut.Take(), expected);
}

TEST(CAUAudioProcessor, ABlockCompletesWhileAnotherThreadHoldsTheMIDISendLock)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    CAUAudioProcessor processor(unit);
    processor.Prepare(SetupFor(64, 1), 48000);
    Control(unit, AUFixture::kSendMIDI, 1u);
    std::promise<void> held, release;
    std::thread holder([&] {
        std::lock_guard<std::mutex> guard(processor.GetMIDISendLock());
        held.set_value();
        release.get_future().wait();
    });
    // Waiting here makes certain that the other thread has the lock before the block starts. That
    // thread lets go only after Process has returned, so a Process that waited for the lock would
    // hang the test.
    held.get_future().wait();
    TS::CTestStreams in(2, 64), out(2, 64);
    TS::MIDI::CRecordingTarget midiOut;
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    data.midiOutput = &midiOut;
    processor.Process(data);
    // An expectation, not an assertion: returning from the test here would destroy a thread that
    // is still joinable, and that ends the program.
    EXPECT_TRUE(midiOut.Take().empty()) << "the buffered note waits for a block that gets the lock";
    release.set_value();
    // The join guarantees that the lock is free again, so the second block can deliver the note it
    // could not take before.
    holder.join();
    processor.Process(data);
    EXPECT_EQ(midiOut.Take(), (std::vector<std::string>{"90 3C 64@0"}));
}

TEST(CAUAudioProcessor, TailLatencyAndTransportCallbacks)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    Control(unit, AUFixture::kSetTail, std::numeric_limits<double>::infinity());
    Control(unit, AUFixture::kSetLatency, 0.01);
    CAUAudioProcessor processor(unit);
    processor.Prepare(SetupFor(64, 1), 48000);
    // An infinite tail is reported as -1, and 0.01 s of latency at 48000 Hz is 480 samples.
    EXPECT_EQ(processor.GetTailSize(), -1);
    EXPECT_EQ(processor.GetLatency(), 480);
    AU::Boolean playing = 0, changed = 0;
    // Callers may pass null for values they do not want. No block has run yet, so there is no
    // change to report.
    ASSERT_EQ(CAUAudioProcessor::TransportState(&processor, &playing, &changed, nullptr, nullptr, nullptr, nullptr), AU::noErr);
    EXPECT_FALSE(changed);
    TS::CTestTransport transport(4800);
    TS::CTestStreams in(2, 64), out(2, 64);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    data.transport = &transport;
    processor.Process(data);
    double sample = 0, beat = 0, tempo = 0;
    ASSERT_EQ(CAUAudioProcessor::TransportState(&processor, &playing, &changed, &sample, nullptr, nullptr, nullptr), AU::noErr);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(changed) << "once after playing starts";
    EXPECT_EQ(sample, 4800.0);
    // Reading the change flag uses it up: the call after the first playing block sees it set, and
    // this one, with no block in between, sees it cleared.
    ASSERT_EQ(CAUAudioProcessor::TransportState(&processor, &playing, &changed, nullptr, nullptr, nullptr, nullptr), AU::noErr);
    EXPECT_FALSE(changed);
    ASSERT_EQ(CAUAudioProcessor::BeatAndTempo(&processor, &beat, &tempo), AU::noErr);
    EXPECT_EQ(tempo, 120.0);
}

TEST(CAUAudioProcessor, ARejectedFormatLeavesTheProcessorIdle)
{
    AU::AudioUnit unit = NewUnit();
    ASSERT_NE(unit, nullptr);
    // The single pair makes 20x20 the one configuration, at index 0, and preparing with it is
    // expected to fail.
    ControlPairs(unit, {{20, 20}});
    CAUAudioProcessor processor(unit);
    processor.Prepare(SetupFor(64, 0), 48000);
    EXPECT_FALSE(processor.IsInitialised());
    TS::CTestStreams in(20, 64), out(20, 64);
    // The value 9 marks the buffer, so a Process that wrote anything to its first sample, silence
    // included, would be noticed.
    out.FillAll(9.0f);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    processor.Process(data);
    EXPECT_EQ(out.Read(0)[0], 9.0f);
    EXPECT_EQ(processor.GetRenderSampleTime(), 0.0);
}

} // namespace Vesk::Audio::AUHost
