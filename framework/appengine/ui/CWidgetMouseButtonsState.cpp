/*
 * Stays subscribed to the widget's button and enter-leave events for its whole lifetime and
 * funnels both into SetMask, which stores a new mask before it notifies.
 */
#include "framework/appengine/ui/CWidgetMouseButtonsState.h"

namespace Vesk::AppEngine {

CWidgetMouseButtonsState::CWidgetMouseButtonsState(GUI::IWidgetBase& widget)
    : m_buttonListener(this, &CWidgetMouseButtonsState::OnMouseButton),
      m_hoverListener(this, &CWidgetMouseButtonsState::OnHoverChanged), m_widget(widget)
{
    m_widget.GetMouseButtonEvent().AddListenerRef(m_buttonListener);
    m_widget.GetMouseEnterLeaveEvent().AddListenerRef(m_hoverListener);
}

CWidgetMouseButtonsState::~CWidgetMouseButtonsState()
{
    m_widget.GetMouseButtonEvent().RemoveListenerRef(m_buttonListener);
    m_widget.GetMouseEnterLeaveEvent().RemoveListenerRef(m_hoverListener);
}

void CWidgetMouseButtonsState::OnMouseButton(const GUI::IMouseEvent& event)
{
    // Left and third button held together give 1 + 4 = 5.
    SetMask((event.IsButtonDown(0) ? 1 : 0) + (event.IsButtonDown(1) ? 2 : 0) + (event.IsButtonDown(2) ? 4 : 0));
}

void CWidgetMouseButtonsState::OnHoverChanged()
{
    // A press dragged off the widget keeps its mask while the capture lasts.
    if (!m_widget.IsMouseOver() && !m_widget.HasMouseCapture())
        SetMask(0);
}

void CWidgetMouseButtonsState::SetMask(std::int32_t mask)
{
    // Listeners hear only real changes, not each event.
    if (mask == m_mask)
        return;
    m_mask = mask;
    m_changed.Notify();
}

} // namespace Vesk::AppEngine
