/*
 * Unrolls the signed delta of one wheel event into single up or down notifications.
 */
#include "framework/appengine/ui/CWidgetMouseWheelEventsWrapper.h"

namespace Vesk::AppEngine {

CWidgetMouseWheelEventsWrapper::CWidgetMouseWheelEventsWrapper(GUI::IWidgetBase& widget)
    : m_wheelListener(this, &CWidgetMouseWheelEventsWrapper::OnWheel), m_widget(widget)
{
    m_widget.GetMouseWheelEvent().AddListenerRef(m_wheelListener);
}

CWidgetMouseWheelEventsWrapper::~CWidgetMouseWheelEventsWrapper()
{
    m_widget.GetMouseWheelEvent().RemoveListenerRef(m_wheelListener);
}

void CWidgetMouseWheelEventsWrapper::OnWheel(const GUI::IMouseWheelEvent& event)
{
    const int steps = event.GetDelta();
    // At most one of the two loops runs: a delta of 3 notifies up three times, -2 counts -2, -1
    // and notifies down twice, and 0 does nothing.
    for (int i = 0; i < steps; ++i)
        m_wheelUp.Notify();
    for (int i = steps; i < 0; ++i)
        m_wheelDown.Notify();
}

} // namespace Vesk::AppEngine
