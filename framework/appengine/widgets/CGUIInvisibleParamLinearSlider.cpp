#include "framework/appengine/widgets/CGUIInvisibleParamLinearSlider.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIInvisibleParamLinearSlider::CGUIInvisibleParamLinearSlider(ICaptureParam* parameter, System::ITimerProvider* timers)
    : CParamKnobWidgetBase(parameter), m_mouse(BaseMouseHandler(), *this, GetControl(), GetPushableState(), timers, nullptr),
      m_keyboard(BaseKeyboardHandler(), *this, GetControl())
{
    LinkFineEditDialogs();
    ConnectGraphics();
    GetSizeChangedEvent().AddListenerRef(m_sizeCommand);
}

CGUIInvisibleParamLinearSlider::~CGUIInvisibleParamLinearSlider()
{
    GetSizeChangedEvent().RemoveListenerRef(m_sizeCommand);
    DisconnectGraphics();
}

void CGUIInvisibleParamLinearSlider::SetHorizontalTrack(bool horizontal)
{
    SetHorizontal(horizontal);
    UpdatePixelRange();
}

void CGUIInvisibleParamLinearSlider::UpdatePixelRange()
{
    const Core::C2DSize size = GetSize();
    SetPixelRange(GetKnobMouseControl().IsHorizontal() ? size.width : size.height);
}

} // namespace Vesk::DataModel::GUIWidgets
