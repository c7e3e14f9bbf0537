/*
 * Remembers the parent the menu was opened in and, when the menu is popped up, turns it into a
 * native widget to show it over. The three Create methods open nothing: each records its parent
 * and clears the other two pointers, so the latest call decides the anchor.
 */
#include "framework/appengine/ui/CPopupMenuWidget.h"

#include "framework/gui/IWidget.h"
#include "framework/gui/IWidgetBase.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/windows/IWindow.h"

namespace Vesk::AppEngine {

bool CPopupMenuWidget::CreateInLightWidget(GUI::IWidgetBase* parent)
{
    m_parentLightWidget = parent;
    m_parentWidget = nullptr;
    m_parentWindow = nullptr;
    return true;
}

bool CPopupMenuWidget::CreateInWidget(GUI::IWidget* parent)
{
    m_parentLightWidget = nullptr;
    m_parentWidget = parent;
    m_parentWindow = nullptr;
    return true;
}

bool CPopupMenuWidget::CreateInWindow(GUI::IWindow* window)
{
    m_parentLightWidget = nullptr;
    m_parentWidget = nullptr;
    m_parentWindow = window;
    return true;
}

GUI::IWidget* CPopupMenuWidget::GetAnchorWidget() const
{
    if (m_parentWidget != nullptr)
        return m_parentWidget;
    if (m_parentLightWidget != nullptr)
        return m_parentLightWidget->GetHostWidget();
    if (m_parentWindow != nullptr)
        return m_parentWindow->GetContent();
    return nullptr;
}

void CPopupMenuWidget::Popup()
{
    m_capture.BeginCapture();
    // The anchor may be null, with no parent recorded or a parent that gives no widget; the
    // capture is still ended below.
    if (GUI::IWidget* over = GetAnchorWidget())
        (void)m_menu.PopupOverWidget(*over, GUI::GetMousePosition());
    m_capture.EndCapture();
}

} // namespace Vesk::AppEngine
