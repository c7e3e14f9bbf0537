#include "framework/appengine/widgets/CGUICurveViewer.h"

namespace Vesk::DataModel::GUIWidgets {

CGUICurveViewer::CGUICurveViewer() : m_graphics(*this)
{
    ConnectGraphics();
}

CGUICurveViewer::~CGUICurveViewer()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
