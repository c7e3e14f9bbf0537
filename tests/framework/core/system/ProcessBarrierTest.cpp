#include "framework/core/system/ProcessBarrier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Vesk::System {
namespace {

bool SystemOffersTheBarrier()
{
#if defined(__linux__)
    const long commands = syscall(__NR_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    return commands >= 0 && (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0;
#else
    return false;
#endif
}

// The registration runs on a thread of its own: the barrier comes into use a little later, every
// call after the first starts nothing more, and once there it stays.
TEST(ProcessBarrierTest, TheRegistrationCompletesInTheBackgroundAndStays)
{
    PrepareProcessBarrier();
    PrepareProcessBarrier();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!HasProcessBarrier() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    if (!SystemOffersTheBarrier()) {
        EXPECT_FALSE(HasProcessBarrier());
        GTEST_SKIP() << "this system offers no expedited private membarrier";
    }
    ASSERT_TRUE(HasProcessBarrier());
    ProcessBarrier();
    PrepareProcessBarrier();
    EXPECT_TRUE(HasProcessBarrier());
}

} // namespace
} // namespace Vesk::System
