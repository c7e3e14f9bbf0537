// The start's preloads: what is posted runs on the reader's thread once the XML reader is loaded,
// in the order posted, and the preloads end only after it ran; Invoke runs nothing from another
// thread, which would wait for the load.
#include "apps/standalone/CStartPreloads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "framework/appengine/xmlreader/XmlReaderModule.h"
#include "tests/support/CFunctionCommand.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CStartPreloads;

TEST(StartPreloads, RunsWhatIsPostedOnTheReadersThreadAfterTheLoadInOrderBeforeItEnds)
{
    std::mutex lock;
    std::vector<std::string> seen;
    std::atomic<int> destroyed{0};
    {
        CStartPreloads preloads;
        EXPECT_FALSE(preloads.IsInvokerThread());
        for (const char* name : {"first", "second", "third"}) {
            const auto task = [&, name] {
                std::string failure;
                // Loaded already: the reader's thread set it up before it took the task.
                const bool loaded = AppEngine::LoadXmlReaderLibrary(failure) != nullptr;
                const std::lock_guard<std::mutex> hold(lock);
                seen.push_back(std::string(name) + (preloads.IsInvokerThread() ? " on the reader" : " elsewhere") +
                               (loaded ? "" : " before the load: " + failure));
            };
            ASSERT_TRUE(preloads.Post(new TestSupport::CFunctionCommand(task, &destroyed), true));
        }
    }
    const std::vector<std::string> expected = {"first on the reader", "second on the reader", "third on the reader"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(destroyed.load(), 3);
}

TEST(StartPreloads, InvokeFromAnotherThreadRunsNothingAndDropsAnOwnedCommand)
{
    std::atomic<int> destroyed{0};
    bool ran = false;
    CStartPreloads preloads;
    EXPECT_FALSE(preloads.Invoke(new TestSupport::CFunctionCommand([&ran] { ran = true; }, &destroyed), true));
    EXPECT_FALSE(ran);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_FALSE(preloads.Post(nullptr, true));
}

} // namespace
