// Two programs over the network link on 127.0.0.1: program A (Lumbra, on a private JACK server's
// dummy driver) opens a preset whose bus B1 sends to a port on this machine and whose first input
// strip plays a sine file through an audio player; B is an engine of this test whose audio
// interface is "Network Audio" listening on that port. B has no clock of its own: it runs only
// while A's stream arrives, at A's pace, which is the server's (its frame clock, read by a JACK
// client of the test's), and the sine arrives at B's input at its level.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/standalone/CPluginApplication.h"
#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioPlayerLoader.h"
#include "audio/midi/CMIDISystem.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "framework/core/system/Paths.h"
#include "product/entry/ProductEntry.h"
#include "product/mixer/net/CNetworkAudioDevice.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/WaitFor.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CJackPeer.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CTestProcessor.h"
#include "tests/support/standalone/ProgramPresets.h"

extern char** environ;

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;
using VeskExt::StandAlonePlugin::CPluginApplication;

constexpr int kLocalMachine = 1;
constexpr double kRate = 48000.0;
// 128 samples a period: every 256-frame block and the one-second file hold whole periods, so the
// file loops without a seam and a window of whole blocks reads the sine's exact level.
constexpr double kSineHz = 375.0;
constexpr double kSineAmplitude = 0.5;
// A's run holds the five-second window measured after B has heard the sine; a ThreadSanitizer
// build starts A and reaches that window some ten seconds later than other builds.
constexpr const char* kSecondsOfA =
#if defined(__SANITIZE_THREAD__)
    "40";
#else
    "16";
#endif

// A one-second stereo sine file, written with the program's own saver.
bool WriteSineFile(const std::string& path)
{
    Audio::CAudioData data;
    data.SetSampleRate(kRate);
    data.SetSamplesCount(static_cast<uint64_t>(kRate));
    data.SetChannelsCount(2);
    if (!data.AllocateSeparate())
        return false;
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t k = 0; k < static_cast<int32_t>(kRate); ++k)
            data.GetStream(c).GetBuffer()[k] = static_cast<float>(kSineAmplitude * std::sin(2.0 * M_PI * kSineHz * k / kRate));
    return Audio::SaveAudioFile(path.c_str(), data);
}

// A preset of the program's mixer whose bus B1 sends to the port on this machine and whose strip
// IN1 holds, in its first slot, an audio player of the sine file that follows the transport's
// play state and position and loops (its mix stays at 100%: the file replaces the strip's input).
bool WriteSendingPreset(const std::string& path, int port, const std::string& sinePath)
{
    using TestSupport::Standalone::SetNamedParams;
    const std::map<std::string, double> send = {{"B1 Scope", kLocalMachine}, {"B1 Send", 1.0}, {"B1 Send Port", port}};
    return TestSupport::Standalone::WriteMixerPreset(path, send, [&](Audio::Plugin::CAudioPluginFromCore& core) {
        Audio::DSP::CAudioPlayerLoader loader;
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> loaded(loader.Load(sinePath.c_str()));
        auto* player = dynamic_cast<Audio::PluginHost::CBuiltInPluginPropertyValue*>(loaded.get());
        if (player == nullptr || player->GetPlugin() == nullptr)
            return false;
        const std::map<std::string, double> synced = {{"Sync", 2.0}, {"Loop", 1.0}};
        if (SetNamedParams(*player->GetPlugin()->Get()->GetProcessor()->GetParams(), synced) != 2)
            return false;
        auto& slots = core.GetInternals().GetInputCustomProperties();
        if (slots.GetCount() < 1 || std::string(slots.GetFactory(0).GetInfo().GetName()) != "IN1 Plugin 1")
            return false;
        slots.GetFactory(0).SetValue(*player);
        return true;
    });
}

// B's processor: also sums the squares and keeps the peak of its first input.
class CLevelProcessor : public TestSupport::Standalone::CTestProcessor {
public:
    CLevelProcessor() : CTestProcessor(2, 2) {}
    void Process(const Audio::DSP::CProcessData& data) noexcept override
    {
        CTestProcessor::Process(data);
        double squares = 0.0;
        float peak = 0.0f;
        if (data.inputs != nullptr && data.inputs->GetCount() > 0 && !data.inputs->GetAt(0).IsSilent()) {
            const Audio::DSP::IAudioStream& in = data.inputs->GetAt(0);
            for (int k = 0; k < data.samplesCount; ++k) {
                const float sample = in.GetSamples()[k * in.GetStride()];
                squares += static_cast<double>(sample) * sample;
                peak = std::max(peak, std::fabs(sample));
            }
        }
        // Only this thread writes.
        m_squares.store(m_squares.load() + squares);
        m_counted.store(m_counted.load() + data.samplesCount);
        if (peak > m_peak.load())
            m_peak.store(peak);
    }
    // Any thread.
    double Squares() const { return m_squares.load(); }
    int64_t Counted() const { return m_counted.load(); }
    float Peak() const { return m_peak.load(); }

private:
    std::atomic<double> m_squares{0.0};
    std::atomic<int64_t> m_counted{0};
    std::atomic<float> m_peak{0.0f};
};

