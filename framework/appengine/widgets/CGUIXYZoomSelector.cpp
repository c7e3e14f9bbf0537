/*
 * Hands the graphics and six parameter controls to the mouse control, which is declared last
 * because it refers to them.
 */
#include "framework/appengine/widgets/CGUIXYZoomSelector.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIXYZoomSelector::CGUIXYZoomSelector()
    : m_mouse(&CLightWidget::GetMouseHandler(), m_graphics, m_x, m_y, {m_xZoom, m_yZoom, m_xOffset, m_yOffset})
{
    ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
