/*
 * Reads the host clock and its timebase; ticks times numer over denom are the nanoseconds behind
 * the header's conversions.
 */
#include "framework/core/system/CPreciseCPUWatch.h"

#include "platform/hosttime/HostTime.h"

namespace Vesk::System {

CPreciseCPUWatch::CPreciseCPUWatch()
{
    const auto timebase = Platform::HostTime::GetTimebase();
    m_numer = timebase.numer;
    m_denom = timebase.denom;
}

uint64_t CPreciseCPUWatch::Now()
{
    return Platform::HostTime::AbsoluteTime();
}

} // namespace Vesk::System
