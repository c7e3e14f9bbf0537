#pragma once
// An invisible pad over its whole size: dragging moves x and y relative to the press over fixed
// pixel ranges (40 pixels each unless set), the wheel and "+" / "-" move z. Main thread.
#include "framework/appengine/widgets/CParamPadWidgetBase.h"
#include "framework/graphics/C2DEmptyGraphics.h"

namespace Vesk::DataModel::GUIWidgets {

class CParamScratchPad : public CParamPadWidgetBase {
public:
    // The timer provider (may be null) ends wheel gestures.
    explicit CParamScratchPad(System::ITimerProvider* timers = nullptr);
    ~CParamScratchPad() override;

    [[nodiscard]] Graphics::C2DEmptyGraphics& GetGraphics() override { return m_graphics; }
    CScratchPadMouseControl& GetPadMouseControl() override { return m_mouse; }
    CScratchPadKeyboardControl& GetPadKeyboardControl() override { return m_keyboard; }

private:
    Graphics::C2DEmptyGraphics m_graphics{true, true};
    CScratchPadMouseControl m_mouse;
    CScratchPadKeyboardControl m_keyboard;
};

} // namespace Vesk::DataModel::GUIWidgets
