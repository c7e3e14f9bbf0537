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
Timebase GetTimebase();

} // namespace Platform::HostTime
