/*
 * Connects the colour scale's drawer for the widget's lifetime, disconnecting it before the
 * members go.
 */
#include "framework/appengine/widgets/CGUIColorScaleViewer.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIColorScaleViewer::CGUIColorScaleViewer() : m_graphics(m_config)
{
    ConnectGraphics();
}

CGUIColorScaleViewer::~CGUIColorScaleViewer()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
