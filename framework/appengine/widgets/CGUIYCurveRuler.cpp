/*
 * Binds vertical ruler graphics to the Y viewer configuration, setting the direction before the
 * graphics are connected.
 */
#include "framework/appengine/widgets/CGUIYCurveRuler.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIYCurveRuler::CGUIYCurveRuler() : m_graphics(GetYViewerConfig())
{
    m_graphics.SetVertical(true);
    ConnectGraphics();
}

CGUIYCurveRuler::~CGUIYCurveRuler()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
