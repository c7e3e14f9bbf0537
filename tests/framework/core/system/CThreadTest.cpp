/*
 * Exercises thread start and join, the scheduling arithmetic behind thread priorities, and
 * membership of audio workgroups. Thread tests hand over a body, start it, join, and read results
 * afterwards, so Join is what orders the body's writes before the checks. The arithmetic tests
 * pass literal inputs and so do not depend on the machine. Workgroup tests create an interval
 * first, since its handle is what a membership joins, and the calling thread leaves again before
 * the objects go out of scope.
 */
#include "framework/core/system/CThread.h"
#include "framework/core/system/CAudioWorkInterval.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/CWorkgroupMembership.h"
#include "platform/threadpolicy/ThreadPolicy.h"
#include "platform/workgroup/Workgroup.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Vesk::System;
using Vesk::TestSupport::CFunctionCommand;

namespace {
struct Owner {
    std::atomic<int> runs{0};
    static void Body(Owner* self) { self->runs++; }
};
} // namespace

TEST(CThreadTest, SchedulingPriorityMapsOntoPolicyRange)
{
    struct Case {
        int min, max;
        float priority;
        int expected;
    };
    // The expected values fit min + (max - min) * priority: 15 + 32 * 0.5 = 31 and 1 + 98 * 0.5 =
    // 50. An empty range such as 0..0 yields its single value whatever the priority.
    const Case cases[] = {{15, 47, 0.5f, 31}, {15, 47, 0.0f, 15}, {15, 47, 1.0f, 47}, {1, 99, 0.5f, 50}, {0, 0, 1.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CThread::ComputeSchedulingPriority(c.min, c.max, c.priority), c.expected)
            << c.min << ".." << c.max << " at " << c.priority;
}

TEST(CThreadTest, RunsOwnerFunctionAndJoins)
{
    Owner owner;
    CThread thread(&Owner::Body, &owner, false);
    EXPECT_FALSE(thread.IsCurrentThread());
    thread.Start(-1.0f);
    EXPECT_TRUE(ThreadHandlesEqual(thread.GetHandle(), thread.GetHandle()));
    // The handle must name the new thread, not the one that called Start.
    EXPECT_FALSE(ThreadHandlesEqual(thread.GetHandle(), GetCurrentThreadHandle()));
    thread.Join();
    EXPECT_EQ(owner.runs.load(), 1);
    thread.Join(); // a second Join without Start is harmless
}

TEST(CThreadTest, PriorityStartWithoutRealtimeStillRuns)
{
    // Declared before the thread, so the variable stays set until the thread object is gone.
    Vesk::TestSupport::CScopedEnvironment noRealtime("LUMBRA_NO_REALTIME", "1");
    Owner owner;
    CThread thread(&Owner::Body, &owner, false);
    thread.Start(1.0f);
    thread.Join();
    EXPECT_EQ(owner.runs.load(), 1);
    // With the variable still set, a direct request for the calling thread is refused too, whereas
    // the Start above tolerates the refusal and runs the body.
    EXPECT_FALSE(
        Platform::ThreadPolicy::SetTimeConstraintPolicy(pthread_self(), Platform::ThreadPolicy::ComputeTimeConstraint(1, 1)));
}

TEST(CThreadTest, CommandThreadRunsBodyOnItsOwnThreadAndDeletesOwnedBody)
{
    std::atomic<int> destroyed{0};
    std::thread::id ranOn;
    {
        auto* body = new CFunctionCommand([&] { ranOn = std::this_thread::get_id(); }, &destroyed);
        CCommandThread thread(body, true, false);
        thread.Start(-1.0f);
        thread.Join();
        // A default-constructed id stands for no thread, so this proves that the body ran; the
        // next check proves that it ran elsewhere. Reading the plain ranOn is race-free only after
        // Join.
        EXPECT_NE(ranOn, std::thread::id());
        EXPECT_NE(ranOn, std::this_thread::get_id());
        // Join leaves the owned body alive; it is deleted when the CCommandThread goes out of
        // scope, which the count after the block shows.
        EXPECT_EQ(destroyed.load(), 0);
    }
    EXPECT_EQ(destroyed.load(), 1);
    {
        CFunctionCommand body([] {}, &destroyed);
        // Passing false leaves ownership with the caller, so the body is declared first and
        // outlives the thread that refers to it.
        CCommandThread thread(&body, false, true);
        thread.Join();
    }
    EXPECT_EQ(destroyed.load(), 2); // only the stack body itself
}

TEST(CThreadTest, LogicalProcessorCountFallsBackToOne)
{
    EXPECT_EQ(LogicalProcessorCountFromSystemValue(-1), 1);
    EXPECT_EQ(LogicalProcessorCountFromSystemValue(0), 1);
    EXPECT_EQ(LogicalProcessorCountFromSystemValue(8), 8);
    EXPECT_GE(GetLogicalProcessorCount(), 1);
}

TEST(CThreadTest, TimeConstraintValuesFromTimebase)
{
    // At a 1/1 timebase a tick is one nanosecond, so the period is 1 ms and the computation 90% of
    // it. At 125/3 the values scale by 3/125: 1000000 * 3 / 125 = 24000 and 900000 * 3 / 125 =
    // 21600.
    const auto ns = Platform::ThreadPolicy::ComputeTimeConstraint(1, 1);
    EXPECT_EQ(ns.period, 1000000u);
    EXPECT_EQ(ns.computation, 900000u);
    EXPECT_EQ(ns.constraint, 1000000u);
    EXPECT_EQ(ns.preemptible, 0u);
    const auto odd = Platform::ThreadPolicy::ComputeTimeConstraint(125, 3);
    EXPECT_EQ(odd.period, 24000u);
    EXPECT_EQ(odd.computation, 21600u);
    EXPECT_EQ(odd.constraint, 24000u);
    EXPECT_EQ(odd.preemptible, 0u);
}

TEST(CWorkgroupTest, EmptyMembershipMatchesEmptyWorkgroupAndLeaveFails)
{
    CWorkgroupMembership membership;
    EXPECT_TRUE(membership.IsJoinedTo(CWorkgroupHandle()));
    // Leave reports false when there is nothing to leave.
    EXPECT_FALSE(membership.Leave());
    membership.Join(CWorkgroupHandle()); // nothing to join
    EXPECT_TRUE(membership.IsJoinedTo(CWorkgroupHandle()));
    EXPECT_EQ(Platform::Workgroup::GetCurrentThreadWorkgroup(), nullptr);
}

TEST(CWorkgroupTest, JoinLeaveAndCurrentThreadMembership)
{
    CAudioWorkInterval interval;
    EXPECT_FALSE(interval.StartInterval(0.001)); // no interval yet
    // A null name selects the default one, checked on the next line.
    interval.Create(nullptr);
    EXPECT_STREQ(Platform::Workgroup::GetName(interval.GetInterval()), "Tarnwick Audio Realtime Group");
    EXPECT_FALSE(interval.IsCurrentThreadMember());

    CWorkgroupHandle handle = interval.GetWorkgroup();
    EXPECT_TRUE(handle == interval.GetWorkgroup());
    CWorkgroupMembership membership;
    membership.Join(handle);
    EXPECT_TRUE(membership.IsJoinedTo(handle));
    EXPECT_FALSE(membership.IsJoinedTo(CWorkgroupHandle()));
    EXPECT_TRUE(interval.IsCurrentThreadMember());
    // Starts as true so that the check below fails unless the other thread really wrote false.
    // Membership belongs to the joining thread, not to the process.
    bool otherThreadMember = true;
    std::thread([&] { otherThreadMember = interval.IsCurrentThreadMember(); }).join();
    EXPECT_FALSE(otherThreadMember);
    EXPECT_TRUE(membership.Leave());
    EXPECT_FALSE(interval.IsCurrentThreadMember());
    EXPECT_TRUE(membership.IsJoinedTo(CWorkgroupHandle()));
}

TEST(CWorkgroupTest, IntervalDeadlineFollowsBlockDuration)
{
    CAudioWorkInterval interval;
    interval.Create("Test Group");
    EXPECT_STREQ(Platform::Workgroup::GetName(interval.GetInterval()), "Test Group");
    // Asserted, because the start and deadline read below mean nothing without a running interval.
    ASSERT_TRUE(interval.StartInterval(256.0 / 48000.0));
    const uint64_t start = Platform::Workgroup::GetIntervalStart(interval.GetInterval());
    // 0.005333 s in nanosecond ticks, truncated.
    EXPECT_EQ(Platform::Workgroup::GetIntervalDeadline(interval.GetInterval()) - start, 5333333u);
    EXPECT_TRUE(interval.UpdateInterval(0.001));
    EXPECT_TRUE(interval.FinishInterval());
    // The first finish ended the interval, so a further finish or update is refused.
    EXPECT_FALSE(interval.FinishInterval());
    EXPECT_FALSE(interval.UpdateInterval(0.001));
}
