/*
 * Glides the target between a start and a goal that are both read once when the transition begins,
 * so the steps do not consult the source again.
 */
#include "framework/datamodel/objects/CCaptureParamTimeLink.h"

namespace Vesk::DataModel::Objects {

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider& timerProvider, IConstCaptureParam* source,
                                             ICaptureParam* target)
    : TCaptureObjectTimeLink(timerProvider, source, target)
{
}

CCaptureParamTimeLink::~CCaptureParamTimeLink() = default;

bool CCaptureParamTimeLink::StartTransition()
{
    if (m_target == nullptr || m_source == nullptr)
        return false;
    m_start = m_target->GetValue();
    m_goal = m_source->GetValue();
    return m_goal != m_start;
}

bool CCaptureParamTimeLink::ApplyTransition(double t)
{
    if (m_target == nullptr)
        return true;
    if (m_target->GetValue() == m_goal)
        return false;
    // With start 2 and goal 10, a t of 0.25 writes 4. The value is then read back because the
    // target may alter it.
    m_target->SetValue((m_goal - m_start) * t + m_start);
    return m_target->GetValue() != m_goal;
}

} // namespace Vesk::DataModel::Objects
