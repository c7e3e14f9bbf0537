/*
 * Holds a goal value and lets the embedded link move the target towards it. SetValue stores the
 * goal and notifies, and the link, which has this object as its source, does the steps. In the
 * other direction, listeners on the target copy its record and its outside changes back here, with
 * two flags keeping the object's own writes out of that path.
 */
#include "framework/datamodel/objects/CCaptureParamAnimation.h"

#include <cmath>

#include "framework/datamodel/ValueText.h"

namespace Vesk::DataModel::Objects {

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider& timerProvider, ICaptureParam* target)
    : m_link(timerProvider), m_targetValueListener(this, &CCaptureParamAnimation::OnTargetValueChanged),
      m_targetInfoListener(this, &CCaptureParamAnimation::OnTargetInfoChanged)
{
    m_link.SetDuration(m_duration);
    m_link.SetEnabled(true);
    if (target != nullptr)
        Connect(*target);
}

CCaptureParamAnimation::~CCaptureParamAnimation()
{
    Disconnect();
}

void CCaptureParamAnimation::CopyTargetInfo(const IConstParamInfo& info)
{
    m_info.CopyFromKeepingMetadata(info);
    if (m_forcedValueType >= 0 && m_forcedValueType <= 3)
        m_info.SetValueType(static_cast<std::uint32_t>(m_forcedValueType));
}

void CCaptureParamAnimation::Connect(ICaptureParam& target)
{
    Disconnect();
    CopyTargetInfo(target.GetInfo());
    m_link.SetTarget(&target);
    // Adopted before the link gets this object as its source, so connecting starts no glide.
    SetValue(target.GetValue());
    m_link.SetSource(static_cast<IConstCaptureParam*>(this));
    target.GetValueChangedEventProvider().AddListenerRef(m_targetValueListener);
    target.GetObjectInfo().GetEventProvider().AddListenerRef(m_targetInfoListener);
}

void CCaptureParamAnimation::Disconnect()
{
    // The target pointer is kept in the link alone, so the listeners come off before the link is
    // disconnected.
    if (ICaptureParam* target = m_link.GetTarget()) {
        target->GetValueChangedEventProvider().RemoveListenerRef(m_targetValueListener);
        target->GetObjectInfo().GetEventProvider().RemoveListenerRef(m_targetInfoListener);
    }
    m_link.Disconnect();
}

void CCaptureParamAnimation::OnTargetValueChanged()
{
    ICaptureParam* target = m_link.GetTarget();
    // Glide steps must not be mirrored. With the target at 0 and SetValue(10), a step to 1 would
    // otherwise make 1 the new value and lose the goal 10.
    if (target != nullptr && !m_settingOwnValue && !m_link.IsApplyingStep())
        SetValue(target->GetValue());
}

void CCaptureParamAnimation::OnTargetInfoChanged()
{
    if (ICaptureParam* target = m_link.GetTarget())
        CopyTargetInfo(target->GetInfo());
}

void CCaptureParamAnimation::SetValue(double value)
{
    m_settingOwnValue = true;
    // A NaN on either side counts as a change and notifies.
    if (value != m_value || std::isnan(value) || std::isnan(m_value)) {
        m_value = value;
        m_valueEvent.Notify();
    }
    m_settingOwnValue = false;
}

char* CCaptureParamAnimation::GetValueText() const
{
    return FormatValueWithUnit(m_info, m_value);
}

void CCaptureParamAnimation::SetValueFromText(const char* text)
{
    DataModel::SetValueFromText(*this, text);
}

void CCaptureParamAnimation::BeginCapture()
{
    // Captures do not nest: one EndCapture ends any number of BeginCapture calls.
    if (m_captured)
        return;
    m_captured = true;
    m_captureEvent.Notify();
}

void CCaptureParamAnimation::EndCapture()
{
    if (!m_captured)
        return;
    m_captured = false;
    m_releaseEvent.Notify();
}

void CCaptureParamAnimation::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // The link stays enabled with duration 0, while m_duration keeps the setting, such as 250, for
    // the next enabling.
    m_link.SetDuration(enabled ? m_duration : 0);
    m_enableEvent.Notify();
}

void CCaptureParamAnimation::SetAnimationDuration(int milliseconds)
{
    m_duration = milliseconds;
    if (m_enabled)
        m_link.SetDuration(milliseconds);
}

} // namespace Vesk::DataModel::Objects