TEST(TwoProgramsNetwork, AnEngineOnNetworkAudioRunsAtThePaceOfTheProgramsBusStreamAndHearsItsPlayer)
{
    TestSupport::Standalone::CJackServer server;
    ASSERT_TRUE(server.Start());
    // The server's frame clock, read by a client of the test's own: A runs at its pace.
    TestSupport::Standalone::CJackPeer clock;
    ASSERT_TRUE(TestSupport::WaitFor([&] { return clock.Open("LumbraNetworkClock"); }, std::chrono::seconds(20)));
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
    const std::string sine = folder.Sub("Sine.wav");
    ASSERT_TRUE(WriteSineFile(sine));
    ASSERT_TRUE(WriteSendingPreset(preset, port, sine));

    // B: the engine on the network device, which listens on the port and returns nothing.
    Audio::IO::CNetworkAudioSubSystem network;
    network.GetDevice().SetServerPort(port);
    network.GetDevice().SetClientEnabled(false);
    TestSupport::Standalone::CFakeAudioSystem audio;
    audio.AddExternal(network);
    TestMIDI::FakePortMidi portMidi;
    Audio::MIDIIO::CMIDISystem midiSystem(&portMidi, &network);
    CLevelProcessor processor;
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
    std::string count = kSecondsOfA;
    std::string file = preset;
    char* argv[] = {program.data(), seconds.data(), count.data(), file.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    EXPECT_TRUE(TestSupport::WaitFor([&] { return processor.frames.load() > 48000; }, std::chrono::seconds(30)))
        << "A's stream reached B\nA's output:\n"
        << TestSupport::CTempFolder::ReadFile(out) << TestSupport::CTempFolder::ReadFile(folder.Sub("a.err")).substr(0, 3000);
    // The player starts once its file is loaded; a tenth of a second more lets the mixer's
    // switches settle.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return processor.Peak() > 0.0f; }, std::chrono::seconds(10))) << "the sine reached B";
    const int64_t heard = processor.frames.load();
    EXPECT_TRUE(TestSupport::WaitFor([&] { return processor.frames.load() > heard + 4800; }, std::chrono::seconds(5)));
    const int64_t firstFrames = processor.frames.load();
    const double firstSquares = processor.Squares();
    const int64_t firstCounted = processor.Counted();
    const int64_t firstServed = clock.GetFrameTime();
    const int64_t firstXRuns = clock.GetXRunCount();
    // Five seconds of the server's frames (a loaded machine slows its dummy driver: the window
    // is the server's, not the wall clock's).
    const auto served = [&] { return TestSupport::Standalone::CJackPeer::FramesBetween(firstServed, clock.GetFrameTime()); };
    ASSERT_TRUE(TestSupport::WaitFor([&] { return served() >= 5 * static_cast<int64_t>(kRate); }, std::chrono::seconds(30)));
    const int64_t heardInWindow = processor.frames.load() - firstFrames;
    const int64_t servedInWindow = served();
    const int64_t missedInWindow = (clock.GetXRunCount() - firstXRuns) * 256;
    // Every stage from the player to the send is unity (trim 0 dB, a centred pan, fader 1, the
    // lossless coding) and the window holds whole periods, so the level is the file's but for
    // float rounding and the one block the two readings may straddle (256 of some 240,000 frames).
    // 1% keeps clear of that and catches a pan law (-3 dB), a doubled sum (+6 dB) or a lost channel.
    const int64_t counted = processor.Counted() - firstCounted;
    ASSERT_GT(counted, 0);
    const double rms = std::sqrt((processor.Squares() - firstSquares) / static_cast<double>(counted));
    EXPECT_NEAR(rms, kSineAmplitude / std::sqrt(2.0), 0.01 * kSineAmplitude / std::sqrt(2.0)) << "B hears the sine at its level";
    EXPECT_NEAR(processor.Peak(), kSineAmplitude, 0.01 * kSineAmplitude) << "a sine's peak, not a louder or clipped signal";

    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string output = TestSupport::CTempFolder::ReadFile(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << output << TestSupport::CTempFolder::ReadFile(folder.Sub("a.err")).substr(0, 3000);
    EXPECT_NE(output.find("engine Running, driver \"JACK"), std::string::npos) << output;
    // B is clocked by A's stream, and A by the server: over the same stretch of the server's
    // frames B processes as many, but for the blocks in flight on the link (1 %) and the periods
    // the server reported a client missed on a machine too loaded to run it in time.
    const double inFlight = servedInWindow * 0.01;
    EXPECT_LE(static_cast<double>(heardInWindow), servedInWindow + inFlight) << "B runs at A's pace, A at the server's";
    EXPECT_GE(static_cast<double>(heardInWindow), servedInWindow - missedInWindow - inFlight)
        << "B runs at A's pace, A at the server's; missed " << missedInWindow;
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
