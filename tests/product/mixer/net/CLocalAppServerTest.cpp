// The process-wide registry of Application-scope links and the receiver that attaches to it.

#include <gtest/gtest.h>

#include "product/mixer/net/CLocalAppServer.h"
#include "product/mixer/net/LocalAppServerRegistry.h"

using namespace Vesk::Audio::IO::TCPIO;

namespace {

// Ports far from any other test's, so no entry is shared.
constexpr int kPort = 47001;

// The receiver lives on the heap so that it can leave in the middle of the test. Both sides hold
// the same state, owned by the port's entry, so neither state nor sent may be used once the
// receiver is deleted.
TEST(LocalAppServerRegistry, ReceiverThenSenderShareOneConnectedStateUntilBothLeave)
{
    CLocalAppServer* receiver = new CLocalAppServer(kPort);
    ASSERT_TRUE(receiver->Start());
    AudioReceiveState* state = receiver->GetReceiveState();
    EXPECT_FALSE(state->IsConnected());
    EXPECT_EQ(receiver->GetActiveReceiveState(), nullptr);
    receiver->Activate();
    EXPECT_EQ(receiver->GetActiveReceiveState(), state);

    AudioReceiveState* sent = LocalAppServerRegistry::AttachSender(kPort);
    ASSERT_EQ(sent, state);
    EXPECT_TRUE(state->IsConnected());
    EXPECT_EQ(LocalAppServerRegistry::AttachSender(kPort), nullptr); // a second sender is refused

    state->SetClientName("Alice");
    // The receiver is still attached, so the entry survives and the state can be read after the
    // sender has left.
    LocalAppServerRegistry::DetachSender(sent);
    EXPECT_EQ(state->GetClientName(), "[NOT CONNECTED]");
    EXPECT_FALSE(state->IsConnected());
    delete receiver; // the last side: the entry goes

    // A fresh entry: a new state, not the old one's names.
    AudioReceiveState* fresh = LocalAppServerRegistry::AttachSender(kPort);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsConnected());
    // The registry is shared by the whole process, so an attached sender would leave its entry
    // behind for later tests.
    LocalAppServerRegistry::DetachSender(fresh);
}

// A failed Start leaves the second receiver without a state, and the first keeps the port. The
// next port number is free, so the refusal is per port.
TEST(LocalAppServerRegistry, SecondReceiverOnAPortFailsToStart)
{
    CLocalAppServer first(kPort + 1);
    ASSERT_TRUE(first.Start());
    CLocalAppServer second(kPort + 1);
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.GetReceiveState(), nullptr);
    CLocalAppServer other(kPort + 2);
    EXPECT_TRUE(other.Start());
}

TEST(LocalAppServerRegistry, SenderFirstThenReceiverDetachingResetsTheServerName)
{
    AudioReceiveState* sender = LocalAppServerRegistry::AttachSender(kPort + 3);
    ASSERT_NE(sender, nullptr);
    EXPECT_FALSE(sender->IsConnected());
    {
        CLocalAppServer receiver(kPort + 3);
        ASSERT_TRUE(receiver.Start());
        EXPECT_TRUE(sender->IsConnected());
        sender->SetServerName("Bob");
    }
    EXPECT_EQ(sender->GetServerName(), "[NOT CONNECTED]");
    EXPECT_FALSE(sender->IsConnected());
    LocalAppServerRegistry::DetachSender(sender);
    // Detaching null must be accepted, since AttachSender returns null when it refuses.
    LocalAppServerRegistry::DetachSender(nullptr);
}

TEST(LocalAppServer, ReportsNeutralSenderValues)
{
    CLocalAppServer server(kPort + 4);
    // The ratio is accepted and ignored: 1.5 goes in and 1.0 is read back. The server is never
    // started here.
    server.SetResamplingRatio(1.5);
    EXPECT_EQ(server.GetResamplingRatio(), 1.0);
    EXPECT_EQ(server.GetNetworkLatency(), 0.0);
    EXPECT_EQ(server.GetClockOffset(), 0.0);
    EXPECT_FALSE(server.IsSynced());
}

} // namespace
