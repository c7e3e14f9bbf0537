#include "framework/gui/CWidgetView.h"
#include "framework/gui/CWidget.h"
#include <cmath>

namespace Vesk::GUI {

void CWidgetView::DrawRect(const Native::ViewDrawContext& context)
{
    if (m_widget)
        m_widget->OnDraw(context);
}

void CWidgetView::FrameDidChange()
{
    if (m_widget)
        m_widget->UpdateFromFrame();
}

bool CWidgetView::AcceptsFirstResponder()
{
    return m_widget && m_widget->OnAcceptsFirstResponder();
}

bool CWidgetView::BecomeFirstResponder()
{
    return !m_widget || m_widget->BecomeFirstResponder();
}

bool CWidgetView::ResignFirstResponder()
{
    return !m_widget || m_widget->ResignFirstResponder();
}

} // namespace Vesk::GUI

namespace Vesk::GUI {

// Where the widget does not take the mouse, the point falls through to the view below.
Native::CNativeView* CWidgetView::HitTest(double x, double y)
{
    Native::CNativeView* hit = CNativeView::HitTest(x, y);
    if (hit != this || !m_widget)
        return hit;
    FromSuperview(x, y);
    if (!IsFlipped())
        y = GetFrame().height - 1.0 - y;
    const Core::C2DPoint point(static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y)));
    return m_widget->AcceptsMouseAt(point) ? hit : nullptr;
}

bool CWidgetView::HandleEvent(Native::NativeEvent& event)
{
    auto* widget = dynamic_cast<CWidget*>(m_widget);
    if (!widget)
        return PassOn(event);
    event.view = this;
    return widget->DispatchNativeEvent(event);
}

void CWidgetView::HandleTrackingEvent(Native::NativeEvent& event)
{
    if (auto* widget = dynamic_cast<CWidget*>(m_widget))
        widget->OnTrackingEvent(event);
}

} // namespace Vesk::GUI
