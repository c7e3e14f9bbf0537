/*
 * Starts the shared widget cell with a native widget's current size and measures the decoration
 * that its automatic dimensions add.
 */
#include "framework/gui/layout/CWidgetLayoutCell.h"

namespace Vesk::GUI {

CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type)
    : CWidgetLayoutCellBase(widget, widget->GetSize(), hMargin, vMargin, spacing, type), m_widget(widget)
{
}

Core::C2DSize CWidgetLayoutCell::GetDecoration() const
{
    const Core::C2DSize size = m_widget->GetSize();
    const Core::C2DRectangle client = m_widget->GetClientRect();
    // A widget 200 wide whose client area starts at 4 and is 190 wide gives 6.
    return {size.width - (client.x + client.width), size.height - (client.y + client.height)};
}

} // namespace Vesk::GUI
