/*
 * Passes each pointer move to the base class, then turns its position into two parameter values.
 */
#include "framework/appengine/widgets/CMouseCoordinatesMouseControl.h"

namespace Vesk::DataModel::GUIWidgets {

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* forward, Graphics::I2DSize& area,
                                                             Controls::IParamControl& x, Controls::IParamControl& y)
    : CMouseTarget(forward), m_area(area), m_x(x), m_y(y)
{
}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnMouseMove(event);
    Track(event.GetPosition());
}

void CMouseCoordinatesMouseControl::Track(const Core::C2DPoint& point)
{
    const Core::C2DSize size = m_area.GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return;
    // A single column would divide by 0, so x is left alone then. At width 101, column 25 gives
    // 0.25.
    if (size.width >= 2)
        m_x.SetPosition(static_cast<double>(point.x) / (size.width - 1));
    // Rows count downwards, hence the flip: at height 51, row 10 gives 40 / 50 = 0.8.
    if (size.height >= 2)
        m_y.SetPosition(static_cast<double>(size.height - 1 - point.y) / (size.height - 1));
}

} // namespace Vesk::DataModel::GUIWidgets
