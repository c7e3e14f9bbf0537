#include "framework/gui/layout/CLightWidgetLayoutCell.h"

#include "framework/gui/layout/LayoutRounding.h"

namespace Vesk::GUI {

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget* lightWidget, int hMargin, int vMargin, int spacing,
                                               Layout::ELayoutType type)
    : CWidgetLayoutCellBase(lightWidget, lightWidget->GetGraphics().GetSize(), hMargin, vMargin, spacing, type),
      m_lightWidget(lightWidget)
{
}

// A light widget's size is its graphics' size: the cell's size goes back to it, so that a light
// widget that changed its own size still fills the cell.
void CLightWidgetLayoutCell::OnExplicitSizeFollowed()
{
    const Core::C2DSize size{m_size.width < 0 ? 0 : m_size.width, m_size.height < 0 ? 0 : m_size.height};
    const Core::C2DSize scaled = Layout::ScaleSize(size, GetEffectiveScaling());
    if (scaled.Differs(m_lightWidget->GetSize()))
        SetWidgetSize(scaled);
}

} // namespace Vesk::GUI
