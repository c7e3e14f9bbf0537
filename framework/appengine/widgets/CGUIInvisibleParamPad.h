#pragma once
// An invisible click pad: a press puts x and y at the point pressed and a drag then moves them with
// the pointer (its pixel ranges are its width and height); z follows the wheel and the "+" / "-"
// keys. Main thread.
#include "framework/appengine/widgets/CParamPadMouseTarget.h"
#include "framework/appengine/widgets/CParamPadWidgetBase.h"
#include "framework/graphics/C2DEmptyGraphics.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIInvisibleParamPad : public CParamPadWidgetBase {
public:
    // The timer provider (may be null) ends wheel gestures.
    explicit CGUIInvisibleParamPad(System::ITimerProvider* timers = nullptr);
    ~CGUIInvisibleParamPad() override;

    [[nodiscard]] Graphics::C2DEmptyGraphics& GetGraphics() override { return m_graphics; }
    CScratchPadMouseControl& GetPadMouseControl() override { return m_mouse; }
    CScratchPadKeyboardControl& GetPadKeyboardControl() override { return m_keyboard; }

private:
    void UpdatePixelRanges();

    Graphics::C2DEmptyGraphics m_graphics{true, true};
    CParamPadMouseTarget m_mouse;
    CScratchPadKeyboardControl m_keyboard;
    Core::TCommand<CGUIInvisibleParamPad> m_rangesCommand{this, &CGUIInvisibleParamPad::UpdatePixelRanges};
};

} // namespace Vesk::DataModel::GUIWidgets
