#pragma once
// An invisible widget that keeps two parameters, x and y, at the position of the pointer while it
// moves over it (to show the coordinates under the pointer on a graph, for example). It takes no
// keys. Main thread.
#include "framework/appengine/widgets/CMouseCoordinatesMouseControl.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIParamMouseCoordinates : public GUI::CLightWidget {
public:
    CGUIParamMouseCoordinates();
    ~CGUIParamMouseCoordinates() override;
    CGUIParamMouseCoordinates(const CGUIParamMouseCoordinates&) = delete;
    CGUIParamMouseCoordinates& operator=(const CGUIParamMouseCoordinates&) = delete;

    [[nodiscard]] Graphics::C2DEmptyGraphics& GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }
    [[nodiscard]] Controls::CParamControl& GetXControl() { return m_x; }
    [[nodiscard]] Controls::CParamControl& GetYControl() { return m_y; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Graphics::C2DEmptyGraphics m_graphics{true, true};
    CMouseCoordinatesMouseControl m_mouse;
};

} // namespace Vesk::DataModel::GUIWidgets
