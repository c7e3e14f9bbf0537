/*
 * Binds ruler graphics to the X viewer configuration and keeps them connected from construction to
 * destruction.
 */
#include "framework/appengine/widgets/CGUIXCurveRuler.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIXCurveRuler::CGUIXCurveRuler() : m_graphics(GetXViewerConfig())
{
    ConnectGraphics();
}

CGUIXCurveRuler::~CGUIXCurveRuler()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
