/*
 * Runs the standalone engine against fake audio subsystems and a fake PortMidi, checking which
 * devices and channels it opens, when it reopens them, and how its settings pass through XML. A
 * test builds a CEngineFixture, adds the subsystems it needs, calls Create, and then sets devices,
 * maps or modes on the engine. The fake subsystem records the latest open request and counts the
 * openings, so a needless reopening shows up as a changed count. With two subsystems and none
 * named, the engine falls back to a device-less session that drives the processor itself; the
 * pacing and late MIDI tests rely on that.
 */
#include "apps/standalone/engine/CAudioMIDIEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/standalone/engine/CDummyAudioSession.h"
#include "audio/midi/CMIDISystem.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/WaitFor.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::CFakeAudioSystem;
using TestSupport::Standalone::CFakeSubSystem;
using TestSupport::Standalone::CTestProcessor;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;

// Owns the fakes and the engine under test. The engine holds plain pointers to the other members,
// so it is declared last and destroyed first; moving it up would leave it pointing at destroyed
// objects during teardown.
struct CEngineFixture {
    explicit CEngineFixture(int inputs = 2, int outputs = 2) : processor(inputs, outputs)
    {
        // The semicolon matters to the set-up tests: the written device list spells this name
        // "Synth_A", and reading that spelling must still find this device.
        midi.AddDevice("Synth;A", true, false);
        midi.AddDevice("Keys", true, false);
        midi.AddDevice("Out", false, true);
    }
    // Kept apart from the constructor so that a test can fill the audio system first. The invoker
    // receives the restarts that session events ask for; without one the engine gets null.
    void Create(System::IThreadInvoker* invoker = nullptr)
    {
        engine = std::make_unique<CAudioMIDIEngine>(&audio, &midiSystem, invoker);
        engine->Init();
        engine->SetProcessor(&processor);
    }
    // The engine's settings as XML text. SaveToText hands over an array that this method must
    // free, and a null result becomes an empty string.
    std::string WriteText()
    {
        Serialization::CXmlDataObject document("Config");
        EXPECT_TRUE(engine->WriteSetup(document));
        char* text = nullptr;
        (void)document.SaveToText(text);
        std::string result = text != nullptr ? text : "";
        delete[] text;
        return result;
    }
    // Returns what ReadSetup returns, which can be false even though the settings present in the
    // document were applied. A text that does not parse fails the test separately.
    bool ReadText(const std::string& text)
    {
        Serialization::CXmlDataObject document("Config");
        EXPECT_TRUE(document.LoadFromText(text.c_str()));
        return engine->ReadSetup(document);
    }

    CFakeAudioSystem audio;
    TestMIDI::FakePortMidi midi;
    // Takes the address of the fake above it, so midi has to stay declared before it.
    Audio::MIDIIO::CMIDISystem midiSystem{&midi};
    CTestProcessor processor;
    std::unique_ptr<CAudioMIDIEngine> engine;
};

// No subsystem is named here, yet the only one present is used. The fragment "USB" matches the
// second device, and after opening the engine reports the full name instead of the fragment.
TEST(AudioMIDIEngine, APartOfADeviceNameSelectsIt)
{
    CEngineFixture fixture;
    CFakeSubSystem& alsa = fixture.audio.AddSubSystem("ALSA");
    alsa.AddDevice("HDA Intel PCH", 2, 2);
    alsa.AddDevice("USB Audio Device", 2, 2);
    fixture.Create();
    fixture.engine->SetInputDeviceName("USB");
    fixture.engine->SetOutputDeviceName("USB Audio Device");
    fixture.engine->OpenAudio(false);
    EXPECT_EQ(alsa.last.input, "USB Audio Device");
    EXPECT_EQ(alsa.last.output, "USB Audio Device");
    EXPECT_EQ(fixture.engine->GetInputDeviceName(), "USB Audio Device");
    EXPECT_EQ(fixture.engine->GetSubSystemName(), "ALSA");
}

