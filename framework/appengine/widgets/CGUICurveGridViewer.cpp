/*
 * Builds the grid on the viewer's own two axis configurations and keeps it connected until
 * destruction.
 */
#include "framework/appengine/widgets/CGUICurveGridViewer.h"

namespace Vesk::DataModel::GUIWidgets {

CGUICurveGridViewer::CGUICurveGridViewer() : m_graphics(GetXViewerConfig(), GetYViewerConfig())
{
    ConnectGraphics();
}

CGUICurveGridViewer::~CGUICurveGridViewer()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
