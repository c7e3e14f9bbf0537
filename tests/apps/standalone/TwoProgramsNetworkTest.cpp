// Two programs over the network link on 127.0.0.1: program A (Lumbra, on a private JACK server's
// dummy driver) opens a preset whose bus B1 sends to a port on this machine; B is an engine of
// this test whose audio interface is "Network Audio" listening on that port. B has no clock of
// its own: it runs only while A's stream arrives, at A's pace.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "apps/standalone/CPluginApplication.h"
#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "audio/midi/CMIDISystem.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "framework/core/system/Paths.h"
#include "product/entry/ProductEntry.h"
#include "product/mixer/net/CNetworkAudioDevice.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/ReadTextFile.h"
#include "tests/support/WaitFor.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CTestProcessor.h"

extern char** environ;

namespace {

using namespace Vesk;
using Clock = std::chrono::steady_clock;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;
using VeskExt::StandAlonePlugin::CPluginApplication;

constexpr int kLocalMachine = 1;

// A preset of the program's mixer whose bus B1 sends to the port on this machine.
bool WriteSendingPreset(const std::string& path, int port)
{
    const Audio::Plugin::CPackageInfo packageInfo(ProductEntry::GetPackageInfo());
    auto core = std::make_unique<Audio::Plugin::CAudioPluginFromCore>(
        new Audio::Plugin::CAudioPluginInternals(CPluginApplication::MakeDescription(packageInfo, nullptr), "App"));
    auto* params = core->GetProcessor()->GetParams();
    int set = 0;
    for (int i = 0; i < params->GetCount(); ++i) {
        const std::string name = params->GetAt(i).GetInfo().GetName();
        const double value = name == "B1 Scope" ? kLocalMachine : name == "B1 Send" ? 1.0 : name == "B1 Send Port" ? port : -1.0;
        if (value >= 0.0) {
            params->GetAt(i).SetValue(value);
            ++set;
        }
    }
    return set == 3 && core->GetInternals().SavePresetFile(path.c_str(), "Init");
}

TEST(TwoProgramsNetwork, AnEngineOnNetworkAudioRunsAtThePaceOfTheProgramsBusStream)
{
    TestSupport::Standalone::CJackServer server;
    ASSERT_TRUE(server.Start());
    TestSupport::CTempFolder folder;
    const TestSupport::CScopedEnvironment config("XDG_CONFIG_HOME", folder.Sub("config").c_str());
    const TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str());
    const TestSupport::CScopedEnvironment display("DISPLAY", nullptr);
    const std::string setupFolder = folder.Sub("config/Tarnwick Audio/Lumbra");
    ASSERT_TRUE(System::CreateDirectories(setupFolder.c_str()));
    std::ofstream(setupFolder + "/audio-midi-setup.xml")
        << R"(<Config configIndex="0" subSystemName="JACK" inputDeviceName="system" outputDeviceName="system" bufferSize="256")"
           R"( sampleRate="48000" tempo="120" timeSigTop="4" timeSigBottom="4"><audioInputsMap itemCount="2" item0="0" item1="1"/>)"
           R"(<audioOutputsMap itemCount="2" item0="0" item1="1"/></Config>)";
    const int port = TestSupport::FreeLoopbackPort();
    const std::string preset = folder.Sub("Send.preset");
    ASSERT_TRUE(WriteSendingPreset(preset, port));

    // B: the engine on the network device, which listens on the port and returns nothing.
    Audio::IO::CNetworkAudioSubSystem network;
    network.GetDevice().SetServerPort(port);
    network.GetDevice().SetClientEnabled(false);
    TestSupport::Standalone::CFakeAudioSystem audio;
    audio.AddExternal(network);
    TestMIDI::FakePortMidi portMidi;
    Audio::MIDIIO::CMIDISystem midiSystem(&portMidi, &network);
    TestSupport::Standalone::CTestProcessor processor(2, 2);
    CAudioMIDIEngine engine(&audio, &midiSystem, nullptr);
    engine.Init();
    engine.SetProcessor(&processor);
    engine.SetSubSystemName("Network Audio");
    engine.SetInputDeviceName(Audio::IO::CNetworkAudioDevice::kName);
    engine.SetOutputDeviceName(Audio::IO::CNetworkAudioDevice::kName);
    ASSERT_TRUE(engine.SetBufferSize(256));
    engine.SetSampleRate(48000.0);
    engine.OpenAudio(false);
    engine.Start();
    ASSERT_TRUE(engine.IsAudioRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(processor.frames.load(), 0) << "without a stream B does not run";

    // A: the program with the preset, for a fixed time.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = folder.Sub("a.out");
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, folder.Sub("a.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = LUMBRA_PROGRAM;
    std::string seconds = "--seconds";
    std::string count = "16";
    std::string file = preset;
    char* argv[] = {program.data(), seconds.data(), count.data(), file.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    EXPECT_TRUE(TestSupport::WaitFor([&] { return processor.frames.load() > 48000; }, std::chrono::seconds(30)))
        << "A's stream reached B";
    const int64_t firstFrames = processor.frames.load();
    const auto first = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double elapsed = std::chrono::duration<double>(Clock::now() - first).count();
    const double rate = static_cast<double>(processor.frames.load() - firstFrames) / elapsed;
    EXPECT_NEAR(rate, 48000.0, 48000.0 * 0.02) << "B runs at A's pace";

    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string output = TestSupport::ReadTextFile(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << output << TestSupport::ReadTextFile(folder.Sub("a.err")).substr(0, 3000);
    EXPECT_NE(output.find("engine Running, driver \"JACK"), std::string::npos) << output;
    // With A gone, B stands still.
    const int64_t afterA = processor.frames.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int64_t later = processor.frames.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(processor.frames.load(), later);
    EXPECT_GE(later, afterA);
    engine.CloseAudio();
}

} // namespace
