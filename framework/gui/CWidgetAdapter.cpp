/*
 * Lets framework code address a foreign native view as a widget: the constructor attaches the view
 * and reads its frame, and Detach, which the destructor also runs, lets it go. Without a view,
 * invalidation and focus calls do nothing.
 */
#include "framework/gui/CWidgetAdapter.h"
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI {

CWidgetAdapter::CWidgetAdapter(Native::CNativeView* view)
{
    SetView(view, false);
    ReadFrame();
}

CWidgetAdapter::~CWidgetAdapter()
{
    Detach();
}

void CWidgetAdapter::Detach()
{
    SetView(nullptr, false);
}

void CWidgetAdapter::InvalidateRect(const Core::C2DRectangle& rect)
{
    Native::CNativeView* view = GetView();
    if (!view)
        return;
    // Native y runs upwards in a non-flipped view: at height 100, a rectangle at y 10 with height
    // 20 starts at 70.
    const double y = view->IsFlipped() ? rect.y : view->GetFrame().height - rect.y - rect.height;
    view->SetNeedsDisplayInRect(
        {static_cast<double>(rect.x), y, static_cast<double>(rect.width), static_cast<double>(rect.height)});
}

bool CWidgetAdapter::IsFocusable() const
{
    return GetView() && GetView()->CanBecomeKeyView();
}

void CWidgetAdapter::SetFocusable(bool focusable)
{
    if (GetView())
        GetView()->SetCanBecomeKeyView(focusable);
}

Graphics::I2DDrawer& CWidgetAdapter::GetRecursiveDrawer()
{
    return m_noDrawer;
}

} // namespace Vesk::GUI
