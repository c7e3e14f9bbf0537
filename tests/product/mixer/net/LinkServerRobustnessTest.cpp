// What peers we do not control may send: the receiver survives random bytes, huge lengths,
// truncated frames, wrong value types and oversized audio, and keeps serving the next peer.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"
#include "tests/support/WaitFor.h"
#include "tests/support/allocation/CHeapPeak.h"
#include "tests/support/mixer/CLinkTestPeer.h"

using namespace Vesk::Audio::IO::TCPIO;
using Vesk::Serialization::CMemDataObject;
using Vesk::TestSupport::CLinkTestPeer;
using Vesk::TestSupport::LinkMessage;

namespace {

std::string Header(uint64_t length)
{
    std::string h = "Vtcp";
    for (int i = 0; i < 8; ++i)
        h.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
    return h;
}

std::string Frame(const CMemDataObject& message)
{
    std::string bytes(message.GetBinarySize(), '\0');
    size_t size = bytes.size();
    EXPECT_TRUE(message.WriteBinary(reinterpret_cast<unsigned char*>(bytes.data()), size));
    bytes.resize(size);
    return Header(size) + bytes;
}

// Every key of every message type with a value of the wrong kind.
std::string WrongTypes()
{
    std::string all;
    for (const char* type : {"Connect", "Stream", "Flush", "Ping"}) {
        CMemDataObject m = LinkMessage(type);
        EXPECT_TRUE(m.WriteDouble("client", 1.0));
        EXPECT_TRUE(m.WriteString("v", "three"));
        EXPECT_TRUE(m.WriteString("offlineMode", "yes"));
        EXPECT_TRUE(m.WriteInt("sendName", 7));
        EXPECT_TRUE(m.WriteString("dly", "far"));
        EXPECT_TRUE(m.WriteInt("xdly", 3));
        EXPECT_TRUE(m.WriteString("synced", "no"));
        EXPECT_TRUE(m.WriteBool("clko", true));
        EXPECT_TRUE(m.WriteInt("chName0", 5));
        EXPECT_TRUE(m.WriteString("wpsAudio", "wvpk"));
        EXPECT_TRUE(m.WriteInt("audio", 1));
        EXPECT_TRUE(m.WriteString("midi", "notes"));
        EXPECT_TRUE(m.WriteBool("cdly", false));
        all += Frame(m);
    }
    CMemDataObject typeless;
    EXPECT_TRUE(typeless.WriteInt("msgType", 3));
    return all + Frame(typeless);
}

std::string RandomBytes(unsigned seed, size_t count, bool withHeader)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return withHeader ? Header(count) + bytes : bytes;
}

std::string OversizedAudio(int channels, int samples, double rate)
{
    CMemDataObject m = LinkMessage("Stream");
    auto audio = Vesk::TestSupport::RampAudio(channels, samples, rate);
    Vesk::TestSupport::AddAudio(m, *audio, false);
    return Frame(m);
}

class HostileStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_server = std::make_unique<ThreadedTCPAudioMIDIServer>("127.0.0.1", 0, 48000.0);
        ASSERT_TRUE(m_server->Start());
        m_server->GetReceiveState()->Allocate(2, 40960);
        m_server->Activate();
    }
    int ConnectRaw() const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(m_server->GetBoundPort()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof(to)), 0);
        return s;
    }
    // Sends raw bytes on a fresh connection, then half-closes it.
    void Deliver(const std::string& bytes)
    {
        const int s = ConnectRaw();
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = ::send(s, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0)
                break; // the server dropped us: fine
            done += size_t(sent);
        }
        ::shutdown(s, SHUT_WR);
        char sink[256];
        while (::recv(s, sink, sizeof(sink), 0) > 0) {
        }
        ::close(s);
    }
    void ExpectStillServing()
    {
        CLinkTestPeer peer(m_server->GetBoundPort());
        ASSERT_TRUE(peer.Send(LinkMessage("Ping")));
        EXPECT_EQ(peer.ReceiveRaw(), "Ok");
    }

    std::unique_ptr<ThreadedTCPAudioMIDIServer> m_server;
};

