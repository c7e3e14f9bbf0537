// The engine on a real PortAudio device: the JACK host API of a private JACK server whose dummy
// driver runs in real time (48 kHz, 256 frames), and the device-less session without one.
#include <gtest/gtest.h>

#include <chrono>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "apps/standalone/engine/portaudio/CAudioSystem.h"
#include "audio/midi/CMIDISystem.h"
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

} // namespace
