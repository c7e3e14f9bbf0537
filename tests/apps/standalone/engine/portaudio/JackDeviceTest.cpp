// The engine on a real PortAudio device: the JACK host API of a private JACK server whose dummy
// driver runs in real time (48 kHz, 256 frames), and the device-less session without one; and
// the engine's JACK client as another client of the server sees it (tests/support's peer).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "apps/standalone/engine/portaudio/CAudioSession.h"
#include "apps/standalone/engine/portaudio/CAudioSystem.h"
#include "audio/midi/CMIDISystem.h"
#include "framework/core/events/TCommand.h"
#include "tests/support/WaitFor.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CJackPeer.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;
using Audio::IOPortAudioImpl::CAudioSystem;
using TestSupport::Standalone::CJackPeer;
using TestSupport::Standalone::CJackServer;
using TestSupport::Standalone::CTestProcessor;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;

constexpr double kSeconds = 10.0;
constexpr double kExpectedFrames = 48000.0 * kSeconds;

// Frames the processor saw during kSeconds of wall time, counted from its first block.
double FramesInTenSeconds(CTestProcessor& processor)
{
    if (!TestSupport::WaitFor([&] { return processor.frames.load() > 0; }, std::chrono::seconds(10)))
        return 0.0;
    const int64_t first = processor.frames.load();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(kSeconds);
    (void)TestSupport::WaitFor([&] { return std::chrono::steady_clock::now() >= end; }, std::chrono::seconds(20));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(processor.frames.load() - first) * kSeconds / elapsed;
}

struct CEngineOnSystem {
    explicit CEngineOnSystem(CAudioSystem& system) : processor(2, 2), engine(&system, &midiSystem, nullptr)
    {
        engine.Init();
        engine.SetProcessor(&processor);
        engine.SetSampleRate(48000.0);
    }
    TestMIDI::FakePortMidi midi;
    Audio::MIDIIO::CMIDISystem midiSystem{&midi};
    CTestProcessor processor;
    CAudioMIDIEngine engine;
};

TEST(JackDevice, WithoutAServerJackListsNoDeviceAndTheEngineFallsBack)
{
    CJackServer::UseThisServer("lumbra-test-absent-" + std::to_string(getpid()));
    CAudioSystem system;
    ASSERT_TRUE(system.Initialize());
    EXPECT_EQ(TestSupport::Standalone::FindJackSystemDevice(system), nullptr);
    CEngineOnSystem fixture(system);
    fixture.engine.SetSubSystemName("JACK");
    fixture.engine.SetInputDeviceName("system");
    fixture.engine.SetOutputDeviceName("system");
    fixture.engine.OpenAudio(false);
    // When JACK ("JACK Audio Connection Kit", found by part of its name) is listed without a
    // device, no session opens and the processor is prepared without one; when it is not listed,
    // the engine runs the device-less session.
    const bool hasJack = fixture.engine.GetSelectedSubSystem() != nullptr;
    EXPECT_EQ(fixture.engine.GetSession() == nullptr, hasJack);
    EXPECT_EQ(fixture.processor.lastSetup.maxBlockSize, hasJack ? -1 : 256);
    fixture.engine.CloseAudio();
    EXPECT_TRUE(system.Terminate());
}

