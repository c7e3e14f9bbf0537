#include "framework/appengine/widgets/CGUIInvisibleParamPad.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIInvisibleParamPad::CGUIInvisibleParamPad(System::ITimerProvider* timers)
    : m_mouse(BaseMouseHandler(), *this, GetXControl(), GetYControl(), GetZControl(), GetPushableState(), timers),
      m_keyboard(BaseKeyboardHandler(), *this, GetXControl(), GetYControl(), GetZControl())
{
    LinkControls();
    m_graphics.GetSizeChangedEvent().AddListenerRef(m_rangesCommand);
    UpdatePixelRanges();
    ConnectGraphics();
}

CGUIInvisibleParamPad::~CGUIInvisibleParamPad()
{
    DisconnectGraphics();
    m_graphics.GetSizeChangedEvent().RemoveListenerRef(m_rangesCommand);
}

void CGUIInvisibleParamPad::UpdatePixelRanges()
{
    const Core::C2DSize size = m_graphics.GetSize();
    SetXPixelRange(size.width);
    SetYPixelRange(size.height);
}

} // namespace Vesk::DataModel::GUIWidgets