TEST_F(HostileStreams, ServerSurvivesAndServesTheNextPeer)
{
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"random bytes", [] { return RandomBytes(1, 8192, false); }},
        {"random payload", [] { return RandomBytes(2, 5000, true); }},
        {"length 2^31", [] { return Header(uint64_t(1) << 31) + "xxxx"; }},
        {"length 2^32-1", [] { return Header(0xffffffffu); }},
        {"just above 16 MiB", [] { return Header((uint64_t(16) << 20) + 1) + RandomBytes(3, 1000, false); }},
        {"truncated payload", [] { return Header(100) + "VsMm"; }},
        {"truncated header", [] { return std::string("Vtc"); }},
        {"truncated data object", [] { return Frame(LinkMessage("Stream")).substr(0, 20); }},
        {"wrong value types", WrongTypes},
        {"WavPack garbage",
         [] {
             CMemDataObject m = LinkMessage("Stream");
             const std::string junk = "wvpk" + RandomBytes(4, 200, false);
             EXPECT_TRUE(m.WriteData("wpsAudio", junk.data(), junk.size()));
             return Frame(m);
         }},
        {"65 channels", [] { return OversizedAudio(65, 16, 48000.0); }},
        {"65537 samples", [] { return OversizedAudio(1, 65537, 48000.0); }},
        {"rate of 1 Hz", [] { return OversizedAudio(1, 4096, 1.0); }},
        {"negative rate", [] { return OversizedAudio(1, 64, -48000.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deliver(c.bytes());
        ExpectStillServing();
    }
}

TEST_F(HostileStreams, AudioBeyondTheCapsDropsTheConnection)
{
    struct Case {
        int channels, samples;
        bool wavpack;
    };
    for (const Case c : {Case{1, 65537, false}, Case{65, 64, true}}) {
        SCOPED_TRACE(c.channels);
        CMemDataObject m = LinkMessage("Stream");
        auto audio = Vesk::TestSupport::RampAudio(c.channels, c.samples, 48000.0);
        Vesk::TestSupport::AddAudio(m, *audio, c.wavpack);
        const std::string bytes = Frame(m) + Frame(LinkMessage("Ping"));
        const int s = ConnectRaw();
        ASSERT_EQ(::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        // Dropped: the end of the stream comes instead of an answer to the Ping.
        timeval wait{5, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        char reply[64];
        EXPECT_EQ(::recv(s, reply, sizeof(reply), 0), 0);
        ::close(s);
        EXPECT_EQ(m_server->GetReceiveState()->GetBufferedCount(), 0);
    }
}

// The raw audio form of a Stream message claiming one silent channel of count samples: a few
// hundred bytes that ask for count floats.
class CSilentClaim : public Vesk::Serialization::ISerialize {
public:
    explicit CSilentClaim(int64_t count) : m_count(count) {}
    bool Serialize(Vesk::Serialization::IWriteDataStream& s) const override
    {
        return s.WriteInt("channelsCount", 1) && s.WriteInt64("samplesCount", m_count) && s.WriteDouble("sampleRate", 48000.0) &&
               s.WriteBool("interleaved", false) && s.WriteBool("audioChannel0Silent", true) &&
               s.WriteInt("audioChannel0Increment", 1);
    }

private:
    int64_t m_count;
};

TEST_F(HostileStreams, ClaimOfAHugeSilentChannelCostsNoMemory)
{
    for (const int64_t count : {int64_t{1} << 26, int64_t{1} << 28}) {
        SCOPED_TRACE(count);
        CMemDataObject m = LinkMessage("Stream");
        ASSERT_TRUE(m.WriteObject("audio", CSilentClaim(count)));
        const std::string bytes = Frame(m);
        EXPECT_LT(bytes.size(), 300u);
        Vesk::TestSupport::CHeapPeak peak;
        const int s = ConnectRaw();
        ASSERT_EQ(::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        // Beyond the caps: dropped, with no more than a few buffers allocated on the way.
        timeval wait{5, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        char reply[64];
        EXPECT_EQ(::recv(s, reply, sizeof(reply), 0), 0);
        ::close(s);
        EXPECT_LT(peak.GetRise(), int64_t{64} << 20);
    }
}

TEST_F(HostileStreams, ThousandConnectDisconnectCycles)
{
    for (int i = 0; i < 1000; ++i) {
        CLinkTestPeer peer(m_server->GetBoundPort());
        ASSERT_TRUE(peer.Send(LinkMessage("Ping"))) << i;
        ASSERT_EQ(peer.ReceiveRaw(), "Ok") << i;
    }
}

// A receiver with short time-outs (the defaults scaled down: 100 ms instead of 1 s).
std::unique_ptr<ThreadedTCPAudioMIDIServer> QuickServer(CTimeOut timeOut)
{
    auto server = std::make_unique<ThreadedTCPAudioMIDIServer>("127.0.0.1", 0, 48000.0);
    server->SetConnectionTimeOut(timeOut);
    EXPECT_TRUE(server->Start());
    server->GetReceiveState()->Allocate(2, 4096);
    server->Activate();
    return server;
}

int ConnectTo(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof(to)), 0);
    return s;
}

// A sender trickling a frame one byte at a time, each within the read time-out, is dropped a
// frame's time after its first byte, and the next sender is served.
TEST(ThreadedTCPAudioMIDIServerTimeOuts, TricklingSenderDoesNotHoldTheReceiver)
{
    const auto server = QuickServer({0, 100000});
    CMemDataObject m = LinkMessage("Stream");
    ASSERT_TRUE(m.WriteString("client", std::string(1000, 'n').c_str()));
    const std::string bytes = Frame(m);
    std::atomic<bool> stop{false};
    std::atomic<bool> dropped{false};
    std::thread trickle([&, s = ConnectTo(server->GetBoundPort())] {
        for (const char byte : bytes) {
            if (stop.load())
                break;
            if (::send(s, &byte, 1, MSG_NOSIGNAL) != 1) {
                dropped.store(true);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(80)); // the peer's pace
        }
        ::close(s);
    });
    CLinkTestPeer next(server->GetBoundPort());
    ASSERT_TRUE(next.Send(LinkMessage("Ping")));
    EXPECT_EQ(next.ReceiveRaw(), "Ok");
    EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] { return dropped.load(); }));
    stop.store(true);
    trickle.join();
}

