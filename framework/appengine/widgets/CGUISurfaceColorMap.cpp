/*
 * Hands the widget itself to the drawer as its surface viewer and attaches that drawer for the
 * widget's lifetime.
 */
#include "framework/appengine/widgets/CGUISurfaceColorMap.h"

namespace Vesk::DataModel::GUIWidgets {

CGUISurfaceColorMap::CGUISurfaceColorMap() : m_graphics(*this)
{
    ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