// The README's way out of a missing server: the set-up names JACK, no server runs at the start, the
// user starts one and chooses "Restart Audio Engine". PortAudio lists JACK only when a server ran
// at its initialisation, so the restart initialises it again and the engine then plays on JACK.
TEST(JackDevice, RestartAfterTheServerStartedFindsItAndPlaysOnIt)
{
    CJackServer::UseThisServer("lumbra-test-absent-" + std::to_string(getpid()));
    CAudioSystem system;
    CEngineOnSystem fixture(system);
    struct CCounter {
        void Count() { ++count; }
        int count = 0;
    } deviceChanges;
    Core::TCommand<CCounter> countChange(&deviceChanges, &CCounter::Count);
    fixture.engine.GetDeviceChangedEvent()->AddListenerRef(countChange);
    fixture.engine.SetSubSystemName("JACK");
    fixture.engine.SetInputDeviceName("system");
    fixture.engine.SetOutputDeviceName("system");
    fixture.engine.OpenAudio(false);
    fixture.engine.Start();
    ASSERT_NE(fixture.engine.GetDeviceProblem(), "") << "no server runs yet";

    CJackServer server;
    ASSERT_TRUE(server.Start());
    // A server answers its first client before it lists its ports: the user may need a second go.
    const auto onJack = [&] {
        return dynamic_cast<Audio::IOPortAudioImpl::CAudioSession*>(fixture.engine.GetSession()) != nullptr;
    };
    EXPECT_TRUE(TestSupport::WaitFor(
        [&] {
            fixture.engine.Restart();
            return onJack();
        },
        std::chrono::seconds(20)))
        << fixture.engine.GetDeviceProblem();
    EXPECT_TRUE(fixture.engine.IsAudioRunning());
    EXPECT_EQ(fixture.engine.GetDeviceProblem(), "");
    const Audio::IO::IAudioSubSystem* chosen = fixture.engine.GetSelectedSubSystem();
    EXPECT_TRUE(chosen != nullptr && std::string(chosen->GetName()).find("JACK") != std::string::npos);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return fixture.processor.frames.load() > 0; }, std::chrono::seconds(10)));
    EXPECT_GE(deviceChanges.count, 1) << "the preferences read their lists again";
    // Once a session runs on JACK a restart reopens it without initialising PortAudio again.
    const int changes = deviceChanges.count;
    fixture.engine.Restart();
    EXPECT_TRUE(onJack());
    EXPECT_EQ(deviceChanges.count, changes);
    fixture.engine.GetDeviceChangedEvent()->RemoveListenerRef(countChange);
    fixture.engine.CloseAudio();
    // PortAudio's JACK client goes before its server.
    EXPECT_TRUE(system.Terminate());
}

