#pragma once
// Runs a test's work on a thread of its own and waits for its end with a bound, so that work
// that deadlocks fails the test instead of hanging it. A deadlocked thread can be neither joined
// nor unwound: on the time-out the process says what hung, writes every thread's stack (both
// sides of the deadlock) and ends at once with a failure status.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "tests/support/ThreadStacks.h"

namespace Vesk::TestSupport {

template <class Work>
void RunWithWatchdog(const char* what, Work work, std::chrono::milliseconds limit = std::chrono::seconds(120))
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        work();
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!ended.wait_for(lock, limit, [&] { return done; })) {
            std::fprintf(stderr, "watchdog: %s did not end within %lld ms (deadlocked?); every thread's stack follows\n", what,
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            WriteEveryThreadsStack();
            std::_Exit(EXIT_FAILURE);
        }
    }
    worker.join();
}

} // namespace Vesk::TestSupport
