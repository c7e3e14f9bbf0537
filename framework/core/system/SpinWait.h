#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace Vesk::System {

// Tells the processor that the caller is spinning.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins for at most `limit` while `done` answers false; true when it became
// true. Realtime threads use it to bridge the few microseconds between two
// pieces of work of one audio block without a sleep and wake-up (which cost
// more than the wait itself).
template <class Predicate>
bool SpinUntil(Predicate done, std::chrono::nanoseconds limit)
{
    if (done())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            CpuRelax();
            if (done())
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
    }
}

} // namespace Vesk::System
