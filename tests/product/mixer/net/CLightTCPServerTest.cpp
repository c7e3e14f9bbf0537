// The single-connection server and the client on 127.0.0.1 with ports the system chooses.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/coreutilities/CMemMessageLog.h"
#include "product/mixer/net/CLightTCPClient.h"
#include "product/mixer/net/CLightTCPServer.h"
#include "product/mixer/net/PeerAddressRule.h"
#include "tests/support/WaitFor.h"

using namespace Vesk::Audio::IO::TCPIO;
using Vesk::TestSupport::WaitFor;

namespace {

// Drives a real server and client over loopback TCP, and checks the peer address rule on its own.
// Handlers, where a test needs them, are set first; RunningServer then calls Listen on a second
// thread, and the test waits until the server listens before it reads the bound port for its
// clients. What the handlers record goes through the mutex in Received, and the test thread polls
// it with WaitFor rather than sleeping for a fixed time. Objects that handlers capture are
// declared before the RunningServer, whose destructor joins the thread before they go away.
constexpr CTimeOut kShort{0, 100000};
// Longer than any pause a loaded or sanitized run makes between a client's frames: a connection
// that stays silent through a whole read of the default processing is ended.
constexpr CTimeOut kPatient{10, 0};

// Runs a server's Listen on its own thread and stops it on destruction.
class RunningServer {
public:
    // The settings go in before the thread starts, so Listen has them from the beginning. Port 0
    // lets the system pick a free port, to be read with GetBoundPort after WaitListening. The
    // default read time-out kShort is 0 s plus 100,000 microseconds, which is 100 ms; a test whose
    // client may pause longer between frames passes kPatient.
    explicit RunningServer(CLightTCPServer& server, int port = 0, CTimeOut readTimeOut = kShort) : m_server(server)
    {
        m_server.SetIdleInterval(kShort);
        m_server.SetReadTimeOut(readTimeOut);
        m_server.SetKeepServing(true);
        // Started in the body, when the members are already initialised, because the lambda writes
        // m_result through this.
        m_thread = std::thread([this, port] { m_result = m_server.Listen("127.0.0.1", port, 0); });
    }
    ~RunningServer() { Stop(); }
    bool WaitListening()
    {
        return WaitFor([this] { return m_server.IsRunning() || m_done.load(); }) && m_server.IsRunning();
    }
    // Ends Listen from outside by shutting its sockets down, then waits for the thread. The
    // joinable check turns a second call into a no-op, so a test may stop early and still leave
    // the destructor to run. The join is required: destroying a std::thread that is still joinable
    // calls std::terminate.
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_server.ShutdownSockets();
        m_thread.join();
    }
    // Meaningful only after Stop: m_result is a plain bool written on the server's thread, and the
    // join is what makes that write visible here.
    bool Result() const { return m_result; }

private:
    CLightTCPServer& m_server;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
    bool m_result = false;
};

// Carries messages from the server's thread to the test's. Both accessors lock and return by
// value, so the caller holds no reference into a vector that a later message may reallocate.
struct Received {
    std::mutex lock;
    std::vector<std::string> messages;
    size_t Count()
    {
        std::lock_guard guard(lock);
        return messages.size();
    }
    // The message at index, or "" when there is none yet.
    std::string At(size_t index)
    {
        std::lock_guard guard(lock);
        return index < messages.size() ? messages[index] : std::string();
    }
};

void RecordMessages(CLightTCPServer& server, Received& received)
{
    server.SetMessageHandler([&received](MessageBuffer& message) {
        std::lock_guard guard(received.lock);
        // Pointer and count copy exactly the payload's bytes, with no terminator needed and
        // nothing left pointing into the buffer.
        received.messages.emplace_back(message.GetData(), message.GetCount());
        return true;
    });
}

TEST(LightTCPServer, ServesFramesFromAClientAndStopsOnShutdown)
{
    CLightTCPServer server;
    Received received;
    RecordMessages(server, received);
    RunningServer running(server);
    ASSERT_TRUE(running.WaitListening());

    CLightTCPClient client("127.0.0.1", server.GetBoundPort());
    ASSERT_TRUE(client.SendFrame("one", 3));
    ASSERT_TRUE(client.SendFrame("two", 3));
    ASSERT_TRUE(WaitFor([&] { return received.Count() == 2; }));
    EXPECT_EQ(received.At(0), "one");
    EXPECT_EQ(received.At(1), "two");
    running.Stop();
    EXPECT_TRUE(running.Result());
    EXPECT_FALSE(server.IsRunning());
}

