/*
 * Attaches the ruler's drawer to the widget on construction and detaches it on destruction.
 */
#include "framework/appengine/widgets/CGUIRuler.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIRuler::CGUIRuler() : m_graphics(m_config)
{
    ConnectGraphics();
}

CGUIRuler::~CGUIRuler()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
