// The engine's setters while the device-less session runs the callback on its own thread (this
// suite also runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "audio/midi/CMIDISystem.h"
#include "tests/support/WaitFor.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;

TEST(EngineConcurrency, SettersAgainstARunningCallback)
{
    TestSupport::Standalone::CFakeAudioSystem audio;
    audio.AddSubSystem("ALSA");
    audio.AddSubSystem("JACK");
    TestMIDI::FakePortMidi midi;
    midi.AddDevice("Keys", true, true);
    Audio::MIDIIO::CMIDISystem midiSystem(&midi);
    TestSupport::Standalone::CTestProcessor processor(2, 2);
    // The engine is declared last, so it is destroyed first, while the systems, the MIDI fake and
    // the processor it was given pointers to still exist.
    CAudioMIDIEngine engine(&audio, &midiSystem, nullptr);
    engine.Init();
    engine.SetProcessor(&processor);
    (void)engine.SetBufferSize(64);
    engine.OpenAudio(false);
    engine.Start();
    auto& control = engine.GetEngineControl();
    for (int round = 0; round < 20; ++round) {
        // Read before the setters, so the two blocks awaited at the end of the round ran while or
        // after they were called. One block may already be under way here; the second is certain
        // to have begun after this read.
        const int64_t blocks = processor.blockCount.load();
        engine.SetAudioOutputMap(0, round % 2);
        // Runs through -1, 0 and 1: round 0 gives -1, round 1 gives 0 and round 2 gives 1.
        engine.SetAudioInputMap(1, round % 3 - 1);
        control.SetTempo(100.0 + round);
        control.SetTimeSigTop(3 + round % 2);
        control.SetTimeSigBottom(round % 2 == 0 ? 4 : 8);
        control.SetPosition(round * 1000);
        // These switches repeat after 2, 3, 4 or 5 rounds, so they do not flip in step.
        control.SetPlaying(round % 4 != 0);
        control.SetRecordArmed(round % 3 == 0);
        control.SetMIDIClockSend(round % 2 == 0);
        control.SetMTCSend(round % 3 == 0);
        control.SetMIDIClockSync(round % 2 == 1);
        control.SetMTCSync(round % 5 == 1);
        engine.SetMIDIOutputDeviceActive(0, round % 2 == 0);
        ASSERT_TRUE(TestSupport::WaitFor([&] { return processor.blockCount.load() >= blocks + 2; }));
    }
    EXPECT_TRUE(engine.IsAudioRunning());
    engine.CloseAudio();
}

} // namespace
