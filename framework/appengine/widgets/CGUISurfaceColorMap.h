#pragma once
// The widget of a surface colour map: the viewer of one surface (connected later), drawn by its
// CGUISurfaceColorMapDrawer. Main thread.
#include "framework/appengine/widgets/CGUISurfaceColorMapDrawer.h"
#include "framework/datamodel/controls/CCurveViewer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUISurfaceColorMap : public GUI::CLightWidget, public Controls::CSurfaceViewer {
public:
    CGUISurfaceColorMap();
    ~CGUISurfaceColorMap() override;

    [[nodiscard]] CGUISurfaceColorMapDrawer& GetGraphics() override { return m_graphics; }

private:
    CGUISurfaceColorMapDrawer m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
