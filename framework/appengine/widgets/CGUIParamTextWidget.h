#pragma once
// Parameter text widgets that only display: the parameter's value as text through a parameter
// text viewer (its template and number format) and a text drawer. The opacity variant dims
// itself to half while disabled. Neither takes the mouse. Main thread.
#include "framework/datamodel/controls/CBaseParamTextViewer.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIParamTextWidget : public GUI::CLightWidget {
public:
    // The parameter may be null (connect the viewer later).
    CGUIParamTextWidget(const IConstCaptureParam* parameter, bool transparent, bool autoSize);
    ~CGUIParamTextWidget() override;

    [[nodiscard]] Graphics::CTextDrawer& GetGraphics() override { return m_drawer; }
    [[nodiscard]] Controls::CParamTextViewer& GetViewer() { return m_viewer; }

private:
    // Before the drawer, which reads it.
    Controls::CParamTextViewer m_viewer;
    Graphics::CTextDrawer m_drawer;
};

class CGUIOpacityParamTextWidget : public CGUIParamTextWidget {
public:
    using CGUIParamTextWidget::CGUIParamTextWidget;
    // Opacity 1 while enabled, 0.5 while disabled.
    void Enable(bool enable) override;
};

} // namespace Vesk::DataModel::GUIWidgets
