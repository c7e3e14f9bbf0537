#pragma once
// The widget of an XY curves graph: the viewer of the x curve, with a second viewer for the y
// curve, each connected by its own identifier. Main thread.
#include "framework/appengine/widgets/CXYCurvesGraphics.h"
#include "framework/datamodel/controls/CCurveViewer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CXYCurvesViewer : public GUI::CLightWidget, public Controls::CCurveViewer {
public:
    CXYCurvesViewer();
    ~CXYCurvesViewer() override;

    [[nodiscard]] CXYCurvesGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CCurveViewer& GetXCurveViewer() { return *this; }
    [[nodiscard]] Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }

private:
    Controls::CCurveViewer m_yViewer;
    CXYCurvesGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
