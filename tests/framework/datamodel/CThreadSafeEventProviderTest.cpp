/*
 * Checks that Notify runs listeners directly on the invoker's thread, queues one post per call
 * from elsewhere, and calls them directly when there is no invoker. The queue invoker fakes the
 * thread check, so one thread drives the whole test.
 */
#include "framework/datamodel/CThreadSafeEventProvider.h"

#include <gtest/gtest.h>

#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"

namespace Vesk::DataModel {
namespace {

TEST(ThreadSafeEventProvider, RunsAtOnceOnTheInvokerThreadAndPostsFromOthers)
{
    TestSupport::CQueueInvoker invoker;
    CThreadSafeEventProvider provider(&invoker);
    int runs = 0;
    TestSupport::CFunctionCommand listener([&] { ++runs; });
    provider.AddListenerRef(listener);

    provider.Notify();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(invoker.GetPostCount(), 0);

    invoker.SetIsInvokerThread(false);
    provider.Notify();
    provider.Notify();
    EXPECT_EQ(runs, 1);
    // Two calls make two posts that are not merged, so the count goes from 1 to 3 once they are
    // run.
    EXPECT_EQ(invoker.GetPendingCount(), 2);
    invoker.SetIsInvokerThread(true);
    EXPECT_EQ(invoker.RunPending(), 2);
    EXPECT_EQ(runs, 3);
    provider.RemoveListenerRef(listener);
}

TEST(ThreadSafeEventProvider, WithoutInvokerNotifiesOnTheCaller)
{
    CThreadSafeEventProvider provider(nullptr);
    int runs = 0;
    TestSupport::CFunctionCommand listener([&] { ++runs; });
    provider.AddListenerRef(listener);
    provider.Notify();
    EXPECT_EQ(runs, 1);
    provider.RemoveListenerRef(listener);
}

} // namespace
} // namespace Vesk::DataModel
