#include "framework/appengine/widgets/CGUIParamTextControl.h"
#include "framework/appengine/widgets/SystemColors.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIParamTextControl::CGUIParamTextControl(ICaptureParam* parameter, System::ITimerProvider* timers, bool transparent,
                                           bool autoSize)
    : CParamKnobWidgetBase(parameter), m_viewer(parameter), m_graphics(m_viewer, GetPushableState(), autoSize),
      m_mouse(BaseMouseHandler(), *this, GetControl(), GetPushableState(), timers),
      m_keyboard(BaseKeyboardHandler(), *this, GetControl())
{
    Graphics::CTextDrawer& drawer = m_graphics.GetTextDrawer();
    drawer.SetTransparent(transparent);
    drawer.SetBackgroundColor(SystemColor(kSystemControlBackgroundColor));
    for (int state = 0; state < PushableWidget::kStatesCount; ++state)
        m_graphics.SetStateColor(state, SystemColor(kSystemTextColor));
    LinkFineEditDialogs();
    ConnectGraphics();
}

CGUIParamTextControl::~CGUIParamTextControl()
{
    DisconnectGraphics();
    m_viewer.Disconnect();
}

void CGUIParamTextControl::Connect(ICaptureParam* parameter)
{
    GetControl().Connect(parameter);
    m_viewer.Connect(parameter);
}

void CGUIParamTextControl::Enable(bool enable)
{
    CParamKnobWidgetBase::Enable(enable);
    if (m_dimWhenDisabled)
        SetOpacity(IsEnabled() ? 1.0F : 0.5F);
}

} // namespace Vesk::DataModel::GUIWidgets
