#pragma once
// The widget of a curve graph: a light widget that is the viewer of one curve (connected later)
// and draws it with its CCurveGraphics. Main thread.
#include "framework/appengine/widgets/CCurveGraphics.h"
#include "framework/datamodel/controls/CCurveViewer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUICurveViewer : public GUI::CLightWidget, public Controls::CCurveViewer {
public:
    CGUICurveViewer();
    ~CGUICurveViewer() override;

    [[nodiscard]] CCurveGraphics& GetGraphics() override { return m_graphics; }

private:
    CCurveGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
