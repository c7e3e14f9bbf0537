#include "framework/appengine/widgets/CGUIImageParamLinearMeter.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(const IConstCaptureParam* parameter)
    : m_viewer(parameter), m_graphics(m_viewer, GetStateValue())
{
    ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
