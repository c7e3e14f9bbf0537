#pragma once
// The widget of a grid over the two axes of a curve: a curve viewer whose configurations the grid
// draws; the curve itself is never evaluated. Main thread.
#include "framework/appengine/widgets/CGridGraphics.h"
#include "framework/datamodel/controls/CCurveViewer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUICurveGridViewer : public GUI::CLightWidget, public Controls::CCurveViewer {
public:
    CGUICurveGridViewer();
    ~CGUICurveGridViewer() override;

    [[nodiscard]] CGridGraphics& GetGraphics() override { return m_graphics; }

private:
    CGridGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
