#include "framework/appengine/widgets/CGUIImageParamMeter.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIImageParamMeter::CGUIImageParamMeter(const IConstCaptureParam* parameter)
    : m_viewer(parameter), m_state(*this), m_graphics(m_viewer, m_state)
{
    SetImageCount(2);
    ConnectGraphics();
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
    DisconnectGraphics();
}

void CGUIImageParamMeter::SetImageCount(int count)
{
    m_graphics.SetFrameCount(count);
    m_viewer.SetPositionsCount(m_graphics.GetFrameCount());
}

} // namespace Vesk::DataModel::GUIWidgets
