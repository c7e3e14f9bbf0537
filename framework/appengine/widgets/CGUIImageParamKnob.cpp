#include "framework/appengine/widgets/CGUIImageParamKnob.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIImageParamKnob::CGUIImageParamKnob(ICaptureParam* parameter, System::ITimerProvider* timers)
    : CParamKnobWidgetBase(parameter), m_graphics(GetControl(), GetPushableState()),
      m_mouse(BaseMouseHandler(), *this, GetControl(), GetPushableState(), timers),
      m_keyboard(BaseKeyboardHandler(), *this, GetControl())
{
    SetImageCount(2);
    LinkFineEditDialogs();
    ConnectGraphics();
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
    DisconnectGraphics();
}

void CGUIImageParamKnob::SetImageCount(int count)
{
    m_graphics.SetFrameCount(count);
    GetControl().SetPositionsCount(m_graphics.GetFrameCount());
}

} // namespace Vesk::DataModel::GUIWidgets