TEST(LightTCPServer, SecondClientIsServedOnlyAfterTheFirstLeaves)
{
    CLightTCPServer server;
    Received received;
    RecordMessages(server, received);
    // With kShort, a pause of over 100 ms between "a1" and "a2" could end the first connection and
    // let the second client in early.
    RunningServer running(server, 0, kPatient);
    ASSERT_TRUE(running.WaitListening());
    CLightTCPClient first("127.0.0.1", server.GetBoundPort());
    CLightTCPClient second("127.0.0.1", server.GetBoundPort());
    ASSERT_TRUE(first.SendFrame("a1", 2));
    ASSERT_TRUE(WaitFor([&] { return received.Count() == 1; }));
    ASSERT_TRUE(second.SendFrame("b", 1)); // waits in the backlog
    ASSERT_TRUE(first.SendFrame("a2", 2));
    ASSERT_TRUE(WaitFor([&] { return received.Count() == 2; }));
    // "b" was sent before "a2", so serving both connections side by side could have put it at
    // index 1.
    EXPECT_EQ(received.At(1), "a2");
    first.Close();
    ASSERT_TRUE(WaitFor([&] { return received.Count() == 3; }));
    EXPECT_EQ(received.At(2), "b");
}

TEST(LightTCPServer, SecondReceiverOnTheSamePortFailsToListen)
{
    CLightTCPServer first;
    RunningServer running(first);
    ASSERT_TRUE(running.WaitListening());
    CLightTCPServer second;
    second.SetKeepServing(true);
    // The port is still held by the first server, so this call must fail and return; it runs on
    // the test's own thread.
    EXPECT_FALSE(second.Listen("127.0.0.1", first.GetBoundPort(), 0));
    EXPECT_FALSE(second.IsRunning());
}

TEST(LightTCPServer, RefusedPeerIsClosedUnreadAndLogged)
{
    CLightTCPServer server;
    Received received;
    RecordMessages(server, received);
    Vesk::CoreUtilities::CMemMessageLog log;
    server.SetPeerFilter([](const sockaddr*, socklen_t) { return false; }, &log);
    RunningServer running(server);
    ASSERT_TRUE(running.WaitListening());

    CLightTCPClient client("127.0.0.1", server.GetBoundPort());
    // Connecting succeeds even for a refused peer, since the system completes the handshake before
    // the filter gets to judge the address.
    ASSERT_TRUE(client.EnsureConnected());
    // The server closes the connection: the client sees the end of the stream.
    ASSERT_TRUE(WaitFor([&] { return client.HasIncomingData(); }));
    // Stopping first means the server's thread can no longer add a message or a log entry while
    // the two are counted.
    running.Stop();
    EXPECT_EQ(received.Count(), 0u);
    EXPECT_EQ(log.CountMessages(1), 1);
}

TEST(LightTCPClient, ReconnectsWhenTheServerDroppedTheConnection)
{
    CLightTCPServer server;
    Received received;
    // Every message ends its connection.
    server.SetMessageHandler([&received](MessageBuffer& message) {
        std::lock_guard guard(received.lock);
        received.messages.emplace_back(message.GetData(), message.GetCount());
        return false;
    });
    // Takes one frame per connection: the message handler's false comes back through
    // ProcessMessage and ends the connection. ProcessMessage runs only if ReadFrame returned more
    // than 0.
    server.SetConnectionHandler([&server](CSocketStream& stream) {
        MessageBuffer message;
        return ReadFrame(stream, message, 0) > 0 && server.ProcessMessage(message);
    });
    RunningServer running(server);
    ASSERT_TRUE(running.WaitListening());
    CLightTCPClient client("127.0.0.1", server.GetBoundPort());
    ASSERT_TRUE(client.SendFrame("a", 1));
    // Both conditions matter. The count shows that "a" arrived, and the incoming data is the end
    // of the stream; sending "b" before that could still succeed into the connection being
    // dropped.
    ASSERT_TRUE(WaitFor([&] { return received.Count() == 1 && client.HasIncomingData(); }));
    // The dropped socket is found closed and the send goes out on a new connection.
    EXPECT_TRUE(client.SendFrame("b", 1));
    EXPECT_TRUE(WaitFor([&] { return received.Count() == 2; }));
}

