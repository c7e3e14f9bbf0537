#include "framework/appengine/widgets/CGUIParamMouseCoordinates.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIParamMouseCoordinates::CGUIParamMouseCoordinates() : m_mouse(&CLightWidget::GetMouseHandler(), m_graphics, m_x, m_y)
{
    ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
