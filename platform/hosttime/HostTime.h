#pragma once

#include <cstdint>

// Host time: a monotonic tick counter with a timebase (ticks * numer / denom =
// nanoseconds). On Linux the ticks are CLOCK_MONOTONIC nanoseconds, timebase 1/1.
namespace Platform::HostTime {

struct Timebase {
    uint32_t numer;
    uint32_t denom;
};

uint64_t AbsoluteTime();
// The same ticks from the clock the kernel keeps at its own tick (a few milliseconds behind at
// most), at a fraction of the cost: for a thread that stamps every block.
uint64_t CoarseAbsoluteTime();
Timebase GetTimebase();

} // namespace Platform::HostTime