// A sender that goes silent after a message is dropped after three time-outs in all (the wait
// for input, then a frame's time), not after the five the looped reads would add up to.
TEST(ThreadedTCPAudioMIDIServerTimeOuts, SilentSenderIsDroppedAfterThreeTimeOuts)
{
    const auto server = QuickServer({0, 500000});
    const int s = ConnectTo(server->GetBoundPort());
    const std::string ping = Frame(LinkMessage("Ping"));
    ASSERT_EQ(::send(s, ping.data(), ping.size(), MSG_NOSIGNAL), ssize_t(ping.size()));
    char reply[16];
    ASSERT_EQ(::recv(s, reply, 14, MSG_WAITALL), 14); // the header and "Ok"
    const auto start = std::chrono::steady_clock::now();
    timeval wait{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    EXPECT_EQ(::recv(s, reply, sizeof(reply), 0), 0);
    const auto silent = std::chrono::steady_clock::now() - start;
    ::close(s);
    EXPECT_GE(silent, std::chrono::milliseconds(1400));
    EXPECT_LT(silent, std::chrono::milliseconds(2200));
}

// A peer that keeps the connection busy with frames that are no messages (empty frames), or with
// messages but never a Connect, is dropped as a silent one is (three time-outs), and the sender
// waiting behind it is served.
TEST(ThreadedTCPAudioMIDIServerTimeOuts, APeerThatNeverConnectsDoesNotHoldTheReceiver)
{
    const std::string empty = Header(0);
    const std::string ping = Frame(LinkMessage("Ping"));
    for (const std::string* frame : {&empty, &ping}) {
        SCOPED_TRACE(frame == &empty ? "empty frames" : "Pings without a Connect");
        const auto server = QuickServer({0, 500000});
        std::atomic<bool> stop{false};
        std::atomic<bool> dropped{false};
        std::thread holder([&, s = ConnectTo(server->GetBoundPort())] {
            timeval wait{0, 10000};
            ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
            while (!stop.load() && !dropped.load()) {
                if (::send(s, frame->data(), frame->size(), MSG_NOSIGNAL) != ssize_t(frame->size()))
                    dropped.store(true);
                // Within the read time-out, as a peer that means to hold would; replies are read.
                for (int i = 0; i < 40 && !dropped.load(); ++i) {
                    char sink[64];
                    if (::recv(s, sink, sizeof(sink), 0) == 0)
                        dropped.store(true);
                }
            }
            ::close(s);
        });
        CLinkTestPeer next(server->GetBoundPort());
        CMemDataObject connect = LinkMessage("Connect");
        ASSERT_TRUE(connect.WriteInt("v", 3));
        ASSERT_TRUE(next.Send(connect));
        const auto reply = next.Receive();
        int32_t version = 0;
        EXPECT_TRUE(reply->ReadInt("v", version)) << "the sender behind it was not served";
        EXPECT_TRUE(Vesk::TestSupport::WaitFor([&] { return dropped.load(); }));
        stop.store(true);
        holder.join();
    }
}

TEST(ThreadedTCPAudioMIDIServerLife, DestructionWhileAConnectionWaitsEndsAtOnce)
{
    auto server = std::make_unique<ThreadedTCPAudioMIDIServer>("127.0.0.1", 0, 48000.0);
    ASSERT_TRUE(server->Start());
    CLinkTestPeer idle(server->GetBoundPort()); // connected, never activated, sends nothing
    ASSERT_TRUE(idle.Client().EnsureConnected());
    server->Stop();
    server.reset(); // joins: must not hang
    SUCCEED();
}

} // namespace
