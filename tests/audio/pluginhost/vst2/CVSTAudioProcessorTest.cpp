// The processor of a hosted VST 2 plug-in over an in-process effect: MIDI both ways, the time
// information, slicing of long blocks, the mapping of streams, and the parameters' texts.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/pluginhost/vst2/CVSTAudioProcessor.h"
#include "tests/audio/pluginhost/vst2/CTestEffect.h"
#include "tests/support/CRecordingMIDITarget.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"
#include "tests/support/midi/MIDITestEvents.h"

namespace Vesk::Audio::VSTHost {
namespace {

using namespace Platform::Vst2;
using TestSupport::MIDI::MakeEvent;
using TestSupport::VST2::CTestEffect;

// Joins an effect and the processor that hosts it. Prepare() comes first, then Run() once per
// block; state such as an open SysEx message or waiting events carries over between runs.
template <typename TEffect>
struct TRig {
    TRig() : processor(effect.GetEffect(), nullptr) {}
    // A maxBlock of 0 stands for a host that names no block size.
    void Prepare(int32_t maxBlock)
    {
        Plugin::ProcessSetup setup;
        setup.maxBlockSize = maxBlock;
        setup.inputsCount = 2;
        setup.outputsCount = 2;
        processor.Prepare(setup, 48000.0);
    }
    // Channel c is filled with 0.5 + c, so left carries 0.5 and right 1.5, and a wrong mapping
    // shows in the values. The output is copied to the members because the streams end with the
    // call.
    void Run(int32_t frames, MIDI::CBufferMIDITarget* midiIn = nullptr, MIDI::IMIDITarget* midiOut = nullptr, int inputs = 2)
    {
        TestSupport::CTestStreams in(inputs, frames), out(2, frames);
        for (int c = 0; c < inputs; ++c)
            in.Fill(c, 0.5f + static_cast<float>(c));
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = frames;
        data.midiInput = midiIn != nullptr ? &midiIn->GetEvents() : nullptr;
        data.midiOutput = midiOut;
        processor.Process(data);
        left.assign(out.Read(0), out.Read(0) + frames);
        right.assign(out.Read(1), out.Read(1) + frames);
    }
    // Declared before the processor, which is built from its GetEffect() pointer; the effect is
    // thus constructed first and destroyed last.
    TEffect effect;
    CVSTAudioProcessor processor;
    std::vector<float> left, right;
};

// Two channels each way, one program of two parameters.
struct CStereoTestEffect : CTestEffect {
    CStereoTestEffect() : CTestEffect(1, 2) {}
};
using Rig = TRig<CStereoTestEffect>;

// Events carry at most four bytes here, so a longer SysEx message spans several. The processor
// collects from F0 to F7 and passes on the whole: 4 + 4 + 2 bytes make the ten expected, and the
// 0x55 after F7 is dropped.
TEST(CVSTAudioProcessorTest, SysExSplitOverEventsReachesThePluginAsOneMessage)
{
    Rig rig;
    rig.Prepare(256);
    MIDI::CBufferMIDITarget in(16);
    (void)in.ReceiveEvent(MakeEvent({0x90, 60, 100}, 3, 1.0));
    (void)in.ReceiveEvent(MakeEvent({0xF0, 0x7E, 0x01, 0x02}, 4, 2.0));
    (void)in.ReceiveEvent(MakeEvent({0x03, 0x04, 0x05, 0x06}, 4, 3.0));
    (void)in.ReceiveEvent(MakeEvent({0x07, 0xF7, 0x55}, 3, 4.0));
    (void)in.ReceiveEvent(MakeEvent({0xF0, 0x11}, 2, 5.0)); // still open at the end of the block
    rig.Run(64, &in);
    // The message opened by F0 11 has no end yet, so only the closed one has arrived.
    ASSERT_EQ(rig.effect.m_receivedSysEx.size(), 1u);
    EXPECT_EQ(rig.effect.m_receivedSysEx[0], (std::vector<unsigned char>{0xF0, 0x7E, 1, 2, 3, 4, 5, 6, 7, 0xF7}));
    EXPECT_EQ(rig.effect.m_midiEvents, 1);

    // The second block starts with the rest, 22 F7, which completes the message kept from the
    // first.
    MIDI::CBufferMIDITarget next(4);
    (void)next.ReceiveEvent(MakeEvent({0x22, 0xF7}, 2, 0.0));
    rig.Run(64, &next);
    ASSERT_EQ(rig.effect.m_receivedSysEx.size(), 2u);
    EXPECT_EQ(rig.effect.m_receivedSysEx[1], (std::vector<unsigned char>{0xF0, 0x11, 0x22, 0xF7}));

    // A long event that is not SysEx stops the conversion of the rest of the block.
    MIDI::CBufferMIDITarget refused(4);
    (void)refused.ReceiveEvent(MakeEvent({0x90, 61, 100, 0}, 4, 0.0));
    (void)refused.ReceiveEvent(MakeEvent({0x90, 62, 100}, 3, 1.0));
    // The count stays at 1: neither the four-byte note nor the ordinary note after it gets
    // through.
    rig.Run(64, &refused);
    EXPECT_EQ(rig.effect.m_midiEvents, 1);
}

// Ten bytes leave as 4 + 4 + 2, the last piece filled up with zeros, and each piece keeps the
// dump's offset of 7 frames.
TEST(CVSTAudioProcessorTest, ThePluginsSysExDumpComesOutInPiecesOfFourBytes)
{
    Rig rig;
    rig.Prepare(256);
    char dump[10] = {'\xF0', 1, 2, 3, 4, 5, 6, 7, 8, '\xF7'};
    VstMidiSysexEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = sizeof(sysex);
    sysex.deltaFrames = 7;
    sysex.dumpBytes = 10;
    sysex.sysexDump = dump;
    // Zeroed, so the velocity byte that is not set below appears as 00 in "80 3C 00@3".
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.deltaFrames = 3;
    note.midiData[0] = '\x80';
    note.midiData[1] = 60;
    VstEvents events{};
    events.numEvents = 2;
    events.events[0] = reinterpret_cast<VstEvent*>(&note);
    events.events[1] = reinterpret_cast<VstEvent*>(&sysex);
    // Sent between blocks: kept and given to the next block's output.
    EXPECT_TRUE(rig.processor.ReceivePluginEvents(&events));
    TestSupport::MIDI::CRecordingTarget out;
    rig.Run(64, nullptr, &out);
    EXPECT_EQ(out.Take(), (std::vector<std::string>{"80 3C 00@3", "F0 01 02 03@7", "04 05 06 07@7", "08 F7 00 00@7"}));
    // A null list is refused with false.
    EXPECT_FALSE(rig.processor.ReceivePluginEvents(nullptr));
}

// A plug-in that sends a note from a thread of its own while the host runs a block: the note
// waits for the next block, and never goes into the running block's output from that thread.
class CSendingFromItsOwnThread : public CStereoTestEffect {
public:
    // Set by the test once the rig exists, since the effect is built before the processor.
    CVSTAudioProcessor* processor = nullptr;
    bool sendDuringBlock = false;

protected:
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames) override
    {
        CTestEffect::ProcessReplacing(inputs, outputs, frames);
        if (!sendDuringBlock)
            return;
        // Cleared before sending, so only one block sends a note.
        sendDuringBlock = false;
        // Joining at once places the send inside the running block on every run. It also means
        // ReceivePluginEvents() must not wait for the block to end: the block is waiting for this
        // thread, and the two would hang.
        std::thread([this] {
            TestSupport::VST2::CPluginMIDIMessage note(0x90, 67, 90, 5);
            EXPECT_TRUE(processor->ReceivePluginEvents(note.Get()));
        }).join();
    }
};

TEST(CVSTAudioProcessorTest, ANoteSentFromAnotherThreadDuringABlockGoesToTheNextBlock)
{
    TRig<CSendingFromItsOwnThread> rig;
    rig.effect.processor = &rig.processor;
    rig.Prepare(64);
    TestSupport::MIDI::CRecordingTarget out;
    rig.effect.sendDuringBlock = true;
    rig.Run(64, nullptr, &out);
    // The running block's output stays empty; the note comes out of the next one with its offset
    // of 5 frames kept.
    EXPECT_EQ(out.Take(), std::vector<std::string>{});
    rig.Run(64, nullptr, &out);
    EXPECT_EQ(out.Take(), std::vector<std::string>{"90 43 5A@5"});
}

// A transport with zero tempo and signature still yields usable numbers, 100 and 4/4, but the
// valid flags stay off so that the plug-in can tell they are only defaults.
TEST(CVSTAudioProcessorTest, TimeInformationFillsInWhatTheTransportLeavesOut)
{
    Rig rig;
    TestSupport::CTestTransport transport(4800);
    transport.tempo = 0.0;
    transport.numerator = 0;
    transport.denominator = 0;
    rig.processor.FillTimeInfo(&transport);
    // A reference to the processor's own structure: each later FillTimeInfo() changes what info
    // shows.
    const VstTimeInfo& info = rig.processor.GetTimeInfo();
    EXPECT_EQ(info.tempo, 100.0);
    EXPECT_EQ(info.timeSigNumerator, 4);
    EXPECT_EQ(info.timeSigDenominator, 4);
    EXPECT_EQ(info.samplePos, 4800.0);
    EXPECT_EQ(info.flags & (kVstTempoValid | kVstTimeSigValid), 0);
    EXPECT_EQ(info.flags & (kVstNanosValid | kVstPpqPosValid | kVstBarsValid), kVstNanosValid | kVstPpqPosValid | kVstBarsValid);
    EXPECT_NE(info.flags & kVstTransportChanged, 0); // the first playing block
    rig.processor.FillTimeInfo(&transport);
    // The changed flag lasts for one fill; a second playing block in a row has no change to
    // report.
    EXPECT_EQ(info.flags & kVstTransportChanged, 0);
    EXPECT_NE(info.flags & kVstTransportPlaying, 0);
    transport.tempo = 90.0;
    transport.numerator = 3;
    transport.denominator = 8;
    transport.playing = false;
    // Stopping is a change as well, so the changed flag returns while the playing flag goes.
    rig.processor.FillTimeInfo(&transport);
    EXPECT_EQ(info.tempo, 90.0);
    EXPECT_EQ(info.timeSigNumerator, 3);
    EXPECT_EQ(info.flags & (kVstTempoValid | kVstTimeSigValid | kVstTransportChanged | kVstTransportPlaying),
              kVstTempoValid | kVstTimeSigValid | kVstTransportChanged);
}

// With no block size the processor cuts at 1024 frames: 2500 becomes 1024 + 1024 + 452, and 1000
// stays whole. With a prepared size of 8192, a block of 4096 goes through in one call.
TEST(CVSTAudioProcessorTest, LongBlocksAreSlicedOnlyWithoutABlockSizeAndStreamsAreMapped)
{
    struct Case {
        int32_t maxBlock;
        int32_t frames;
        std::vector<int32_t> slices;
    } cases[] = {{0, 4096, {1024, 1024, 1024, 1024}}, {0, 1000, {1000}}, {8192, 4096, {4096}}, {0, 2500, {1024, 1024, 452}}};
    for (const Case& c : cases) {
        Rig rig;
        rig.Prepare(c.maxBlock);
        rig.Run(c.frames);
        EXPECT_EQ(rig.effect.m_sliceSizes, c.slices) << c.maxBlock << " " << c.frames;
        // The last sample shows that the final slice, even a short one, was written on both sides.
        EXPECT_EQ(rig.left.back(), 0.5f);
        EXPECT_EQ(rig.right.back(), 1.5f);
    }
    Rig rig;
    rig.Prepare(256);
    // Right reads 0.5 rather than 1.5, because the only stream supplies it too.
    rig.Run(64, nullptr, nullptr, 1); // one stream feeds both inputs
    EXPECT_EQ(rig.right.front(), 0.5f);
    rig.Run(64, nullptr, nullptr, 0); // none: silence
    EXPECT_EQ(rig.left.front(), 0.0f);
    EXPECT_EQ(rig.right.front(), 0.0f);
}

TEST(CVSTAudioProcessorTest, ParametersReadThePluginsTextsAndParsePercent)
{
    CTestEffect effect(1, 2);
    effect.m_display = "-6.0";
    effect.m_label = "dB";
    // A lone C3 followed by a plain letter is not valid UTF-8; the adapter puts the replacement
    // character, EF BF BD, in its place.
    effect.m_name = "Ga\xC3in";
    CVSTHostParamAdapter param(effect.GetEffect(), nullptr, 0);
    EXPECT_EQ(param.GetValueString(), "-6.0 dB");
    EXPECT_STREQ(param.GetInfo().GetName(), "Ga\xEF\xBF\xBDin");
    // With no display text from the plug-in the value is shown as a percentage, 0.25 as "25", and
    // the plug-in's label is left off.
    effect.m_display.clear();
    param.SetValue(0.25);
    EXPECT_EQ(param.GetValueString(), "25");

    double value = 0.0;
    // Parsing alone does not limit the result: "150" gives 1.5. Setting the parameter from the
    // same text ends at 1.0.
    ASSERT_TRUE(param.GetInfo().GetValueToText()->TextToValue("150", value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_FALSE(param.GetInfo().GetValueToText()->TextToValue("loud", value));
    EXPECT_TRUE(param.SetValueFromString("150"));
    EXPECT_DOUBLE_EQ(param.GetValue(), 1.0);
    // The parameter is already at 1.0, so setting it again must not reach the plug-in.
    const int calls = effect.m_setParameterCalls;
    param.SetValue(1.0);
    EXPECT_EQ(effect.m_setParameterCalls, calls);
}

// While bypassed, the processor delays the dry input by the plug-in's latency, so the signal does
// not shift in time when bypass is switched.
TEST(CVSTAudioProcessorTest, HostSideBypassKeepsTheLatencyAlignment)
{
    Rig rig;
    // Set before Prepare(), so the delay is already 3 samples when the first block runs.
    rig.effect.GetEffect()->initialDelay = 3;
    rig.Prepare(64);
    TestSupport::CTestStreams in(2, 8), out(2, 8);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 8;
    for (int s = 0; s < 8; ++s)
        in.Channel(0)[s] = static_cast<float>(s + 1);
    // This block's samples 1 to 8 also go into the delay, ready for the switch.
    rig.processor.Process(data); // runs the plug-in and feeds the line
    EXPECT_EQ(rig.effect.m_sliceSizes.size(), 1u);
    rig.processor.SetBypass(true);
    for (int s = 0; s < 8; ++s)
        in.Channel(0)[s] = static_cast<float>(s + 11);
    rig.processor.Process(data);
    EXPECT_EQ(rig.effect.m_sliceSizes.size(), 1u); // not called while bypassed
    // A delay of 3 gives the last three samples of the first block, 6, 7, 8, then the first five
    // of the second, 11 to 15.
    EXPECT_EQ(std::vector<float>(out.Read(0), out.Read(0) + 8), (std::vector<float>{6, 7, 8, 11, 12, 13, 14, 15}));
    EXPECT_NE(rig.processor.GetBypassEvents(), nullptr);
}

// Offline the block may wait: a latency grown beyond the bypass delay's rings is taken in the
// block that meets it (the line starting afresh), where a live block waits for the room task.
TEST(CVSTAudioProcessorTest, AnOfflineBlockTakesALongerLatencyAtOnce)
{
    Rig rig;
    rig.Prepare(64);
    rig.processor.SetBypass(true);
    TestSupport::CTestStreams in(2, 8), out(2, 8);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 8;
    // Marks the block as offline, which lets the processor make room for the longer delay within
    // Process().
    data.offline = true;
    for (int s = 0; s < 8; ++s)
        in.Channel(0)[s] = static_cast<float>(s + 1);
    // Runs at latency 0, so the growth to 5 happens in mid-stream, between two blocks.
    rig.processor.Process(data);
    rig.effect.GetEffect()->initialDelay = 5;
    rig.processor.Process(data);
    // Starting afresh means five zeros and then 1, 2, 3; the previous block's samples 4 to 8 do
    // not come back.
    EXPECT_EQ(std::vector<float>(out.Read(0), out.Read(0) + 8), (std::vector<float>{0, 0, 0, 0, 0, 1, 2, 3}));
    // The room was made inside the block, so none is left to ask for.
    EXPECT_FALSE(rig.processor.IsRoomWanted());
}

// The extension is asked for per parameter: parameter 1 answers with its own texts, while
// parameter 0 declines and gets the percentage form.
TEST(CVSTAudioProcessorTest, PluginsWithTheCockosTextsShowAndParseTheirOwn)
{
    struct Cockos : CTestEffect {
        Cockos() : CTestEffect(1, 2) { m_label = "dB"; }
        VstIntPtr CanDo(const char* what) override { return std::strcmp(what, "hasCockosExtensions") == 0 ? 1 : 0; }
        // value carries the parameter's index and opt the value to show, so 0.5 becomes "5.0 dB".
        // For parsing, the answer is written over the text in ptr, here "0.75" whatever was typed.
        VstIntPtr VendorSpecific(int32_t index, VstIntPtr value, void* ptr, float opt) override
        {
            if (value != 1)
                return 0; // only parameter 1 has texts of its own
            if (index == effGetParamDisplay)
                std::snprintf(static_cast<char*>(ptr), 256, "%.1f dB", opt * 10.0f);
            else if (index == effString2Parameter)
                std::snprintf(static_cast<char*>(ptr), 256, "0.75");
            else
                return 0;
            // This return value tells the host that the call was handled; 0 sends it to its own
            // texts.
            return 0xbeef;
        }
    };
    Cockos effect;
    CVSTAudioProcessor processor(effect.GetEffect(), nullptr);
    const auto& own = processor.GetHostParams().GetParam(1).GetInfo();
    EXPECT_STREQ(own.GetUnit(), "dB");
    char* text = own.GetValueToText()->ValueToText(0.5);
    EXPECT_STREQ(text, "5.0 dB");
    // ValueToText() returns an array that the caller has to delete.
    delete[] text;
    double value = 0.0;
    ASSERT_TRUE(own.GetValueToText()->TextToValue("anything", value));
    EXPECT_DOUBLE_EQ(value, 0.75);

    const auto& plain = processor.GetHostParams().GetParam(0).GetInfo();
    // The unit is "%" although the effect's label is "dB", as there is no display text for the
    // label to belong to.
    EXPECT_STREQ(plain.GetUnit(), "%");
    text = plain.GetValueToText()->ValueToText(0.5);
    EXPECT_STREQ(text, "50");
    delete[] text;
}

// In VST 2 an answer of 0 means that the plug-in does not say and 1 means no tail; the processor
// turns these into -1 and 0. Larger answers are sample counts and pass unchanged, as 4800 does.
TEST(CVSTAudioProcessorTest, TailSizeAnswersFollowTheConvention)
{
    struct Tail : CTestEffect {
        Tail() : CTestEffect(1, 1) {}
        VstIntPtr GetTailSize() override { return answer; }
        VstIntPtr answer = 0;
    };
    Tail effect;
    CVSTAudioProcessor processor(effect.GetEffect(), nullptr);
    for (auto [answer, expected] : {std::pair<VstIntPtr, int32_t>{0, -1}, {1, 0}, {4800, 4800}}) {
        effect.answer = answer;
        EXPECT_EQ(processor.GetTailSize(), expected) << answer;
    }
}

} // namespace
} // namespace Vesk::Audio::VSTHost
