/*
 * Turns realtime requests into SCHED_FIFO priorities, the highest for a time-constraint policy and
 * the lowest for the other call. Both setters ask IsRealtimeDisabled first and report failure by
 * returning false.
 */
#include "platform/threadpolicy/ThreadPolicy.h"

#include <cstdlib>
#include <sched.h>

namespace Platform::ThreadPolicy {

TimeConstraint ComputeTimeConstraint(uint32_t numer, uint32_t denom)
{
    // Needs a numer other than 0. A timebase of 1/1 gives a period of 1000000 ticks and 900000 of
    // computation; 125/3 gives 24000 and 21600.
    const double ticksPerMillisecond = static_cast<double>(denom) * 1000000.0 / static_cast<double>(numer);
    TimeConstraint policy{};
    policy.period = static_cast<uint32_t>(ticksPerMillisecond);
    policy.computation = static_cast<uint32_t>(ticksPerMillisecond * 0.9);
    policy.constraint = static_cast<uint32_t>(ticksPerMillisecond);
    policy.preemptible = 0;
    return policy;
}

bool IsRealtimeDisabled()
{
    // Being set is enough, whatever the value.
    return std::getenv("LUMBRA_NO_REALTIME") != nullptr;
}

bool SetTimeConstraintPolicy(pthread_t thread, const TimeConstraint& policy)
{
    // The period serves only as a validity check; no field of the policy reaches the scheduler.
    if (IsRealtimeDisabled() || policy.period == 0)
        return false;
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    if (param.sched_priority < 0)
        return false;
    // Refusal (EPERM without the rtprio limit) leaves the thread as it was.
    return pthread_setschedparam(thread, SCHED_FIFO, &param) == 0;
}

bool SetLowestRealtimePriority(pthread_t thread)
{
    if (IsRealtimeDisabled())
        return false;
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (param.sched_priority < 0)
        return false;
    return pthread_setschedparam(thread, SCHED_FIFO, &param) == 0;
}

} // namespace Platform::ThreadPolicy
