#include "framework/appengine/widgets/CGUIImageParamJoystick.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIImageParamJoystick::CGUIImageParamJoystick(System::ITimerProvider* timers)
    : m_graphics(GetPushableState(), GetXControl(), GetYControl()),
      m_mouse(BaseMouseHandler(), *this, GetXControl(), GetYControl(), GetZControl(), GetPushableState(), timers),
      m_keyboard(BaseKeyboardHandler(), *this, GetXControl(), GetYControl(), GetZControl())
{
    LinkControls();
    m_graphics.GetSizeChangedEvent().AddListenerRef(m_rangesCommand);
    m_graphics.GetMarginChangedEvent().AddListenerRef(m_rangesCommand);
    UpdatePixelRanges();
    ConnectGraphics();
}

CGUIImageParamJoystick::~CGUIImageParamJoystick()
{
    DisconnectGraphics();
    m_graphics.GetMarginChangedEvent().RemoveListenerRef(m_rangesCommand);
    m_graphics.GetSizeChangedEvent().RemoveListenerRef(m_rangesCommand);
}

void CGUIImageParamJoystick::UpdatePixelRanges()
{
    const Core::C2DSize size = m_graphics.GetSize();
    SetXPixelRange(size.width - 2.0 * m_graphics.GetHorizontalMargin());
    SetYPixelRange(size.height - 2.0 * m_graphics.GetVerticalMargin());
}

} // namespace Vesk::DataModel::GUIWidgets
