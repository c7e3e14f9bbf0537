/*
 * Maps the source's value and writes it to the target either outright or as a step added to the
 * target's own value. The last source value seen is the baseline for steps and for the trigger
 * check, so Update refreshes it even when there is no target to write. The setters share one
 * helper that reruns the mapping unless trigger on modify is set.
 */
#include "framework/datamodel/objects/CCaptureParamLink.h"

#include "framework/datamodel/objects/ParamMapping.h"
#include "framework/datamodel/objects/ResponseFunctions.h"

namespace Vesk::DataModel::Objects {

CCaptureParamLink::CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* target)
    : TCaptureObjectLink(source, target), m_function(&IdentityFunction(), false),
      m_targetInfoListener(this, &CCaptureParamLink::OnTargetInfoChanged)
{
    // The base connected the target before this part existed.
    OnTargetConnected();
}

CCaptureParamLink::~CCaptureParamLink()
{
    // The base destructor can no longer reach this override, so the listener is taken off here,
    // before it is destroyed.
    OnTargetDisconnecting();
}

double CCaptureParamLink::MapValue(double x) const
{
    // Both ends must be connected, since their records are read without a check.
    return MapParamValue(x, *m_function.Get(), m_reverse, m_normalized, m_source->GetInfo(), m_target->GetInfo());
}

void CCaptureParamLink::Update()
{
    if (m_source == nullptr)
        return;
    const double x = m_source->GetValue();
    if ((m_triggerOnModify && x == m_lastSourceValue) || m_target == nullptr) {
        m_lastSourceValue = x;
        return;
    }
    if (m_diffMode) {
        // The step is the difference of two mapped values, so a curved response counts: mapped
        // values 3 then 5 move a target at 10 to 12, limited to its range. An unchanged source
        // adds zero.
        const double a = MapValue(m_lastSourceValue);
        const double b = MapValue(x);
        const IConstParamInfo& info = m_target->GetInfo();
        m_target->SetValue(LimitToRange(m_target->GetValue() + b - a, info.GetMin(), info.GetMax()));
    } else {
        m_target->SetValue(MapValue(x));
    }
    m_lastSourceValue = x;
}

void CCaptureParamLink::OnEnabled()
{
    // A fresh baseline keeps changes made while disabled out of the first step.
    if (m_source != nullptr)
        m_lastSourceValue = m_source->GetValue();
}

void CCaptureParamLink::OnTargetDisconnecting()
{
    if (m_target != nullptr)
        m_target->GetObjectInfo().GetEventProvider().RemoveListenerRef(m_targetInfoListener);
}

void CCaptureParamLink::OnTargetConnected()
{
    if (m_target != nullptr)
        m_target->GetObjectInfo().GetEventProvider().AddListenerRef(m_targetInfoListener);
}

void CCaptureParamLink::OnTargetInfoChanged()
{
    if (!m_triggerOnModify)
        OnSourceValueChanged();
}

void CCaptureParamLink::UpdateUnlessTriggered()
{
    if (!m_triggerOnModify)
        Update();
}

void CCaptureParamLink::SetReverse(bool reverse)
{
    if (reverse == m_reverse)
        return;
    m_reverse = reverse;
    UpdateUnlessTriggered();
    m_reverseEvent.Notify();
}

void CCaptureParamLink::SetFunction(const Math::IFunction* function, bool owned)
{
    // The shared identity function stands in for null and is not marked as owned, so it is not
    // deleted with the link.
    m_function.Set(function != nullptr ? function : &IdentityFunction(), function != nullptr && owned);
    UpdateUnlessTriggered();
}

void CCaptureParamLink::SetResponseCurve(int kind)
{
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    GetResponseFunctions(kind, forward, inverse);
    SetFunction(forward, false);
}

void CCaptureParamLink::SetNormalized(bool normalized)
{
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    UpdateUnlessTriggered();
}

void CCaptureParamLink::SetDiffMode(bool diffMode)
{
    if (diffMode == m_diffMode)
        return;
    m_diffMode = diffMode;
    // Leaving the mode puts the target back on the absolute mapping; entering it leaves the target
    // where it stands.
    if (!diffMode)
        UpdateUnlessTriggered();
}

} // namespace Vesk::DataModel::Objects
