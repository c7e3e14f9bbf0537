/*
 * Connects the graphics once both viewers and the drawer are built, and disconnects them in the
 * destructor body, while those members still exist.
 */
#include "framework/appengine/widgets/CXYCurvesViewer.h"

namespace Vesk::DataModel::GUIWidgets {

CXYCurvesViewer::CXYCurvesViewer() : m_graphics(*this, m_yViewer)
{
    ConnectGraphics();
}

CXYCurvesViewer::~CXYCurvesViewer()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