TEST(AudioMIDIEngine, NoSubSystemNameAmongSeveralGivesADeviceLessSessionSizedToTheProcessor)
{
    CEngineFixture fixture(3, 5);
    fixture.audio.AddSubSystem("ALSA").AddDevice("Input", 2, 2);
    fixture.audio.AddSubSystem("JACK").AddDevice("Output", 2, 2);
    fixture.Create();
    fixture.engine->OpenAudio(false);
    auto* session = dynamic_cast<VeskExt::StandAlonePlugin::CDummyAudioSession*>(fixture.engine->GetSession());
    // Stops the test here if the fallback gave another kind of session, since the lines below
    // dereference the pointer.
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetInputChannelCount(), 3);
    EXPECT_EQ(session->GetOutputChannelCount(), 5);
    EXPECT_EQ(session->GetBufferSize(), 256);
    EXPECT_EQ(fixture.processor.lastSetup.maxBlockSize, 256);
    EXPECT_EQ(fixture.processor.lastSetup.inputsCount, 3);
}

TEST(AudioMIDIEngine, BufferSizeReopensOnlyOnChangeAndRefusesZeroAndOversizes)
{
    CEngineFixture fixture;
    CFakeSubSystem& alsa = fixture.audio.AddSubSystem("ALSA");
    alsa.AddDevice("Input", 2, 2);
    alsa.AddDevice("Output", 2, 2);
    fixture.Create();
    fixture.engine->OpenAudio(false);
    fixture.engine->Start();
    ASSERT_EQ(alsa.last.count, 1);
    // 256 is already the size in use, so the call succeeds and the count of openings stays at 1.
    EXPECT_TRUE(fixture.engine->SetBufferSize(256));
    EXPECT_EQ(alsa.last.count, 1);
    EXPECT_FALSE(fixture.engine->SetBufferSize(0));
    EXPECT_FALSE(fixture.engine->SetBufferSize(8193));
    EXPECT_EQ(alsa.last.count, 1);
    // A real change opens the session a second time, and audio that was running before must be
    // running again afterwards.
    EXPECT_TRUE(fixture.engine->SetBufferSize(512));
    EXPECT_EQ(alsa.last.count, 2);
    EXPECT_EQ(alsa.last.bufferSize, 512);
    EXPECT_TRUE(fixture.engine->IsAudioRunning());
}

TEST(AudioMIDIEngine, TwoSessionEventsMakeOneRestart)
{
    CEngineFixture fixture;
    CFakeSubSystem& alsa = fixture.audio.AddSubSystem("ALSA");
    alsa.AddDevice("Input", 2, 2);
    alsa.AddDevice("Output", 2, 2);
    // Holds the engine's calls until RunPending, so both events arrive before any restart has run.
    TestSupport::CQueueInvoker mainThread;
    fixture.Create(&mainThread);
    fixture.engine->OpenAudio(false);
    ASSERT_NE(alsa.lastSession->events, nullptr);
    alsa.lastSession->events->OnAudioSessionEvent();
    alsa.lastSession->events->OnAudioSessionEvent();
    EXPECT_EQ(mainThread.RunPending(), 1);
    EXPECT_EQ(alsa.last.count, 2);
    EXPECT_TRUE(fixture.engine->IsAudioRunning());
    // Reads lastSession again because the restart opened a second session. One more call in the
    // queue shows that the merging of events ends once a restart has run.
    alsa.lastSession->events->OnAudioSessionEvent();
    EXPECT_EQ(mainThread.RunPending(), 1);
}

// One row of the channel table. The map needs three entries, one for each processor input, because
// the test indexes it from 0 to 2.
struct CMapCase {
    const char* name;
    std::vector<int32_t> map;
    int deviceInputs;
    // The highest mapped channel plus one, capped by the device and at least 1. For {0, 3, -1}
    // that is 4 on eight inputs and 2 on two inputs; with everything at -1 it is 1.
    int opened;
};

// Carries only the parameter; the test body builds its own CEngineFixture, since the processor
// there needs three inputs.
class AudioMIDIEngineInputMap : public testing::TestWithParam<CMapCase> {};

TEST_P(AudioMIDIEngineInputMap, OpensTheChannelsTheMapNeedsUpToTheDevice)
{
    CEngineFixture fixture(3, 2);
    CFakeSubSystem& alsa = fixture.audio.AddSubSystem("ALSA");
    alsa.AddDevice("Input", GetParam().deviceInputs, 2);
    alsa.AddDevice("Output", 2, 2);
    fixture.Create();
    for (int i = 0; i < 3; ++i)
        fixture.engine->SetAudioInputMap(i, GetParam().map[static_cast<size_t>(i)]);
    fixture.engine->OpenAudio(false);
    EXPECT_EQ(alsa.last.inputs, GetParam().opened);
    EXPECT_EQ(alsa.last.outputs, 2);
}

