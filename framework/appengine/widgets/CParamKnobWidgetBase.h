#pragma once
// What knobs, sliders and parameter text controls share: a parameter widget whose mouse and
// keyboard handlers are the knob controls of the derived widget; the gesture settings reach both
// controls from here.
// Main thread.
#include "framework/appengine/widgets/CParamKnobKeyboardControl.h"
#include "framework/appengine/widgets/CParamKnobMouseControl.h"
#include "framework/appengine/widgets/CParamWidgetBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CParamKnobWidgetBase : public CParamWidgetBase {
public:
    ~CParamKnobWidgetBase() override;
    CParamKnobWidgetBase(const CParamKnobWidgetBase&) = delete;
    CParamKnobWidgetBase& operator=(const CParamKnobWidgetBase&) = delete;

    [[nodiscard]] virtual CParamKnobMouseControl& GetKnobMouseControl() = 0;
    [[nodiscard]] virtual CParamKnobKeyboardControl& GetKnobKeyboardControl() = 0;
    GUI::IMouseTarget& GetMouseHandler() override { return GetKnobMouseControl(); }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return GetKnobKeyboardControl(); }

    // Both controls.
    void SetPixelRange(double pixels);
    void SetFineEditEnabled(bool enabled);
    void SetHorizontal(bool horizontal) { GetKnobMouseControl().SetHorizontal(horizontal); }
    void SetResetModifier(int modifier) { GetKnobMouseControl().SetResetModifier(modifier); }
    void SetReverseWheel(bool reverse) { GetKnobMouseControl().SetReverseWheel(reverse); }
    void SetWheelEndCaptureDelay(int delayMs) { GetKnobMouseControl().SetWheelEndCaptureDelay(delayMs); }
    void SetKeysEnabled(bool enabled) { GetKnobKeyboardControl().SetEnabled(enabled); }

protected:
    // Parameter may be null.
    explicit CParamKnobWidgetBase(ICaptureParam* parameter) : CParamWidgetBase(parameter) {}
    // Makes the two controls' fine-edit dialogs peers; derived constructors call it once both
    // controls exist.
    void LinkFineEditDialogs();
};

} // namespace Vesk::DataModel::GUIWidgets
