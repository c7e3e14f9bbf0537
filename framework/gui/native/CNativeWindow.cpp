#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI::Native {

CNativeWindow::CNativeWindow(CNativeView* contentView) : m_contentView(contentView)
{
    if (m_contentView)
        m_contentView->SetWindowOfContent(this);
}

CNativeWindow::~CNativeWindow()
{
    if (m_contentView)
        m_contentView->SetWindowOfContent(nullptr);
}

bool CNativeWindow::MakeFirstResponder(CNativeView* view)
{
    if (view && view->GetWindow() != this)
        return false;
    m_firstResponder = view;
    return true;
}

void CNativeWindow::ForgetView(CNativeView* view)
{
    ForgetFocus(view);
    if (view == m_contentView)
        m_contentView = nullptr;
}

void CNativeWindow::ForgetFocus(CNativeView* view)
{
    for (CNativeView* at = m_firstResponder; at; at = at->GetSuperview()) {
        if (at == view) {
            m_firstResponder = nullptr;
            break;
        }
    }
}

void CNativeWindow::MakeKeyWindow()
{
    m_key = true;
}

void CNativeWindow::GetScreenOrigin(double& x, double& y) const
{
    x = m_screenX;
    y = m_screenY;
}

void CNativeWindow::SetScreenOrigin(double x, double y)
{
    m_screenX = x;
    m_screenY = y;
}

} // namespace Vesk::GUI::Native
