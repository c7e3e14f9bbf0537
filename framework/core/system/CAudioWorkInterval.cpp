#include "framework/core/system/CAudioWorkInterval.h"

#include "platform/hosttime/HostTime.h"

namespace Vesk::System {

CAudioWorkInterval::CAudioWorkInterval() {
    const auto timebase = Platform::HostTime::GetTimebase();
    m_TicksPerSecond = 1e9 * static_cast<double>(timebase.denom) / static_cast<double>(timebase.numer);
}

CAudioWorkInterval::~CAudioWorkInterval() {
    m_Workgroup.Clear();
    Platform::Workgroup::Release(m_Interval);
}

void CAudioWorkInterval::Create(const char* name) {
    m_Workgroup.Clear();
    Platform::Workgroup::Release(m_Interval);
    m_Interval = Platform::Workgroup::CreateWorkInterval(name ? name : "Tarnwick Audio Realtime Group");
    m_Workgroup = CWorkgroupHandle(m_Interval);
}

bool CAudioWorkInterval::IsCurrentThreadMember() const {
    return m_Interval && Platform::Workgroup::GetCurrentThreadWorkgroup() == m_Interval;
}

bool CAudioWorkInterval::StartInterval(double seconds) {
    if (!m_Interval)
        return false;
    const uint64_t now = Platform::HostTime::AbsoluteTime();
    const auto deadline = now + static_cast<uint64_t>(static_cast<long>(seconds * m_TicksPerSecond));
    return Platform::Workgroup::IntervalStart(m_Interval, now, deadline) == 0;
}

bool CAudioWorkInterval::UpdateInterval(double seconds) {
    if (!m_Interval)
        return false;
    const uint64_t now = Platform::HostTime::AbsoluteTime();
    const auto deadline = now + static_cast<uint64_t>(static_cast<long>(seconds * m_TicksPerSecond));
    return Platform::Workgroup::IntervalUpdate(m_Interval, deadline) == 0;
}

bool CAudioWorkInterval::FinishInterval() {
    return m_Interval && Platform::Workgroup::IntervalFinish(m_Interval) == 0;
}

} // namespace Vesk::System