// A receiver that answers one byte at a time cannot hold the sender: the reply as a whole must
// come within 1 + retries read time-outs.
TEST(LightTCPClient, ReplyTrickledByteByByteFailsWithinItsTimeOuts)
{
    std::string frame(kFrameHeaderSize, '\0');
    char header[kFrameHeaderSize];
    EncodeFrameHeader(100, header);
    // The explicit size keeps header bytes that are zero, which would end a C string.
    frame.assign(header, kFrameHeaderSize);
    frame += std::string(100, 'x');
    std::atomic<bool> stop{false};
    CLightTCPServer server;
    server.SetConnectionHandler([&](CSocketStream& stream) {
        MessageBuffer request;
        if (ReadFrame(stream, request, 0) <= 0)
            return false;
        for (const char byte : frame) {
            // MSG_NOSIGNAL makes a send to the closed client return an error instead of raising
            // SIGPIPE, which would end the whole test process. The stop flag lets the handler
            // leave early, so that joining the server's thread need not wait for the rest of the
            // frame.
            if (stop.load() || ::send(stream.GetSocket(), &byte, 1, MSG_NOSIGNAL) != 1)
                break;
            // 30 ms is well under the 100 ms read time-out, so a time-out that started afresh with
            // each byte would never expire.
            std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the peer's pace
        }
        return false;
    });
    RunningServer running(server);
    ASSERT_TRUE(running.WaitListening());
    CLightTCPClient client("127.0.0.1", server.GetBoundPort());
    client.SetReadTimeOut(kShort);
    ASSERT_TRUE(client.SendFrame("a", 1));
    MessageBuffer reply;
    const auto start = std::chrono::steady_clock::now();
    // One retry gives two time-outs of 100 ms. The limit of two seconds below leaves room for a
    // slow machine and still lies under the three seconds that 100 payload bytes at 30 ms each
    // would take.
    EXPECT_FALSE(client.ReceiveFrame(reply, 1));
    // The whole frame would take over three seconds; two time-outs are 200 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    stop.store(true);
    client.Close();
}

TEST(LightTCPClient, FailsWithoutAServer)
{
    CLightTCPServer probe;
    int port = 0;
    {
        // Listens only to learn a port that was free a moment ago. Leaving the scope stops the
        // server, so nobody listens there when the client connects.
        RunningServer running(probe);
        ASSERT_TRUE(running.WaitListening());
        port = probe.GetBoundPort();
    }
    CLightTCPClient client("127.0.0.1", port);
    EXPECT_FALSE(client.SendFrame("a", 1));
    EXPECT_FALSE(client.IsOpen());
}

// Builds an address from a numeric literal. sockaddr_storage is large enough and suitably aligned
// for both families, so the V4 and V6 cases fit in one table; the fields not set here stay zero.
sockaddr_storage V4(const char* text)
{
    sockaddr_storage s{};
    auto* a = reinterpret_cast<sockaddr_in*>(&s);
    a->sin_family = AF_INET;
    ::inet_pton(AF_INET, text, &a->sin_addr);
    return s;
}

sockaddr_storage V6(const char* text)
{
    sockaddr_storage s{};
    auto* a = reinterpret_cast<sockaddr_in6*>(&s);
    a->sin6_family = AF_INET6;
    ::inet_pton(AF_INET6, text, &a->sin6_addr);
    return s;
}

TEST(PeerAddressRule, AcceptsLocalAndPrivateAddressesOrAnyWhenAsked)
{
    struct Case {
        sockaddr_storage address;
        socklen_t length;
        bool allowed;
    };
    const socklen_t v4 = sizeof(sockaddr_in);
    const socklen_t v6 = sizeof(sockaddr_in6);
    const Case cases[] = {
        {V4("127.0.0.1"), v4, true},    {V4("10.1.2.3"), v4, true},        {V4("172.16.0.1"), v4, true},
        {V4("172.31.255.1"), v4, true}, {V4("172.32.0.1"), v4, false},     {V4("192.168.1.1"), v4, true},
        {V4("169.254.3.4"), v4, true},  {V4("8.8.8.8"), v4, false},        {V4("192.169.0.1"), v4, false},
        {V6("::1"), v6, true},          {V6("fe80::1"), v6, true},         {V6("fd12::1"), v6, true},
        {V6("2001:db8::1"), v6, false}, {V6("::ffff:10.0.0.1"), v6, true}, {V6("::ffff:1.2.3.4"), v6, false},
        {V4("127.0.0.1"), 4, false},
    };
    for (const Case& c : cases) {
        const auto* address = reinterpret_cast<const sockaddr*>(&c.address);
        SCOPED_TRACE(PeerAddressText(address, c.length));
        EXPECT_EQ(IsPeerAllowed(address, c.length, false), c.allowed);
        // Accepting any address does not accept a truncated one: lengths 16 and 28 pass, while the
        // entry of length 4 is refused here too.
        EXPECT_EQ(IsPeerAllowed(address, c.length, true), c.length >= 8);
    }
}

} // namespace
