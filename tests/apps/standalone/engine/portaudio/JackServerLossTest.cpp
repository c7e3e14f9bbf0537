// The engine on JACK when its server goes away under the running stream, as a user met it: the
// engine must hear of it, stop itself and say why, and the quit after it must neither wait out
// PortAudio's time-outs nor abort in PortAudio's asserting clean-up of the dead client. The run is
// a child process under a time-out of its own, since the fault ends (or hangs) the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "apps/standalone/engine/portaudio/CAudioSystem.h"
#include "audio/midi/CMIDISystem.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/WaitFor.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;
using Audio::IOPortAudioImpl::CAudioSystem;
using TestSupport::Standalone::CJackServer;
using TestSupport::Standalone::CTestProcessor;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;

// PortAudio's own waits on a dead JACK stream last ten minutes: the child ends long before.
constexpr unsigned kChildSeconds = 90;
constexpr auto kNotice = std::chrono::seconds(10);

const std::string kStoppedText =
    "The audio device \"system\" stopped: the JACK server went away, and the engine has stopped. The audio driver "
    "\"JACK Audio Connection Kit\" lost its server and cannot connect to one again in this run: start a JACK server, "
    "then quit and start the program again.";
const std::string kLostText =
    "The audio driver \"JACK Audio Connection Kit\" lost its server and cannot connect to one again in this run: start a "
    "JACK server, then quit and start the program again.";

struct CEngineOnJack {
    explicit CEngineOnJack(CAudioSystem& system) : engine(&system, &midiSystem, &mainThread)
    {
        engine.Init();
        engine.SetProcessor(&processor);
        engine.SetSampleRate(48000.0);
        engine.SetSubSystemName("JACK");
        engine.SetInputDeviceName("system");
        engine.SetOutputDeviceName("system");
        engine.GetDeviceStoppedEvent()->AddListenerRef(heardStop);
        engine.GetStateChangedEvent()->AddListenerRef(heardState);
    }
    ~CEngineOnJack()
    {
        engine.GetDeviceStoppedEvent()->RemoveListenerRef(heardStop);
        engine.GetStateChangedEvent()->RemoveListenerRef(heardState);
    }
    void CountStop() { ++stops; }
    // What the preferences would show as the state changes.
    void NoteState() { shownProblem = engine.GetDeviceProblem(); }
    // Runs what the engine posted to its main thread until the condition holds.
    template <class Condition>
    bool PumpUntil(Condition condition)
    {
        return TestSupport::WaitFor(
            [&] {
                (void)mainThread.RunPending();
                return condition();
            },
            kNotice);
    }

    TestSupport::CQueueInvoker mainThread;
    TestMIDI::FakePortMidi midi;
    Audio::MIDIIO::CMIDISystem midiSystem{&midi};
    CTestProcessor processor{2, 2};
    CAudioMIDIEngine engine;
    int stops = 0;
    Core::TCommand<CEngineOnJack> heardStop{this, &CEngineOnJack::CountStop};
    std::string shownProblem;
    Core::TCommand<CEngineOnJack> heardState{this, &CEngineOnJack::NoteState};
};

// Says what went wrong at once: a fault of the engine may next hang its clean-up until the time-out.
std::string Failure(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    return text;
}

// The user's run: the engine plays on a server that then ends; the user starts a new server and
// restarts the engine, then quits. Empty when all went as it should, else what did not.
std::string LoseTheServerRestartAndQuit()
{
    CJackServer server;
    if (!server.Start())
        return Failure("no JACK server started");
    CAudioSystem system;
    if (!TestSupport::Standalone::WaitForJackSystemDevice(system, std::chrono::seconds(20)))
        return Failure("JACK's \"system\" device was not listed");
    {
        CEngineOnJack fixture(system);
        fixture.engine.OpenAudio(false);
        fixture.engine.Start();
        if (!TestSupport::WaitFor([&] { return fixture.processor.frames.load() > 0; }, kNotice))
            return Failure("the engine did not play on JACK");
        server.Stop();
        if (!fixture.PumpUntil([&] { return fixture.stops == 1; }))
            return Failure("the engine never heard that its device stopped (it says it is " +
                           std::string(fixture.engine.IsAudioRunning() ? "running" : "stopped") + ")");
        if (fixture.engine.IsAudioRunning())
            return Failure("the engine still says it runs");
        if (fixture.engine.GetDeviceProblem() != kStoppedText)
            return Failure("the engine said: " + fixture.engine.GetDeviceProblem());
        if (fixture.shownProblem != kStoppedText)
            return Failure("as its state changed the engine said: " + fixture.shownProblem);
        // A new server comes up and the user chooses "Restart Audio Engine": PortAudio cannot
        // reach it, and the engine says so instead of waiting or aborting (it does not initialise
        // PortAudio again either: winding it up would assert).
        CJackServer again;
        if (!again.Start())
            return Failure("no second JACK server started");
        fixture.engine.Restart();
        if (fixture.engine.IsAudioRunning() || fixture.engine.GetDeviceProblem() != kLostText)
            return Failure("after the restart the engine said: " + fixture.engine.GetDeviceProblem());
        fixture.engine.CloseAudio();
    }
    if (system.Terminate())
        return Failure("PortAudio was wound up with a dead JACK client");
    return {};
}

[[noreturn]] void RunInChild()
{
    (void)alarm(kChildSeconds);
    const std::string failure = LoseTheServerRestartAndQuit();
    if (failure.empty())
        std::fprintf(stderr, "quit cleanly\n");
    std::exit(failure.empty() ? 0 : 1);
}

TEST(JackServerLoss, TheEngineStopsAndSaysWhyAndTheQuitNeitherWaitsNorAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunInChild(), ::testing::ExitedWithCode(0), "quit cleanly");
}

} // namespace
