#include "framework/gui/CWidgetView.h"
#include "framework/gui/CWidgetBase.h"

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
