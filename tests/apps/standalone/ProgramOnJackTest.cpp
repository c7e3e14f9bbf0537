// The program Lumbra on a private JACK server (dummy driver, 48 kHz, 256-frame periods) seen from
// outside: by a JACK client of the test's own (the client's name and ports, the latency the ports
// announce against the latency a signal measures through the program's default mixer), and by
// what it leaves behind when it is ended by a signal: the set-up file and the master recording it
// makes from the start.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/standalone/CJackPeer.h"
#include "tests/support/standalone/CJackServer.h"
#include "tests/support/standalone/CProgramRun.h"

namespace {

using namespace Vesk;
using TestSupport::Standalone::AnalyseSignal;
using TestSupport::Standalone::CJackPeer;
using TestSupport::Standalone::CJackServer;
using TestSupport::Standalone::CProgramRun;

constexpr int64_t kRate = 48000;
// The master recording: two channels of 32-bit float.
constexpr int64_t kRecordedBytesPerSecond = kRate * 2 * 4;

// The WAV files below the folder.
std::vector<std::string> FindRecordings(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error); !error && it != std::filesystem::end(it);
         it.increment(error))
        if (it->path().extension() == ".wav")
            found.push_back(it->path().string());
    return found;
}

// What a WAV reader sees of a recording: the bytes its header announces as samples (RF64's 64-bit
// size in "ds64" when the 32-bit one says 0xFFFFFFFF) and the sample bytes the file holds.
struct CRecording {
    int64_t announced = -1;
    int64_t held = -1;
};

uint64_t Little(const std::vector<uint8_t>& bytes, size_t at, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return value;
}

CRecording ReadRecording(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    CRecording recording;
    uint64_t ds64Data = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string tag(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const uint64_t size = Little(bytes, at + 4, 4);
        if (tag == "ds64" && at + 8 + 16 <= bytes.size())
            ds64Data = Little(bytes, at + 16, 8);
        if (tag == "data") {
            recording.announced = static_cast<int64_t>(size == 0xFFFFFFFFu ? ds64Data : size);
            recording.held = static_cast<int64_t>(bytes.size() - at - 8);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return recording;
}

// The program on the test's server, and the test's own client with a signal in a loop through the
// program's first channel: the peer's "out" into the program's first input, the program's first
// output into the peer's "in".
class ProgramOnJack : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        ASSERT_TRUE(
            TestSupport::WaitFor([&] { return m_peer.Open("LumbraTestPeer", true, 60 * kRate); }, std::chrono::seconds(20)))
            << "no JACK server named " << m_server.GetName();
        m_program.WriteSetup(CProgramRun::kJackSetup);
        ASSERT_TRUE(m_program.Start(LUMBRA_PROGRAM, {"--seconds", "120"}));
        ASSERT_TRUE(TestSupport::WaitFor([&] { return m_peer.GetPorts("^Lumbra:").size() >= 4; }, std::chrono::seconds(60)))
            << m_program.Describe();
    }
    void TearDown() override
    {
        m_program.Signal(SIGTERM);
        EXPECT_EQ(m_program.Wait(std::chrono::seconds(60)), 0) << m_program.Describe();
    }

    // Connects the loop and waits until a second of the signal has come back.
    void ConnectLoop()
    {
        ASSERT_TRUE(m_peer.Connect(m_peer.GetName() + ":out", "Lumbra:in_0"));
        ASSERT_TRUE(m_peer.Connect("Lumbra:out_0", m_peer.GetName() + ":in"));
        const int64_t from = m_peer.GetRecordedCount();
        ASSERT_TRUE(TestSupport::WaitFor(
            [&] {
                const auto recorded = m_peer.GetRecorded();
                return AnalyseSignal(recorded, from).current >= kRate;
            },
            std::chrono::seconds(60)))
            << m_program.Describe();
    }

    CJackServer m_server;
    TestSupport::CTempFolder m_folder;
    CJackPeer m_peer;
    CProgramRun m_program{m_folder};
};

TEST_F(ProgramOnJack, TheClientIsNamedAfterTheProgramWithOnePortPerChannelAndAnnouncesTheLatencyItHas)
{
    EXPECT_EQ(m_peer.GetPorts("^Lumbra:"),
              (std::vector<std::string>{"Lumbra:in_0", "Lumbra:in_1", "Lumbra:out_0", "Lumbra:out_1"}));
    ConnectLoop();
    const TestSupport::Standalone::CSignalAnalysis loop = AnalyseSignal(m_peer.GetRecorded(), m_peer.GetRecordedCount() - kRate);
    // A loop between two clients costs one period where JACK cuts the cycle; the rest is the
    // program's. What its ports announce: the capture latency its output adds to its input's.
    const int64_t measured = loop.steadyDelay - static_cast<int64_t>(m_peer.GetBufferSize());
    CJackPeer::CLatency in;
    CJackPeer::CLatency out;
    ASSERT_TRUE(m_peer.GetLatency("Lumbra:in_0", false, in));
    ASSERT_TRUE(m_peer.GetLatency("Lumbra:out_0", false, out));
    EXPECT_EQ(static_cast<int64_t>(out.max) - static_cast<int64_t>(in.max), measured) << "delay " << loop.steadyDelay;
    EXPECT_EQ(loop.stale, 0) << "every sample is the signal's, bit for bit";
}

// A desktop logout (SIGTERM), Ctrl+C (SIGINT) or the terminal closed (SIGHUP) ends the program as
// Quit does: exit code 0, the set-up written back and the recording's header announcing every
// sample it holds.
TEST(ProgramSignals, TermIntAndHupEndTheProgramAsQuitDoesAndAKillLeavesARecordingReadableToItsLastSecond)
{
    CJackServer server;
    ASSERT_TRUE(server.Start());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        TestSupport::CTempFolder folder;
        CProgramRun program(folder);
        program.WriteSetup(CProgramRun::kJackSetup);
        ASSERT_TRUE(program.Start(LUMBRA_PROGRAM, {"--seconds", "120"}));
        std::string recording;
        ASSERT_TRUE(TestSupport::WaitFor(
            [&] {
                const std::vector<std::string> found = FindRecordings(program.DocumentsPath());
                recording = found.empty() ? std::string() : found.front();
                return !recording.empty() && ReadRecording(recording).held > 3 * kRecordedBytesPerSecond;
            },
            std::chrono::seconds(90)))
            << program.Describe();
        program.Signal(signal);
        const int status = program.Wait(std::chrono::seconds(60));
        const CRecording ended = ReadRecording(recording);
        if (signal == SIGKILL) {
            EXPECT_EQ(status, 128 + SIGKILL);
            EXPECT_LE(ended.announced, ended.held);
            EXPECT_GE(ended.announced, ended.held - kRecordedBytesPerSecond) << "at most the last second is not announced";
            continue;
        }
        EXPECT_EQ(status, 0) << "signal " << signal << "\n" << program.Describe();
        EXPECT_EQ(ended.announced, ended.held) << "signal " << signal;
        EXPECT_GT(ended.held, 3 * kRecordedBytesPerSecond);
        const std::string setup = TestSupport::CTempFolder::ReadFile(program.SetupPath());
        EXPECT_NE(setup.find(R"(midiInputs="All")"), std::string::npos) << "the set-up was written back at the end:\n" << setup;
    }
}

} // namespace
