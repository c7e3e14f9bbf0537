#pragma once
// The layout cell of a light widget: it always positions, shows and hides its light widget, and
// gives the light widget back the cell's size when the light widget's own size moved the cell's
// explicit size. The explicit size starts as the size of the light widget's graphics. Main thread.
#include "framework/gui/layout/CWidgetLayoutCellBase.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::GUI {

class CLightWidgetLayoutCell : public CWidgetLayoutCellBase {
public:
    CLightWidgetLayoutCell(ILightWidget* lightWidget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);
    ~CLightWidgetLayoutCell() override = default;

    [[nodiscard]] ILightWidget* GetLightWidget() const { return m_lightWidget; }

protected:
    void OnExplicitSizeFollowed() override;

private:
    ILightWidget* m_lightWidget;
};

} // namespace Vesk::GUI
