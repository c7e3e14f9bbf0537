/*
 * Reads the kernel's monotonic clocks and joins seconds and nanoseconds into one 64-bit count: 2 s
 * and 5 ns become 2000000005.
 */
#include "platform/hosttime/HostTime.h"

#include <time.h>

namespace Platform::HostTime {

uint64_t AbsoluteTime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t CoarseAbsoluteTime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<uint64_t>(ts.tv_nsec);
}

Timebase GetTimebase()
{
    return Timebase{1, 1};
}

} // namespace Platform::HostTime
