/*
 * Builds both controls over the base's x, y and z, then links them and connects the graphics,
 * which the destructor disconnects while the members still exist.
 */
#include "framework/appengine/widgets/CParamScratchPad.h"

namespace Vesk::DataModel::GUIWidgets {

CParamScratchPad::CParamScratchPad(System::ITimerProvider* timers)
    : m_mouse(BaseMouseHandler(), *this, GetXControl(), GetYControl(), GetZControl(), GetPushableState(), timers),
      m_keyboard(BaseKeyboardHandler(), *this, GetXControl(), GetYControl(), GetZControl())
{
    LinkControls();
    ConnectGraphics();
}

CParamScratchPad::~CParamScratchPad()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
