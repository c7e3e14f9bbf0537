#include "framework/gui/CWidgetView.h"

#include "framework/gui/CWidget.h"
#include "framework/gui/IButton.h"
#include "framework/gui/native/COSXNativeEvent.h"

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

// The widget answers; where it does not take the mouse, the point falls through to the view below.
Native::CNativeView* CWidgetView::HitTest(double x, double y)
{
    if (!m_widget)
        return nullptr;
    Private::COSXNativeHitTestEvent call(this, "hitTest:", x, y);
    m_widget->OnHitTest(call);
    return static_cast<Native::CNativeView*>(call.GetResult());
}

bool CWidgetView::HandleEvent(Native::NativeEvent& event)
{
    auto* widget = dynamic_cast<CWidget*>(m_widget);
    if (!widget)
        return PassOn(event);
    event.view = this;
    return widget->DispatchNativeEvent(event);
}

bool CWidgetView::PerformClick()
{
    auto* button = dynamic_cast<IButton*>(m_widget);
    if (!button)
        return false;
    button->Click();
    return true;
}

void CWidgetView::HandleTrackingEvent(Native::NativeEvent& event)
{
    if (auto* widget = dynamic_cast<CWidget*>(m_widget))
        widget->OnTrackingEvent(event);
}

} // namespace Vesk::GUI

namespace Vesk::GUI {

uint64_t CWidgetView::DraggingEntered(const Native::NativeDraggingInfo& info)
{
    return m_widget ? m_widget->GetDragDropBridge().DraggingEntered(info) : Native::DragOperation::kNone;
}

uint64_t CWidgetView::DraggingUpdated(const Native::NativeDraggingInfo& info)
{
    return m_widget ? m_widget->GetDragDropBridge().DraggingUpdated(info) : Native::DragOperation::kNone;
}

void CWidgetView::DraggingExited()
{
    if (m_widget)
        m_widget->GetDragDropBridge().DraggingExited();
}

bool CWidgetView::PrepareForDragOperation(const Native::NativeDraggingInfo& info)
{
    return m_widget && m_widget->GetDragDropBridge().PrepareForDragOperation(info);
}

bool CWidgetView::PerformDragOperation(const Native::NativeDraggingInfo& info)
{
    return m_widget && m_widget->GetDragDropBridge().PerformDragOperation(info);
}

} // namespace Vesk::GUI
