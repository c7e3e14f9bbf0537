// The network audio session's port mapping, workgroup and the delay its send filter reports,
// with a fake gateway and a sender on 127.0.0.1.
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
#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CFakeUPnPGateway.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

namespace {

using namespace Vesk;
using Audio::DSP::Filters::CNetworkClientFilter;
using Audio::DSP::Filters::EUPnPStatus;
using Audio::IO::CNetworkAudioDevice;
using Audio::IO::CNetworkAudioSession;
using Audio::IO::CNetworkAudioSubSystem;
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

// Copies its inputs to its outputs and notes where it ran.
class CPassThrough : public Audio::IO::IAudioIOCallback {
public:
    bool Process(Audio::IO::IAudioStreams& inputs, Audio::IO::IAudioStreams& outputs, int32_t frames,
                 const Audio::IO::CAudioIOTimes&) noexcept override
    {
        for (int c = 0; c < outputs.GetCount() && c < inputs.GetCount(); ++c) {
            const float* in = inputs.GetAt(c).GetSamples();
            float* out = outputs.GetAt(c).GetSamplesForWriting();
            for (int32_t k = 0; k < frames; ++k)
                out[k] = in[k];
        }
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
    CNetworkAudioSubSystem subSystem;
    CNetworkAudioDevice& device = subSystem.GetDevice();
    device.SetServerPort(FreePort());
    const int receiverPort = FreePort();
    device.SetClientPort(receiverPort);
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

    CPassThrough callback;
    callback.expectedWorkgroup = workgroup.Get();
    session.SetAudioCallback(&callback);
    ASSERT_TRUE(session.Start());

    CNetworkClientFilter sender(2, false);
    TestSupport::CNetworkFilterDriver tx(sender, 2, kRate, kBlock);
    tx.Param(CNetworkClientFilter::kScope, kLocalMachine);
    tx.Param(CNetworkClientFilter::kPort, device.GetServerPort());
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.Apply();

    Audio::IO::TCPIO::ThreadedTCPAudioMIDIServer receiver("localhost", receiverPort, kRate);
    ASSERT_TRUE(receiver.Start());
    receiver.GetReceiveState()->Allocate(2, 40960);
    receiver.GetReceiveState()->Reset(kRate);
    receiver.Activate();

    // The first stream message after connecting reports the delay; the hand-over count is reset
    // on connecting, so what it carries is the session's pass time and its receive stream time.
    long sent = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool reported = WaitFor(
        [&] {
            const auto due = start + std::chrono::duration<double>(static_cast<double>(sent) / kRate);
            if (std::chrono::steady_clock::now() >= due) {
                tx.Process();
                sent += kBlock;
            }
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

} // namespace
