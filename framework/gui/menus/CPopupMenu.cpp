#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/CNativeLoop.h"

namespace Vesk::GUI {

void CPopupMenu::OnItemChosen(int index)
{
    ExecuteItem(index);
    m_chosen = index;
}

int CPopupMenu::PopupOverWidget(IWidget& widget, const Core::C2DPoint& screenPoint)
{
    return PopupInView(static_cast<Native::CNativeView*>(widget.GetNativeHandle()), screenPoint);
}

int CPopupMenu::PopupInView(Native::CNativeView* view, const Core::C2DPoint& screenPoint)
{
    m_chosen = -1;
    // The point is a screen point already; the view only says which window the menu belongs to,
    // and a popup floats above every window anyway.
    (void)view;
    (void)GetNativeMenu().Popup(m_loop ? *m_loop : Native::CNativeLoop::Main(), screenPoint.x, screenPoint.y);
    return m_chosen;
}

} // namespace Vesk::GUI
