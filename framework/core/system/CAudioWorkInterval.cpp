#include "framework/core/system/CAudioWorkInterval.h"

#include "platform/hosttime/HostTime.h"

namespace Vesk::System {

CAudioWorkInterval::CAudioWorkInterval()
{
    const auto timebase = Platform::HostTime::GetTimebase();
    m_ticksPerSecond = 1e9 * static_cast<double>(timebase.denom) / static_cast<double>(timebase.numer);
}

CAudioWorkInterval::~CAudioWorkInterval()
{
    m_workgroup.Clear();
    Platform::Workgroup::Release(m_interval);
}

void CAudioWorkInterval::Create(const char* name)
{
    m_workgroup.Clear();
    Platform::Workgroup::Release(m_interval);
    m_interval = Platform::Workgroup::CreateWorkInterval(name ? name : "Tarnwick Audio Realtime Group");
    m_workgroup = CWorkgroupHandle(m_interval);
}

bool CAudioWorkInterval::IsCurrentThreadMember() const
{
    return m_interval && Platform::Workgroup::GetCurrentThreadWorkgroup() == m_interval;
}

bool CAudioWorkInterval::StartInterval(double seconds)
{
    if (!m_interval)
        return false;
    const uint64_t now = Platform::HostTime::AbsoluteTime();
    const auto deadline = now + static_cast<uint64_t>(static_cast<long>(seconds * m_ticksPerSecond));
    return Platform::Workgroup::IntervalStart(m_interval, now, deadline) == 0;
}

bool CAudioWorkInterval::UpdateInterval(double seconds)
{
    if (!m_interval)
        return false;
    const uint64_t now = Platform::HostTime::AbsoluteTime();
    const auto deadline = now + static_cast<uint64_t>(static_cast<long>(seconds * m_ticksPerSecond));
    return Platform::Workgroup::IntervalUpdate(m_interval, deadline) == 0;
}

bool CAudioWorkInterval::FinishInterval()
{
    return m_interval && Platform::Workgroup::IntervalFinish(m_interval) == 0;
}

} // namespace Vesk::System
