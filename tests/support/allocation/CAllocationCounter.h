#pragma once
#include <cstddef>

namespace Vesk::TestSupport {

// Counts what the current thread does while a CAllocationCounter is alive on it: heap
// allocations (operator new, malloc, calloc, realloc), frees, mutex locks and condition waits
// (pthread_mutex_lock, pthread_cond_wait, pthread_cond_timedwait, pthread_cond_clockwait).
// Other threads, and this thread outside the counter's life, are not counted, so the test
// framework's own work never shows. The test program replaces the allocation functions and
// the pthread calls above to do so (under AddressSanitizer, allocations are seen through the
// sanitizer's malloc hooks instead; there, with LUMBRA_ALLOCATION_BACKTRACE set in the
// environment, every counted allocation prints its backtrace).
class CAllocationCounter {
public:
    CAllocationCounter();
    ~CAllocationCounter();
    CAllocationCounter(const CAllocationCounter&) = delete;
    CAllocationCounter& operator=(const CAllocationCounter&) = delete;

    // Allocations, a realloc counting as one.
    std::size_t GetCount() const;
    std::size_t GetFreeCount() const;
    std::size_t GetLockCount() const;
    std::size_t GetWaitCount() const;
};

// One new and one delete of an int, through a volatile pointer so that an optimised build cannot
// drop the pair: what a test runs to show that a counter sees allocations at all.
void NewAndDeleteOne();

} // namespace Vesk::TestSupport
