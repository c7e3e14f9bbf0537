/*
 * Checks that the lock counts nested locking by its owner, refuses other threads without waiting,
 * and protects data shared by several threads. Whether it is free is always probed from a second
 * thread, because the owner's own TryLock succeeds even while the lock is held.
 */
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CLockableBool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Vesk::System::CCriticalSection;
using Vesk::System::CLockableBool;

TEST(CCriticalSectionTest, RecursiveLockAndTryLockFromOwner)
{
    CCriticalSection cs;
    cs.Lock();
    cs.Lock();
    EXPECT_TRUE(cs.TryLock());
    cs.Unlock();
    cs.Unlock();
    cs.Unlock();
    // Fully released: another thread can take it now.
    bool taken = false;
    std::thread([&] {
        taken = cs.TryLock();
        if (taken)
            cs.Unlock();
    }).join();
    EXPECT_TRUE(taken);
}

TEST(CCriticalSectionTest, TryLockHeldByOtherThreadFailsAtOnce)
{
    CCriticalSection cs;
    cs.Lock();
    cs.Lock();
    cs.Unlock(); // still held once
    // Starts true so that false can only come from the failed TryLock.
    bool taken = true;
    std::thread([&] { taken = cs.TryLock(); }).join();
    EXPECT_FALSE(taken);
    cs.Unlock();
}

TEST(CCriticalSectionTest, ExcludesOtherThreadsThroughILock)
{
    CLockableBool lockable; // exercised through its ILock face, like owners do
    Vesk::Core::ILock& lock = lockable;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                lock.Lock();
                // Neither the flag nor the counter is atomic, so the totals hold only if the lock
                // excludes: 4 threads times 2000 rounds is 8000 flips.
                lockable.SetValue(!lockable.GetValue());
                ++counter;
                lock.Unlock();
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(counter, 8000);
    EXPECT_FALSE(lockable.GetValue()); // an even number of flips
}
