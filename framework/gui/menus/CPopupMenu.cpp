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

int CPopupMenu::PopupInView(Native::CNativeView*, const Core::C2DPoint&)
{
    m_chosen = -1;
    // The popup has no window of its own yet: the choice arrives through the native menu while the
    // loop runs, and the view and the point are not used.
    (void)GetNativeMenu().Popup(m_loop ? *m_loop : Native::CNativeLoop::Main());
    return m_chosen;
}

} // namespace Vesk::GUI
