/*
 * Turns the widget's double-click event, which carries a mouse event, into a plain notification
 * without arguments.
 */
#include "framework/appengine/ui/CWidgetMouseDoubleClickEventWrapper.h"

namespace Vesk::AppEngine {

CWidgetMouseDoubleClickEventWrapper::CWidgetMouseDoubleClickEventWrapper(GUI::IWidgetBase& widget)
    : m_listener(this, &CWidgetMouseDoubleClickEventWrapper::OnDoubleClick), m_widget(widget)
{
    m_widget.GetMouseDoubleClickEvent().AddListenerRef(m_listener);
}

CWidgetMouseDoubleClickEventWrapper::~CWidgetMouseDoubleClickEventWrapper()
{
    // The listener is a member of this object, so it must leave the event before it is destroyed.
    m_widget.GetMouseDoubleClickEvent().RemoveListenerRef(m_listener);
}

void CWidgetMouseDoubleClickEventWrapper::OnDoubleClick(const GUI::IMouseEvent& /*event*/)
{
    m_event.Notify();
}

} // namespace Vesk::AppEngine
