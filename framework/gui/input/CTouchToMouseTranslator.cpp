/*
 * Replays one finger as a left-button mouse sequence on the owner: enter and press, then move and
 * drag, then release, click and leave. The tracked id and flag, set at touch begin, decide which
 * later events pass.
 */
#include "framework/gui/input/CTouchToMouseTranslator.h"
#include "framework/gui/events/IMouseTarget.h"
#include "framework/gui/input/CMultiTouchToMouseEvent.h"

namespace Vesk::GUI {

using Private::CMultiTouchToMouseEvent;

bool CTouchToMouseTranslator::IsTracked(const IMultiTouchEvent& event) const
{
    // The flag is needed because the id starts at 0, which alone would match a touch numbered 0.
    return m_tracking && event.GetTouchId() == m_trackedTouch;
}

void CTouchToMouseTranslator::OnTouchBegin(const IMultiTouchEvent& event)
{
    // A repeated begin of the tracked finger passes and sends enter and press again.
    if (m_tracking && event.GetTouchId() != m_trackedTouch)
        return;
    m_tracking = true;
    m_trackedTouch = event.GetTouchId();
    m_owner->OnMouseEnter(CMultiTouchToMouseEvent(event, false, false));
    m_owner->OnLeftButtonDown(CMultiTouchToMouseEvent(event, true, false));
}

bool CTouchToMouseTranslator::OnTouchMove(const IMultiTouchEvent& event)
{
    // Other fingers' moves answer true without reaching the owner.
    if (!IsTracked(event))
        return true;
    CMultiTouchToMouseEvent const mouse(event, true, false);
    m_owner->OnMouseMove(mouse);
    return m_owner->OnMouseDrag(mouse);
}

void CTouchToMouseTranslator::OnTouchEnd(const IMultiTouchEvent& event)
{
    if (!IsTracked(event))
        return;
    CMultiTouchToMouseEvent const mouse(event, false, false);
    m_owner->OnLeftButtonUp(mouse);
    m_owner->OnLeftClick(mouse);
    m_owner->OnMouseLeave(mouse);
    // Cleared after the owner's calls, so another finger beginning during them is still ignored.
    m_tracking = false;
}

void CTouchToMouseTranslator::OnTouchCancel(const IMultiTouchEvent& event)
{
    if (IsTracked(event))
        m_owner->OnMouseLeave(event);
    m_tracking = false;
}

} // namespace Vesk::GUI
