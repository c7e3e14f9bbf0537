#pragma once
// The widget of a vertical ruler over the value axis of a curve: a curve viewer whose Y
// configuration the ruler labels; the curve is never evaluated. Main thread.
#include "framework/appengine/widgets/CGUIRulerGraphics.h"
#include "framework/datamodel/controls/CCurveViewer.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIYCurveRuler : public GUI::CLightWidget, public Controls::CCurveViewer {
public:
    CGUIYCurveRuler();
    ~CGUIYCurveRuler() override;

    [[nodiscard]] CGUIRulerGraphics& GetGraphics() override { return m_graphics; }

private:
    CGUIRulerGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
