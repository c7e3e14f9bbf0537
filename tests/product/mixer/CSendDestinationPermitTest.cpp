// Where a send filter may connect: the loopback always, any address while its settings are the
// user's own, and, once a document was read into it, a destination outside this machine only when
// the user allowed it. The filter waits with its status showing so, the user is asked once in an
// open editor, and the answer is kept in the preferences. No connection leaves the machine: the
// connect router answers for the outside addresses.
#include "product/mixer/CSendDestinationPermit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/plugin/CEditorQuestions.h"
#include "product/mixer/AllowedSendDestinations.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"
#include "tests/support/net/CConnectRouter.h"

namespace {

using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::WaitFor;

constexpr int kAllow = 1;

TEST(CSendDestinationPermitTest, OnlyTheLoopbackCountsAsThisMachine)
{
    const struct {
        const char* host;
        bool loopback;
    } cases[] = {
        {"localhost", true},
        {"LocalHost.", true},
        {"127.0.0.1", true},
        {"127.255.1.2", true},
        {"::1", true},
        {"::ffff:127.0.0.1", true},
        {"198.51.100.7", false},
        {"192.168.1.20", false},
        {"::ffff:10.0.0.1", false},
        {"0.0.0.0", false},
        {"localhost.example", false},
        {"studio.local", false},
        {"", false},
        {"127.0.0.1 ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSendDestinationPermit::IsLoopback(c.host), c.loopback) << '"' << c.host << '"';
}

// A send filter on bus B1 whose questions go to a main thread of the test's, with the user's
// preferences in a temporary folder.
class SendFilterDestination : public ::testing::Test {
protected:
    SendFilterDestination() : questions(mainThread), driver(filter, 2, 48000.0, 256)
    {
        filter.GetDestinationPermit().SetQuestions(&questions);
        filter.GetDestinationPermit().SetBusName("B1");
    }
    void SendTo(const char* host)
    {
        driver.Param(CNetworkClientFilter::kSend, 1.0);
        driver.Param(CNetworkClientFilter::kScope, 2.0);
        driver.Param(CNetworkClientFilter::kPort, 8010.0);
        driver.String(1, host);
        driver.Apply();
    }
    // Blocks until the status is the text or the router saw the destination.
    bool ProcessUntil(const std::function<bool()>& condition)
    {
        return WaitFor([&] {
            driver.Process();
            (void)filter.UpdateOutputData();
            return condition();
        });
    }
    std::string Status() const { return filter.GetOutputStringsValues().GetAt(0); }

    Vesk::TestSupport::CTempFolder tree;
    Vesk::TestSupport::CScopedEnvironment config{"XDG_CONFIG_HOME", tree.Sub("config").c_str()};
    Vesk::TestSupport::CConnectRouter router;
    Vesk::TestSupport::CQueueInvoker mainThread;
    Vesk::Audio::Plugin::CEditorQuestions questions;
    CNetworkClientFilter filter{2, false};
    Vesk::TestSupport::CNetworkFilterDriver driver;
};

TEST_F(SendFilterDestination, ADocumentsDestinationOutsideWaitsUntilTheUserAllowsItInAnOpenEditor)
{
    filter.GetDestinationPermit().NoteDocumentRead();
    SendTo("198.51.100.7");
    ASSERT_TRUE(ProcessUntil([&] { return Status() == CSendDestinationPermit::kWaitingStatus; })) << Status();
    EXPECT_EQ(router.GetAttempts(), std::vector<std::string>{});
    EXPECT_EQ(questions.CountWaiting(), 1u);
    EXPECT_EQ(mainThread.RunPending(), 0) << "no editor is open: nobody is asked";

    Vesk::TestSupport::CRecordingMessageBoxes boxes(kAllow);
    questions.EditorOpened();
    EXPECT_EQ(mainThread.RunPending(), 1);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].messageText, "Send Audio to Another Computer?");
    EXPECT_EQ(boxes.GetBoxes()[0].informativeText,
              "This project sends bus B1 to 198.51.100.7:8010.\n\nThe audio and MIDI of that bus would leave this computer "
              "for that address. Allow it only if you know the address and trust the project; until then the bus waits.");
    EXPECT_EQ(boxes.GetBoxes()[0].buttonTitles, (std::vector<std::string>{"Don't Allow", "Allow"}));
    EXPECT_EQ(Vesk::TestSupport::CTempFolder::ReadFile(AllowedSendDestinations::GetFilePath()), "198.51.100.7\t8010\n");
    EXPECT_TRUE(ProcessUntil([&] { return router.WasAttempted("198.51.100.7:8010"); })) << "the waiting bus did not go on";

    // Asked once per destination, however often a document names it again.
    SendTo("203.0.113.9");
    ASSERT_TRUE(ProcessUntil([&] { return Status() == CSendDestinationPermit::kWaitingStatus; })) << Status();
    SendTo("198.51.100.7");
    ASSERT_TRUE(ProcessUntil([&] { return Status() != CSendDestinationPermit::kWaitingStatus; }));
    SendTo("203.0.113.9");
    ASSERT_TRUE(ProcessUntil([&] { return Status() == CSendDestinationPermit::kWaitingStatus; })) << Status();
    boxes.SetAnswer(0);
    EXPECT_EQ(mainThread.RunPending(), 1);
    EXPECT_EQ(mainThread.RunPending(), 0);
    EXPECT_EQ(boxes.GetBoxes().size(), 2u);
    EXPECT_FALSE(router.WasAttempted("203.0.113.9:8010")) << "the answer was not to send";
}

// The user's own settings of this session, the loopback, and a destination of the preferences
// connect without a question; a filter copied from one that read a document keeps waiting.
TEST_F(SendFilterDestination, TheUsersOwnTheLoopbackAndAnAllowedDestinationConnectWithoutAQuestion)
{
    SendTo("192.0.2.44");
    EXPECT_TRUE(ProcessUntil([&] { return router.WasAttempted("192.0.2.44:8010"); }));
    filter.GetDestinationPermit().NoteDocumentRead();
    tree.WriteFile("config/" + std::string(AllowedSendDestinations::kAllowedSendDestinationsFile), "198.51.100.7\t8010\n");
    SendTo("203.0.113.9");
    ASSERT_TRUE(ProcessUntil([&] { return Status() == CSendDestinationPermit::kWaitingStatus; })) << Status();
    SendTo("127.0.0.1");
    EXPECT_TRUE(ProcessUntil([&] { return Status() != CSendDestinationPermit::kWaitingStatus; })) << Status();
    SendTo("198.51.100.7");
    EXPECT_TRUE(ProcessUntil([&] { return router.WasAttempted("198.51.100.7:8010"); }));
    EXPECT_EQ(questions.CountWaiting(), 1u) << "only the destination nobody allowed is asked about";
    EXPECT_FALSE(router.WasAttempted("203.0.113.9:8010"));
    EXPECT_TRUE(CSendDestinationPermit(filter.GetDestinationPermit()).WasDocumentRead());
}

} // namespace