// The last argument names each case after its row, so the names must be unique and purely
// alphanumeric, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, AudioMIDIEngineInputMap,
                         testing::Values(CMapCase{"EightInputs", {0, 3, -1}, 8, 4}, CMapCase{"TwoInputs", {0, 3, -1}, 2, 2},
                                         CMapCase{"AllUnmapped", {-1, -1, -1}, 8, 1}),
                         [](const testing::TestParamInfo<CMapCase>& info) { return info.param.name; });

TEST(AudioMIDIEngine, ASubSystemWithoutSeparateDevicesSelectsTheSameOutput)
{
    for (bool different : {false, true}) {
        CEngineFixture fixture;
        CFakeSubSystem& sub = fixture.audio.AddSubSystem("Net", different);
        sub.AddDevice("A", 2, 2);
        sub.AddDevice("B", 2, 2);
        fixture.Create();
        fixture.engine->SetInputDeviceIndex(1);
        // With separate devices the output stays unselected at -1; without them it follows the
        // input to index 1.
        EXPECT_EQ(fixture.engine->GetOutputDeviceIndex(), different ? -1 : 1);
    }
}

TEST(AudioMIDIEngine, DeviceLessSessionPacesTheCallback)
{
    CEngineFixture fixture;
    fixture.audio.AddSubSystem("ALSA");
    fixture.audio.AddSubSystem("JACK");
    fixture.Create();
    fixture.engine->OpenAudio(false);
    fixture.engine->Start();
    // No fake device calls the processor here, so three blocks can only come from the session's
    // own pacing.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return fixture.processor.blockCount.load() >= 3; }));
    fixture.engine->CloseAudio();
    EXPECT_FALSE(fixture.engine->IsAudioRunning());
}

TEST(AudioMIDIEngine, AMIDIInputTurnedOnAfterAStartWithoutAnyIsReadFromItsNextBlock)
{
    CEngineFixture fixture;
    fixture.audio.AddSubSystem("ALSA");
    fixture.audio.AddSubSystem("JACK");
    fixture.Create();
    fixture.engine->SetMIDIInputsMode(CAudioMIDIEngine::kMIDINone);
    fixture.engine->SetMIDIOutputsMode(CAudioMIDIEngine::kMIDINone);
    fixture.engine->OpenAudio(false);
    fixture.engine->Start();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return fixture.processor.blockCount.load() >= 3; }));
    // Queued while no session reads the device.
    fixture.midi.pending.push_back(PmEvent{Pm_Message(0x90, 60, 100), fixture.midi.clock});
    // Changed while blocks are running, with no second Start: the engine has to begin reading the
    // device by itself and deliver the one queued message.
    fixture.engine->SetMIDIInputsMode(CAudioMIDIEngine::kMIDIAll);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return fixture.processor.midiInputTotal.load() == 1; }));
    fixture.engine->CloseAudio();
}

// The set-up file.

// Values are attributes of the element in key order, nested objects child elements in key order.
const char* const kSetup =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Config configIndex=\"-1\" subSystemName=\"ALSA\" inputDeviceName=\"Input\" outputDeviceName=\"Output\" "
    "bufferSize=\"128\" sampleRate=\"48000\" tempo=\"98.5\" timeSigTop=\"3\" timeSigBottom=\"8\" mtcSync=\"0\" "
    "midiClockSync=\"0\" mtcSend=\"0\" midiClockSend=\"1\" midiInputs=\"List\" midiInputDevicesList=\"Synth_A\" "
    "midiOutputs=\"None\">"
    "<audioInputsMap itemCount=\"2\" item0=\"1\" item1=\"0\"/>"
    "<audioOutputsMap itemCount=\"2\" item0=\"0\" item1=\"-1\"/>"
    "<tapTempoSetting channel=\"0\" number=\"0\" midiEnabled=\"0\" type=\"CC\"/>"
    "<playControlSetting channel=\"0\" version=\"3\" number=\"0\" midiEnabled=\"0\" automationEnabled=\"0\" "
    "curve=\"Linear\" min=\"0\" max=\"1\" type=\"CC\"/>"
    "<recordControlSetting channel=\"0\" version=\"3\" number=\"0\" midiEnabled=\"0\" automationEnabled=\"0\" "
    "curve=\"Linear\" min=\"0\" max=\"1\" type=\"CC\"/>"
    "<rewindControlSetting channel=\"0\" number=\"0\" midiEnabled=\"0\" type=\"CC\"/>"
    "</Config>";

