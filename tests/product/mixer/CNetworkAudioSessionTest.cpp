// The network audio session's port mapping, workgroup, the delay its send filter reports and
// its processing thread's heap use, with a fake gateway and a sender on 127.0.0.1.
#include "product/mixer/net/CNetworkAudioSession.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "framework/core/system/CWorkgroupMembership.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/net/CNetworkAudioDevice.h"
#include "product/mixer/net/CNetworkMIDISession.h"
#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CBlockThreadAllocationWatch.h"
#include "tests/support/mixer/CFakeUPnPGateway.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

namespace {

using namespace Vesk;
using Audio::DSP::Filters::CNetworkClientFilter;
using Audio::DSP::Filters::EUPnPStatus;
using Audio::IO::CNetworkAudioDevice;
using Audio::IO::CNetworkAudioSession;
using Audio::IO::CNetworkAudioSubSystem;
using Audio::IO::TCPIO::ThreadedTCPAudioMIDIServer;
using Audio::MIDIIO::CNetworkMIDISession;
using TestSupport::CFakeUPnPGateway;
using TestSupport::WaitFor;

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kLocalMachine = 1;

// A socket listening on 127.0.0.1 at a port the system chose.
class CListeningSocket {
public:
    CListeningSocket()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        (void)listen(m_fd, 1);
        socklen_t length = sizeof address;
        (void)getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~CListeningSocket() { close(m_fd); }
    CListeningSocket(const CListeningSocket&) = delete;
    CListeningSocket& operator=(const CListeningSocket&) = delete;
    int GetPort() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

int FreePort()
{
    const CListeningSocket socket;
    return socket.GetPort();
}

// A sender on 127.0.0.1 streaming to a session's server in real time: each Pump sends the
// block that is due by now, if any, with a note when asked.
class CPacedSender {
public:
    explicit CPacedSender(int port)
    {
        m_driver.Param(CNetworkClientFilter::kScope, kLocalMachine);
        m_driver.Param(CNetworkClientFilter::kPort, port);
        m_driver.Param(CNetworkClientFilter::kSend, 1.0);
        m_driver.Apply();
        m_start = std::chrono::steady_clock::now();
    }

    void Pump(bool withNote = false)
    {
        const auto due = m_start + std::chrono::duration<double>(static_cast<double>(m_sent) / kRate);
        if (std::chrono::steady_clock::now() < due)
            return;
        if (withNote)
            m_driver.AddNote(0.0, 60);
        m_driver.Process();
        m_sent += kBlock;
    }

private:
    CNetworkClientFilter m_filter{2, false};
    TestSupport::CNetworkFilterDriver m_driver{m_filter, 2, kRate, kBlock};
    long m_sent = 0;
    std::chrono::steady_clock::time_point m_start;
};

// The network audio device with its server on a free port and its send filter's output going
// to another (where a test's receiver listens).
struct CLocalDevice {
    CLocalDevice()
    {
        device.SetServerPort(FreePort());
        device.SetClientPort(receiverPort);
    }
    CNetworkAudioSubSystem subSystem;
    CNetworkAudioDevice& device = subSystem.GetDevice();
    const int receiverPort = FreePort();
};

// Where a session's send filter sends the callback's output: a server on 127.0.0.1.
bool StartReceiver(ThreadedTCPAudioMIDIServer& receiver)
{
    if (!receiver.Start())
        return false;
    receiver.GetReceiveState()->Allocate(2, 40960);
    receiver.GetReceiveState()->Reset(kRate);
    receiver.Activate();
    return true;
}

void CopyThrough(const Audio::IO::IAudioStreams& inputs, Audio::IO::IAudioStreams& outputs, int32_t frames)
{
    for (int c = 0; c < outputs.GetCount() && c < inputs.GetCount(); ++c) {
        const float* in = inputs.GetAt(c).GetSamples();
        float* out = outputs.GetAt(c).GetSamplesForWriting();
        for (int32_t k = 0; k < frames; ++k)
            out[k] = in[k];
    }
}

// Copies its inputs to its outputs and notes where it ran.
class CPassThrough : public Audio::IO::IAudioIOCallback {
public:
    bool Process(Audio::IO::IAudioStreams& inputs, Audio::IO::IAudioStreams& outputs, int32_t frames,
                 const Audio::IO::CAudioIOTimes&) noexcept override
    {
        CopyThrough(inputs, outputs, frames);
        Platform::Workgroup::Workgroup* joined = Platform::Workgroup::GetCurrentThreadWorkgroup();
        if (joined == nullptr || joined != expectedWorkgroup ||
            Platform::Workgroup::GetIntervalDeadline(joined) <= Platform::Workgroup::GetIntervalStart(joined))
            outsideWorkgroup.fetch_add(1);
        blocks.fetch_add(1);
        return true;
    }
    int32_t GetLatency() const override { return 0; }

