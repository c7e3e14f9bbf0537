#include "framework/appengine/widgets/CGUIGrid.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIGrid::CGUIGrid() : m_graphics(m_xConfig, m_yConfig)
{
    ConnectGraphics();
}

CGUIGrid::~CGUIGrid()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