// The first run without a server chose no driver ("None"): starting a server and restarting the
// engine lists JACK with its devices, for the user to choose it.
TEST(JackDevice, RestartWithNoDriverChosenListsAServerStartedSince)
{
    CJackServer::UseThisServer("lumbra-test-absent-none-" + std::to_string(getpid()));
    CAudioSystem system;
    CEngineOnSystem fixture(system);
    fixture.engine.OpenAudio(false);
    fixture.engine.Start();
    ASSERT_EQ(fixture.engine.GetSelectedSubSystem(), nullptr);
    const auto listsJack = [&] {
        return TestSupport::Standalone::FindJackSystemDevice(fixture.engine.GetAudioSystem()) != nullptr;
    };
    ASSERT_FALSE(listsJack());

    CJackServer server;
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(TestSupport::WaitFor(
        [&] {
            fixture.engine.Restart();
            return listsJack();
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(fixture.engine.GetSelectedSubSystem(), nullptr) << "the choice stays the user's";
    fixture.engine.CloseAudio();
    EXPECT_TRUE(system.Terminate());
}

TEST(JackDevice, TheEngineRunsTheCoreInRealTimeOnJackAndWithoutADevice)
{
    CJackServer server;
    ASSERT_TRUE(server.Start());
    CAudioSystem system;
    ASSERT_TRUE(TestSupport::Standalone::WaitForJackSystemDevice(system, std::chrono::seconds(20)));
    Audio::IO::IAudioDevice* device = TestSupport::Standalone::FindJackSystemDevice(system);
    EXPECT_EQ(device->GetInputChannelCount(), 2);
    EXPECT_EQ(device->GetOutputChannelCount(), 2);
    {
        CEngineOnSystem fixture(system);
        fixture.engine.SetSubSystemName("JACK");
        fixture.engine.SetInputDeviceName("system");
        fixture.engine.SetOutputDeviceName("system");
        fixture.engine.OpenAudio(false);
        ASSERT_NE(fixture.engine.GetSession(), nullptr);
        fixture.engine.Start();
        const double frames = FramesInTenSeconds(fixture.processor);
        EXPECT_NEAR(frames, kExpectedFrames, kExpectedFrames * 0.01) << fixture.engine.GetSubSystemName() << ": " << frames;
        fixture.engine.CloseAudio();
    }
    {
        CEngineOnSystem fixture(system);
        fixture.engine.SetSubSystemName("None");
        fixture.engine.OpenAudio(false);
        ASSERT_NE(fixture.engine.GetSession(), nullptr);
        fixture.engine.Start();
        const double frames = FramesInTenSeconds(fixture.processor);
        EXPECT_NEAR(frames, kExpectedFrames, kExpectedFrames * 0.01) << fixture.engine.GetSubSystemName() << ": " << frames;
        fixture.engine.CloseAudio();
    }
    EXPECT_TRUE(system.Terminate());
}

// Passes its one input through; a block asked to stall sleeps before or after writing its output,
// longer than several of JACK's periods.
class CStallingProcessor : public CTestProcessor {
public:
    CStallingProcessor() : CTestProcessor(1, 1) {}
    void Process(const Audio::DSP::CProcessData& data) noexcept override
    {
        if (stallBefore.exchange(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        CTestProcessor::Process(data);
        if (stallAfter.exchange(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    std::atomic<bool> stallBefore{false};
    std::atomic<bool> stallAfter{false};
};

// The engine's client on the server with the peer as its device: PortAudio connects the peer's
// "out" to the engine's input and the engine's output to the peer's "in".
struct CEngineOnPeer {
    static constexpr int64_t kRate = 48000;

    bool Start()
    {
        if (!server.Start())
            return false;
        if (!TestSupport::WaitFor([&] { return peer.Open("LumbraTestPeer", true, 30 * kRate); }, std::chrono::seconds(20)))
            return false;
        system.SetClientName("LumbraEngine");
        const bool listed = TestSupport::WaitFor(
            [&] {
                (void)system.Terminate();
                return system.Initialize() && engine.GetSelectedSubSystem() != nullptr &&
                       engine.GetSelectedInputDevice() != nullptr;
            },
            std::chrono::seconds(20));
        if (!listed)
            return false;
        engine.Init();
        engine.SetProcessor(&processor);
        engine.OpenAudio(false);
        engine.Start();
        return engine.IsAudioRunning();
    }
    void Stop()
    {
        engine.CloseAudio();
        (void)system.Terminate();
    }
    // Waits until n more frames of the signal have come back.
    bool WaitForSignal(int64_t n)
    {
        const int64_t from = peer.GetRecordedCount();
        return TestSupport::WaitFor([&] { return TestSupport::Standalone::AnalyseSignal(peer.GetRecorded(), from).current >= n; },
                                    std::chrono::seconds(30));
    }

    CJackServer server;
    CJackPeer peer;
    CAudioSystem system;
    TestMIDI::FakePortMidi midi;
    Audio::MIDIIO::CMIDISystem midiSystem{&midi};
    CStallingProcessor processor;
    CAudioMIDIEngine engine{&system, &midiSystem, nullptr};
    bool configured = [this] {
        engine.SetSubSystemName("JACK");
        engine.SetInputDeviceName("LumbraTestPeer");
        engine.SetOutputDeviceName("LumbraTestPeer");
        engine.SetSampleRate(48000.0);
        return true;
    }();
};

TEST(JackDevice, TheClientHasTheGivenNameAndOnePortPerOpenedChannelAndRunsTheServersPeriodAddingNone)
{
    CEngineOnPeer fixture;
    ASSERT_TRUE(fixture.Start());
    EXPECT_EQ(fixture.system.GetJackClientName(), "LumbraEngine");
    EXPECT_EQ(fixture.peer.GetPorts("^LumbraEngine:"), (std::vector<std::string>{"LumbraEngine:in_0", "LumbraEngine:out_0"}))
        << "the stream is opened once";
    ASSERT_TRUE(fixture.WaitForSignal(CEngineOnPeer::kRate));
    // Through the loop of two clients JACK adds one period; the engine adds none, as its ports
    // announce (their capture latency is the peer's).
    const auto analysis =
        TestSupport::Standalone::AnalyseSignal(fixture.peer.GetRecorded(), fixture.peer.GetRecordedCount() - 9600);
    EXPECT_EQ(analysis.steadyDelay, fixture.peer.GetBufferSize());
    CJackPeer::CLatency in;
    CJackPeer::CLatency out;
    ASSERT_TRUE(fixture.peer.GetLatency("LumbraEngine:in_0", false, in));
    ASSERT_TRUE(fixture.peer.GetLatency("LumbraEngine:out_0", false, out));
    EXPECT_EQ(out.max, in.max);
    // A buffer size of the user's that the server does not run: the engine runs and shows the
    // server's period.
    ASSERT_TRUE(fixture.engine.SetBufferSize(128));
    EXPECT_TRUE(fixture.engine.IsAudioRunning());
    EXPECT_EQ(fixture.engine.GetBufferSize(), static_cast<int32_t>(fixture.peer.GetBufferSize()));
    fixture.Stop();
}

// The devices a system lists, by name.
std::vector<std::string> DeviceNames(CAudioSystem& system)
{
    std::vector<std::string> names;
    for (int i = 0; i < system.GetDevices().GetCount(); ++i)
        names.emplace_back(system.GetDevices().GetAt(i).GetName());
    return names;
}

// PortAudio started ahead of the engine's set-up: the next Initialize lists what a start in place
// lists, and the JACK client carries the name given before the start.
TEST(JackDevice, AStartAheadListsWhatAStartInPlaceListsUnderTheGivenName)
{
    CJackServer server;
    ASSERT_TRUE(server.Start());
    CAudioSystem system;
    system.SetClientName("LumbraInPlace");
    ASSERT_TRUE(TestSupport::Standalone::WaitForJackSystemDevice(system, std::chrono::seconds(20)));
    const std::vector<std::string> inPlace = DeviceNames(system);
    ASSERT_TRUE(system.Terminate());

    system.SetClientName("LumbraAhead");
    system.InitializeAhead();
    ASSERT_TRUE(system.Initialize());
    EXPECT_EQ(DeviceNames(system), inPlace);
    EXPECT_EQ(system.GetJackClientName(), "LumbraAhead");
    EXPECT_TRUE(system.Terminate());
}

TEST(JackDevice, AStalledCallbackIsFollowedBySilenceOrCurrentAudioOnly)
{
    CEngineOnPeer fixture;
    ASSERT_TRUE(fixture.Start());
    ASSERT_TRUE(fixture.WaitForSignal(CEngineOnPeer::kRate / 2));
    const int64_t from = fixture.peer.GetRecordedCount();
    for (std::atomic<bool>* stall :
         {&fixture.processor.stallBefore, &fixture.processor.stallAfter, &fixture.processor.stallBefore}) {
        stall->store(true);
        ASSERT_TRUE(TestSupport::WaitFor([&] { return !stall->load(); }, std::chrono::seconds(10)));
        ASSERT_TRUE(fixture.WaitForSignal(CEngineOnPeer::kRate / 4));
    }
    const auto analysis = TestSupport::Standalone::AnalyseSignal(fixture.peer.GetRecorded(), from);
    EXPECT_GT(analysis.silent, 0) << "the stalls cost periods";
    EXPECT_EQ(analysis.stale, 0) << "first stale sample at frame " << analysis.firstStaleAt << ", " << analysis.firstStaleDelay
                                 << " frames old (the current delay is " << analysis.steadyDelay << ")";
    fixture.Stop();
}

} // namespace