    Platform::Workgroup::Workgroup* expectedWorkgroup = nullptr;
    std::atomic<int> blocks{0};
    std::atomic<int> outsideWorkgroup{0};
};

struct NetworkAudioSessionUPnP : ::testing::Test {
    CNetworkAudioSubSystem subSystem;
    CNetworkAudioDevice& device = subSystem.GetDevice();
    std::shared_ptr<CFakeUPnPGateway::CScript> script = std::make_shared<CFakeUPnPGateway::CScript>();

    std::unique_ptr<CNetworkAudioSession> Open()
    {
        auto session = std::make_unique<CNetworkAudioSession>(device, kBlock, 2, 2, kRate);
        session->SetGatewayFactory([script = script] { return std::make_unique<CFakeUPnPGateway>(script); });
        return session;
    }
};

TEST_F(NetworkAudioSessionUPnP, ANetworkServerMapsItsPortOncePerSessionAndDestructionRemovesIt)
{
    // The port is taken on 127.0.0.1, so the server on all interfaces cannot start and nothing
    // listens beyond loopback; the mapping is asked for before the server starts.
    const CListeningSocket taken;
    device.SetDisplayName("Studio Server");
    device.SetLocalServer(false);
    device.SetServerUPnPEnabled(true);
    device.SetServerPort(taken.GetPort());
    auto session = Open();
    EXPECT_FALSE(session->Start());
    ASSERT_TRUE(WaitFor([&] { return session->GetUPnPStatus() == EUPnPStatus::kSuccess; }));
    EXPECT_EQ(session->GetExternalAddress(), "203.0.113.7");
    EXPECT_FALSE(session->Start());
    session.reset();

    ASSERT_EQ(script->added.size(), 1u);
    EXPECT_EQ(script->added[0].port, std::to_string(taken.GetPort()));
    EXPECT_EQ(script->added[0].description, "Studio Server");
    EXPECT_EQ(script->added[0].protocol, "TCP");
    ASSERT_EQ(script->deleted.size(), 1u);
    EXPECT_EQ(script->deleted[0].port, std::to_string(taken.GetPort()));
}

// The lease is finite: a mapping that was made is renewed while the session lives, and removed
// once when it ends.
TEST_F(NetworkAudioSessionUPnP, AMappingIsRenewedWhileTheSessionLives)
{
    const CListeningSocket taken;
    device.SetLocalServer(false);
    device.SetServerUPnPEnabled(true);
    device.SetServerPort(taken.GetPort());
    auto session = Open();
    session->SetRenewInterval(std::chrono::milliseconds(20));
    EXPECT_FALSE(session->Start());
    ASSERT_TRUE(WaitFor([&] { return session->GetUPnPRenewals() >= 2; }));
    EXPECT_EQ(session->GetUPnPStatus(), EUPnPStatus::kSuccess);
    session.reset();

    ASSERT_GE(script->added.size(), 3u);
    for (const auto& mapping : script->added)
        EXPECT_EQ(mapping.port, std::to_string(taken.GetPort()));
    ASSERT_EQ(script->deleted.size(), 1u);
}

TEST_F(NetworkAudioSessionUPnP, AFailedMappingLeavesNothingToRemove)
{
    const CListeningSocket taken;
    script->mappingAccepted = false;
    device.SetLocalServer(false);
    device.SetServerUPnPEnabled(true);
    device.SetServerPort(taken.GetPort());
    auto session = Open();
    EXPECT_FALSE(session->Start());
    ASSERT_TRUE(WaitFor([&] { return session->GetUPnPStatus() == EUPnPStatus::kError; }));
    EXPECT_EQ(session->GetExternalAddress(), "");
    session.reset();
    EXPECT_TRUE(script->deleted.empty());
    EXPECT_EQ(std::count(script->calls.begin(), script->calls.end(), "delete"), 0);
}

TEST_F(NetworkAudioSessionUPnP, ALocalServerNeverTalksToTheGateway)
{
    device.SetServerUPnPEnabled(true);
    device.SetServerPort(FreePort());
    auto session = Open();
    ASSERT_TRUE(session->Start());
    EXPECT_TRUE(session->Stop());
    EXPECT_EQ(session->GetUPnPStatus(), EUPnPStatus::kDisabled);
    session.reset();
    EXPECT_TRUE(script->calls.empty());
}

TEST(NetworkAudioSession, OffersItsWorkgroupRunsEveryPassInItAndReportsTheSendDelay)
{
    CLocalDevice local;
    CNetworkAudioDevice& device = local.device;
    const int receiverPort = local.receiverPort;
    CPassThrough callback; // outlives the session's thread, also when an assertion ends the test
    CNetworkAudioSession session(device, kBlock, 2, 2, kRate);

    const System::CWorkgroupHandle workgroup = session.GetWorkgroup();
    ASSERT_FALSE(workgroup.IsEmpty());
    EXPECT_STREQ(Platform::Workgroup::GetName(workgroup.Get()), "Network Audio Device");
    {
        System::CWorkgroupMembership membership;
        membership.Join(workgroup);
        EXPECT_TRUE(membership.IsJoinedTo(workgroup));
        EXPECT_EQ(Platform::Workgroup::GetCurrentThreadWorkgroup(), workgroup.Get());
        EXPECT_TRUE(membership.Leave());
    }

    callback.expectedWorkgroup = workgroup.Get();
    session.SetAudioCallback(&callback);
    ASSERT_TRUE(session.Start());

    CPacedSender sender(device.GetServerPort());
    ThreadedTCPAudioMIDIServer receiver("localhost", receiverPort, kRate);
    ASSERT_TRUE(StartReceiver(receiver));

    // The first stream message after connecting reports the delay; the hand-over count is reset
    // on connecting, so what it carries is the session's pass time and its receive stream time.
    const bool reported = WaitFor(
        [&] {
            sender.Pump();
            return receiver.GetClientDelay() > 0.0;
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(reported) << "blocks " << callback.blocks.load();
    EXPECT_GT(callback.blocks.load(), 0);
    EXPECT_EQ(callback.outsideWorkgroup.load(), 0);
    // A finite, plausible delay: the pass and the receive start-up, well under a second here.
    EXPECT_LT(receiver.GetClientDelay(), 1000.0);
    EXPECT_TRUE(session.Stop());
    receiver.Stop();
}

// Passes the audio through, takes the MIDI that arrived and sends a note back at every chunk;
// once armed, watches the session's processing thread over kWatched chunks (the receive read,
// the send filter and the wait for the next pass as well as the callback).
class CWatchingCallback : public Audio::IO::IAudioIOCallback {
public:
    static constexpr int kWatched = 32;

    CWatchingCallback(CNetworkMIDISession& midiInput, CNetworkMIDISession& midiOutput)
        : m_midiInput(midiInput), m_midiOutput(midiOutput)
    {
        m_received.Resize(m_received.GetCapacity());
        m_note.SetSize(3);
        m_note.GetMutableData()[0] = 0x90;
        m_note.GetMutableData()[1] = 64;
        m_note.GetMutableData()[2] = 100;
    }

    bool Process(Audio::IO::IAudioStreams& inputs, Audio::IO::IAudioStreams& outputs, int32_t frames,
                 const Audio::IO::CAudioIOTimes& times) noexcept override
    {
        CopyThrough(inputs, outputs, frames);
        const int received = m_midiInput.ReadEvents(m_received.GetMutableEvents());
        m_note.SetTime(times.outputTime);
        (void)m_midiOutput.ReceiveEvent(m_note);
        if (watch.OnBlock())
            m_notes.fetch_add(received, std::memory_order_relaxed);
        m_chunks.fetch_add(1, std::memory_order_release);
        return true;
    }
    int32_t GetLatency() const override { return 0; }

    [[nodiscard]] int GetChunks() const { return m_chunks.load(std::memory_order_acquire); }
    [[nodiscard]] int GetNotesReceivedWhileWatching() const { return m_notes.load(std::memory_order_relaxed); }

    TestSupport::CBlockThreadAllocationWatch watch{kWatched, false};

private:
    CNetworkMIDISession& m_midiInput;
    CNetworkMIDISession& m_midiOutput;
    Audio::MIDI::CBufferMIDITarget m_received{64};
    Audio::MIDI::CMIDIEvent m_note;
    std::atomic<int> m_chunks{0};
    std::atomic<int> m_notes{0};
};

// Audio and MIDI both ways: once the sender's stream and the send filter's link are up, the
// processing thread runs chunk after chunk without touching the heap.
TEST(ProcessAllocationTest, ANetworkSessionsProcessingThreadAllocatesNothingFromChunkToChunk)
{
    CLocalDevice local;
    CNetworkAudioDevice& device = local.device;
    const int receiverPort = local.receiverPort;
    CNetworkMIDISession midiInput(device, false, 256, nullptr);
    CNetworkMIDISession midiOutput(device, true, 256, nullptr);
    CWatchingCallback callback(midiInput, midiOutput); // outlives the session's thread
    CNetworkAudioSession session(device, kBlock, 2, 2, kRate);
    session.SetAudioCallback(&callback);
    ASSERT_TRUE(session.Start());
    CPacedSender sender(device.GetServerPort());
    ThreadedTCPAudioMIDIServer receiver("localhost", receiverPort, kRate);
    ASSERT_TRUE(StartReceiver(receiver));

    // Set-up may allocate once: the watch starts after a few chunks with both links up.
    ASSERT_TRUE(WaitFor([&] {
        sender.Pump(true);
        return receiver.GetClientDelay() > 0.0 && callback.GetChunks() >= 8;
    }));
    callback.watch.Arm();
    ASSERT_TRUE(WaitFor([&] {
        sender.Pump(true);
        return callback.watch.HasWatched();
    }));
    EXPECT_TRUE(session.Stop());
    session.SetAudioCallback(nullptr);
    receiver.Stop();
    EXPECT_GT(callback.GetNotesReceivedWhileWatching(), 0);
    EXPECT_EQ(callback.watch.GetAllocations(), 0u);
    EXPECT_EQ(callback.watch.GetFrees(), 0u);
}

} // namespace
