#pragma once

#include <cstdint>
#include <pthread.h>

// Stand-in for the time-constraint thread policy of realtime audio threads.
// On Linux the request becomes SCHED_FIFO; when the system refuses it (no
// privilege) the thread quietly stays at normal scheduling. Nothing is asked
// for when the environment variable LUMBRA_NO_REALTIME is set.
namespace Platform::ThreadPolicy {

struct TimeConstraint {
    uint32_t period;
    uint32_t computation;
    uint32_t constraint;
    uint32_t preemptible;
};

// A 1 ms period and constraint with 0.9 ms of computation, in host-time ticks
// of the timebase numer/denom.
TimeConstraint ComputeTimeConstraint(uint32_t numer, uint32_t denom);

// True when realtime scheduling must not be requested (LUMBRA_NO_REALTIME set).
bool IsRealtimeDisabled();

// Applies the policy to the thread; true when the thread now runs realtime.
bool SetTimeConstraintPolicy(pthread_t thread, const TimeConstraint& policy);

// The lowest realtime priority (SCHED_FIFO): ahead of every thread of normal scheduling, behind
// every audio thread and the audio server. True when the thread now runs so.
bool SetLowestRealtimePriority(pthread_t thread);

} // namespace Platform::ThreadPolicy
