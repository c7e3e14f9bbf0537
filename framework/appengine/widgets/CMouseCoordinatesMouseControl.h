#pragma once
// Keeps two parameters at the pointer's position while it moves over a drawer, with no click and
// no capture: x runs from 0 at the left column to 1 at the right one, y from 0 at the bottom row to
// 1 at the top one; points outside the drawer change nothing. Main thread.
#include "framework/datamodel/controls/IParamViewer.h"
#include "framework/graphics/I2DSize.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CMouseCoordinatesMouseControl : public GUI::CMouseTarget {
public:
    // The drawer (whose size is the tracking area) and the controls must outlive the control;
    // forward may be null.
    CMouseCoordinatesMouseControl(GUI::IMouseTarget* forward, Graphics::I2DSize& area, Controls::IParamControl& x,
                                  Controls::IParamControl& y);

    void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
    // Sets x and y from a point in widget coordinates.
    void Track(const Core::C2DPoint& point);
    [[nodiscard]] Core::C2DSize GetAreaSize() const { return m_area.GetSize(); }
    [[nodiscard]] Controls::IParamControl& GetX() { return m_x; }
    [[nodiscard]] Controls::IParamControl& GetY() { return m_y; }

private:
    Graphics::I2DSize& m_area;
    Controls::IParamControl& m_x;
    Controls::IParamControl& m_y;
};

} // namespace Vesk::DataModel::GUIWidgets
