/*
 * Keeps two parameters in step, carrying values and captures from either one to the other.
 * SetEnabled registers listeners on both and first applies the first's value; later changes go
 * through Synchronize, which maps them with MapValue and writes the other side. Difference mode
 * passes on movements instead of values, measured against m_lastFirst and m_lastSecond. m_depth
 * counts nested passes, because a write to one parameter can raise its event and call back into
 * this object.
 */
#include "framework/datamodel/objects/CCaptureParamConnection.h"

#include "framework/datamodel/objects/ParamMapping.h"
#include "framework/datamodel/objects/ResponseFunctions.h"

namespace Vesk::DataModel::Objects {

// The second parameter comes first in the argument list. No listener is registered here;
// SetEnabled does that.
CCaptureParamConnection::CCaptureParamConnection(ICaptureParam* second, ICaptureParam* first) : m_first(first), m_second(second)
{
    GetResponseFunctions(6, m_forward, m_inverse);
}

CCaptureParamConnection::~CCaptureParamConnection()
{
    SetEnabled(false);
}

void CCaptureParamConnection::Register(ICaptureParam& param, CListeners& listeners, void (CCaptureParamConnection::*onValue)(),
                                       void (CCaptureParamConnection::*onCapture)(), void (CCaptureParamConnection::*onRelease)())
{
    listeners.value = std::make_unique<CListener>(this, onValue);
    listeners.capture = std::make_unique<CListener>(this, onCapture);
    listeners.release = std::make_unique<CListener>(this, onRelease);
    param.GetValueChangedEventProvider().AddListenerRef(*listeners.value);
    param.GetBeginCaptureEventProvider().AddListenerRef(*listeners.capture);
    param.GetEndCaptureEventProvider().AddListenerRef(*listeners.release);
}

void CCaptureParamConnection::Unregister(ICaptureParam* param, CListeners& listeners)
{
    if (param != nullptr && listeners.value) {
        param->GetValueChangedEventProvider().RemoveListenerRef(*listeners.value);
        param->GetBeginCaptureEventProvider().RemoveListenerRef(*listeners.capture);
        param->GetEndCaptureEventProvider().RemoveListenerRef(*listeners.release);
    }
    listeners.value.reset();
    listeners.capture.reset();
    listeners.release.reset();
}

void CCaptureParamConnection::SetEnabled(bool enabled)
{
    const bool former = m_enabled;
    // With a parameter missing, only the flag and its event change; SetFirst or SetSecond
    // registers the listeners later by switching off and on.
    if (m_first != nullptr && m_second != nullptr) {
        if (enabled && !former) {
            // An ongoing capture is passed on before the second has listeners, so its begin event
            // does not come back to the first.
            if (m_first->IsCapturing())
                OnFirstCapture();
            Register(*m_first, m_firstListeners, &CCaptureParamConnection::OnFirstValueChanged,
                     &CCaptureParamConnection::OnFirstCapture, &CCaptureParamConnection::OnFirstRelease);
            if (!m_first->IsCapturing() && m_second->IsCapturing())
                OnSecondCapture();
            Register(*m_second, m_secondListeners, &CCaptureParamConnection::OnSecondValueChanged,
                     &CCaptureParamConnection::OnSecondCapture, &CCaptureParamConnection::OnSecondRelease);
            m_enabled = true;
            // Taken before the first pass: in difference mode the movement is then 0 and the
            // second keeps its value, apart from the range limit.
            m_lastFirst = m_first->GetValue();
            m_lastSecond = m_second->GetValue();
            OnFirstValueChanged();
        } else if (!enabled) {
            Unregister(m_second, m_secondListeners);
            Unregister(m_first, m_firstListeners);
            // A capture passed on must be ended here, since the release event no longer arrives.
            // The listeners are already gone, so ending it causes no echo.
            if (m_firstCapturePassed)
                OnFirstRelease();
            if (m_secondCapturePassed)
                OnSecondRelease();
        }
    }
    m_enabled = enabled;
    if (enabled != former)
        m_enableEvent.Notify();
}

void CCaptureParamConnection::Pause(bool pause)
{
    if (pause == m_paused)
        return;
    m_paused = pause;
    if (!pause && m_enabled) {
        // Switching off and on applies the first's value again and retakes the baselines, so in
        // difference mode movements made during the pause are dropped.
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CCaptureParamConnection::Disconnect()
{
    // The enabled state is carried across, so parameters set later are linked without another
    // SetEnabled call.
    const bool enabled = m_enabled;
    SetEnabled(false);
    m_first = nullptr;
    SetEnabled(enabled);
    SetEnabled(false);
    m_second = nullptr;
    SetEnabled(enabled);
}

void CCaptureParamConnection::SetFirst(ICaptureParam* first)
{
    const bool enabled = m_enabled;
    SetEnabled(false);
    m_first = first;
    SetEnabled(enabled);
}

void CCaptureParamConnection::SetSecond(ICaptureParam* second)
{
    const bool enabled = m_enabled;
    SetEnabled(false);
    m_second = second;
    SetEnabled(enabled);
}

void CCaptureParamConnection::SetResponseCurve(int kind)
{
    GetResponseFunctions(kind, m_forward, m_inverse);
    if (m_enabled)
        OnFirstValueChanged();
}

void CCaptureParamConnection::SetReverse(bool reverse)
{
    if (reverse == m_reverse)
        return;
    m_reverse = reverse;
    if (m_enabled)
        OnFirstValueChanged();
    m_reverseEvent.Notify();
}

void CCaptureParamConnection::SetNormalized(bool normalized)
{
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    if (m_enabled)
        OnFirstValueChanged();
}

void CCaptureParamConnection::SetDiffMode(bool diffMode)
{
    if (diffMode == m_diffMode)
        return;
    m_diffMode = diffMode;
    // Entering difference mode keeps both values as they stand; leaving it aligns the second with
    // the first again.
    if (m_enabled && !diffMode)
        OnFirstValueChanged();
}

void CCaptureParamConnection::OnFirstCapture()
{
    m_firstCapturePassed = true;
    if (m_second != nullptr)
        m_second->BeginCapture();
}

void CCaptureParamConnection::OnFirstRelease()
{
    m_firstCapturePassed = false;
    if (m_second != nullptr)
        m_second->EndCapture();
}

void CCaptureParamConnection::OnSecondCapture()
{
    m_secondCapturePassed = true;
    if (m_first != nullptr)
        m_first->BeginCapture();
}

void CCaptureParamConnection::OnSecondRelease()
{
    m_secondCapturePassed = false;
    if (m_first != nullptr)
        m_first->EndCapture();
}

void CCaptureParamConnection::OnFirstValueChanged()
{
    Synchronize(true, m_lastFirst);
}

void CCaptureParamConnection::OnSecondValueChanged()
{
    Synchronize(false, m_lastSecond);
}

double CCaptureParamConnection::MapValue(double x, bool fromFirst) const
{
    if (fromFirst)
        return MapParamValue(x, *m_forward, m_reverse, m_normalized, m_first->GetInfo(), m_second->GetInfo());
    // The inverse of the forward mapping: undo the reverse in the second's terms, then the curve.
    const IConstParamInfo& from = m_second->GetInfo();
    const IConstParamInfo& to = m_first->GetInfo();
    if (m_normalized) {
        // With linear mappers, an identity curve, reverse on, second 0..10 and first 0..100, the
        // value 7 gives position 0.7, then 0.3, then 30.
        double p = from.GetPositionMapper()->ValueToPosition(x);
        if (m_reverse)
            p = 1.0 - p;
        return to.GetPositionMapper()->PositionToValue(m_inverse->Evaluate(p));
    }
    // Mirrors within the range: 12 in 10..20 becomes (20 - 12) + 10 = 18.
    if (m_reverse)
        x = (from.GetMax() - x) + from.GetMin();
    return m_inverse->Evaluate(x);
}

void CCaptureParamConnection::Synchronize(bool fromFirst, double last)
{
    if (m_paused)
        return;
    const int depth = m_depth++;
    // Nested passes, the echoes of a write below, transfer nothing unless the constraint is on
    // outside difference mode.
    if (((m_constraint && !m_diffMode) || depth <= 0) && m_first != nullptr && m_second != nullptr) {
        ICaptureParam* a = fromFirst ? m_first : m_second;
        ICaptureParam* b = fromFirst ? m_second : m_first;
        const double x = a->GetValue();
        if (m_diffMode) {
            const IConstParamInfo& info = b->GetInfo();
            if (m_normalized) {
                const IParamPositionMapper& mapper = *info.GetPositionMapper();
                // With linear mapping, a first of 0..100 going from 20 to 30 and a second of 0..10
                // at 5 give 0.5 + 0.3 - 0.2 = 0.6, so the second becomes 6.
                const double t = mapper.ValueToPosition(b->GetValue()) + mapper.ValueToPosition(MapValue(x, fromFirst)) -
                                 mapper.ValueToPosition(MapValue(last, fromFirst));
                b->SetValue(mapper.PositionToValue(LimitToRange(t, 0.0, 1.0)));
            } else {
                // With an identity curve, the first going from 20 to 25 moves a second at 40 to
                // 45.
                const double v = MapValue(x, fromFirst) + b->GetValue() - MapValue(last, fromFirst);
                b->SetValue(LimitToRange(v, info.GetMin(), info.GetMax()));
            }
        } else {
            const double mapped = MapValue(x, fromFirst);
            b->SetValue(mapped);
            // The other side may have limited the value. With first 0..100, second 0..50 and an
            // identity curve, 80 is stored as 50 and the first is pulled back to 50, even if the
            // second already stood there and raised no event. The depth test stops a further
            // round, and the 0.0 is not read outside difference mode.
            if (b->GetValue() != mapped && m_constraint && m_depth <= 1)
                Synchronize(!fromFirst, 0.0);
        }
    }
    // Nested passes refresh these too, so values written by this object are not counted later as
    // movements.
    if (m_first != nullptr)
        m_lastFirst = m_first->GetValue();
    if (m_second != nullptr)
        m_lastSecond = m_second->GetValue();
    --m_depth;
}

} // namespace Vesk::DataModel::Objects
