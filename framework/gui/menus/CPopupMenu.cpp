#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI {

void CPopupMenu::OnItemChosen(int index)
{
    // The item's command may delete this menu's owner: nothing here runs after it.
    ExecuteItem(index);
}

int CPopupMenu::PopupOverWidget(IWidget& widget, const Core::C2DPoint& screenPoint)
{
    return PopupInView(static_cast<Native::CNativeView*>(widget.GetNativeHandle()), screenPoint);
}

int CPopupMenu::PopupBelow(IWidget& widget, const Core::C2DPoint& controlTopLeft, const Core::C2DSize& controlSize)
{
    const Native::NativeRect anchor{static_cast<double>(controlTopLeft.x), static_cast<double>(controlTopLeft.y),
                                    static_cast<double>(controlSize.width), static_cast<double>(controlSize.height)};
    return GetNativeMenu().Popup(m_loop ? *m_loop : Native::CNativeLoop::Main(), anchor.x, anchor.y + anchor.height,
                                 static_cast<Native::CNativeView*>(widget.GetNativeHandle()), -1, &anchor);
}

int CPopupMenu::PopupInView(Native::CNativeView* view, const Core::C2DPoint& screenPoint)
{
    // The point is a screen point already; the view says which window the menu belongs to (the
    // popup ends when that window closes).
    return GetNativeMenu().Popup(m_loop ? *m_loop : Native::CNativeLoop::Main(), screenPoint.x, screenPoint.y, view);
}

} // namespace Vesk::GUI
