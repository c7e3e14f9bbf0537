/*
 * Tracks the process's registration for the expedited barrier in one atomic state, which leaves
 * kNotStarted once and ends as kRegistered or kRefused. PrepareProcessBarrier claims the state and
 * hands the system calls to a detached thread, which publishes the result that HasProcessBarrier
 * reads.
 */
#include "framework/core/system/ProcessBarrier.h"

#include <atomic>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#endif

namespace Vesk::System {

namespace {

enum ERegistration : int { kNotStarted, kRegistering, kRegistered, kRefused };

// The process's registration: one per process, as the kernel keeps it.
constinit std::atomic<int> g_registration{kNotStarted};

#if defined(__linux__)
long Membarrier(int command) noexcept
{
    return syscall(__NR_membarrier, command, 0, 0);
}

bool RegisterProcess() noexcept
{
    // The query answers with a bit mask of supported commands, or a negative value when the call
    // itself fails, so the sign is tested before the bit.
    const long commands = Membarrier(MEMBARRIER_CMD_QUERY);
    if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
        return false;
    return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

void RegisterInBackground() noexcept
{
    try {
        std::thread([] {
            (void)pthread_setname_np(pthread_self(), "ProcessBarrier");
            g_registration.store(RegisterProcess() ? kRegistered : kRefused);
        }).detach();
    } catch (...) {
        // The thread constructor throws when no thread can be started; letting that leave a
        // noexcept function would end the process.
        g_registration.store(kRefused);
    }
}
#endif

} // namespace

void PrepareProcessBarrier() noexcept
{
    // Only the caller that swaps kNotStarted for kRegistering goes on, so concurrent calls start
    // one thread at most.
    int expected = kNotStarted;
    if (!g_registration.compare_exchange_strong(expected, kRegistering))
        return;
#if defined(__linux__)
    RegisterInBackground();
#else
    g_registration.store(kRefused);
#endif
}

bool HasProcessBarrier() noexcept
{
    return g_registration.load() == kRegistered;
}

void ProcessBarrier() noexcept
{
#if defined(__linux__)
    (void)Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
#endif
}

} // namespace Vesk::System
