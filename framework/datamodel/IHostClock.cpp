/*
 * Passes each clock reading straight to the platform's host time, keeping no copy of the ticks or
 * the time base.
 */
#include "framework/datamodel/IHostClock.h"

#include "platform/hosttime/HostTime.h"

namespace Vesk::DataModel {

std::uint64_t CHostClock::Now() const
{
    return Platform::HostTime::AbsoluteTime();
}

std::uint64_t CHostClock::NowCoarse() const
{
    return Platform::HostTime::CoarseAbsoluteTime();
}

std::uint32_t CHostClock::GetNumer() const
{
    return Platform::HostTime::GetTimebase().numer;
}

std::uint32_t CHostClock::GetDenom() const
{
    return Platform::HostTime::GetTimebase().denom;
}

const CHostClock& CHostClock::Get()
{
    // Built on the first call; C++ makes that initialisation thread-safe, so callers need no lock.
    static const CHostClock clock;
    return clock;
}

} // namespace Vesk::DataModel
