#include "framework/appengine/widgets/CGUIInvisibleParamKnob.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIInvisibleParamKnob::CGUIInvisibleParamKnob(ICaptureParam* parameter, System::ITimerProvider* timers)
    : CParamKnobWidgetBase(parameter), m_mouse(BaseMouseHandler(), *this, GetControl(), GetPushableState(), timers),
      m_keyboard(BaseKeyboardHandler(), *this, GetControl())
{
    LinkFineEditDialogs();
    ConnectGraphics();
}

CGUIInvisibleParamKnob::~CGUIInvisibleParamKnob()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