// Compares whole texts, so a change in key order, number format or a default value fails it as
// well as a lost setting.
TEST(AudioMIDIEngineSetup, RoundTripsByteExactInKeyOrder)
{
    CEngineFixture fixture;
    CFakeSubSystem& alsa = fixture.audio.AddSubSystem("ALSA");
    alsa.AddDevice("Input", 2, 2);
    alsa.AddDevice("Output", 2, 2);
    fixture.Create();
    fixture.engine->SetAudioInputMap(0, 1);
    fixture.engine->SetAudioInputMap(1, 0);
    fixture.engine->SetAudioOutputMap(1, -1);
    (void)fixture.engine->SetBufferSize(128);
    fixture.engine->SetSampleRate(48000.0);
    fixture.engine->SetTempo(98.5);
    fixture.engine->SetTimeSigTop(3);
    fixture.engine->SetTimeSigBottom(8);
    fixture.engine->GetTempoSync().SetMIDIClockSend(true);
    fixture.engine->SetMIDIInputsMode(CAudioMIDIEngine::kMIDIList);
    // Index 1 is "Keys". Turning it off in list mode leaves only the other input in the written
    // list.
    fixture.engine->SetMIDIInputDeviceActive(1, false);
    (void)fixture.engine->GetSelectedSubSystem();
    const std::string text = fixture.WriteText();
    EXPECT_EQ(text, kSetup);

    // This engine has no device called "Output", yet it must write the same text again: a name
    // read from the file is kept even when its device is absent.
    CEngineFixture other;
    other.audio.AddSubSystem("ALSA").AddDevice("Input", 2, 2);
    other.Create();
    EXPECT_TRUE(other.ReadText(text));
    EXPECT_EQ(other.WriteText(), text);
    EXPECT_TRUE(other.engine->IsMIDIInputDeviceActive(0));
    EXPECT_FALSE(other.engine->IsMIDIInputDeviceActive(1));
}

TEST(AudioMIDIEngineSetup, AShorterMapFillsItsEntriesAndLeavesTheRest)
{
    CEngineFixture fixture(4, 2);
    fixture.audio.AddSubSystem("ALSA").AddDevice("Input", 8, 2);
    fixture.Create();
    for (int i = 0; i < 4; ++i)
        fixture.engine->SetAudioInputMap(i, 5);
    // False because the document holds nothing but the input map; the map is applied all the same.
    // The 5 set beforehand matches neither item, so entries 2 and 3 still holding 5 were left
    // alone.
    EXPECT_FALSE(fixture.ReadText("<Config><audioInputsMap itemCount=\"2\" item0=\"0\" item1=\"1\"/></Config>"));
    const std::vector<int32_t> expected = {0, 1, 5, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fixture.engine->GetAudioInputMap(i), expected[static_cast<size_t>(i)]) << i;
}

// "Some" is no known mode, so the outputs stay at None, which is also what an engine writes when
// its output mode was not set. The inputs start at None so that the switch to All can be seen.
TEST(AudioMIDIEngineSetup, AllModeNeedsNoListAndAWrongModeIsIgnored)
{
    CEngineFixture fixture;
    fixture.Create();
    fixture.engine->SetMIDIInputsMode(CAudioMIDIEngine::kMIDINone);
    (void)fixture.ReadText("<Config midiInputs=\"All\" midiOutputs=\"Some\"/>");
    EXPECT_EQ(fixture.engine->GetMIDIInputsMode(), CAudioMIDIEngine::kMIDIAll);
    EXPECT_TRUE(fixture.engine->IsMIDIInputDeviceActive(0));
    EXPECT_TRUE(fixture.engine->IsMIDIInputDeviceActive(1));
    EXPECT_EQ(fixture.engine->GetMIDIOutputsMode(), CAudioMIDIEngine::kMIDINone);
}

} // namespace
