#pragma once

#include <cstdint>

// Host time: a monotonic tick counter with a timebase (ticks * numer / denom =
// nanoseconds). On Linux the ticks are CLOCK_MONOTONIC nanoseconds, timebase 1/1.
namespace Platform::HostTime {

struct Timebase {
    uint32_t numer;
    uint32_t denom;
};

// The three are read at every block of the audio thread, so they sit with its other code (see
// VESK_HOT_PATH; this layer has no header of the framework to take the macro from).
[[gnu::hot]] uint64_t AbsoluteTime();
// The same ticks from the clock the kernel keeps at its own tick (a few milliseconds behind at
// most), at a fraction of the cost: for a thread that stamps every block.
[[gnu::hot]] uint64_t CoarseAbsoluteTime();
[[gnu::hot]] Timebase GetTimebase();

} // namespace Platform::HostTime
