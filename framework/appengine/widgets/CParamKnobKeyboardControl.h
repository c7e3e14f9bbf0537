#pragma once
// The keys of knobs, sliders and parameter text controls: the arrows step the parameter by one
// position (by 1 / pixel range without positions; Shift: fine), Page Up and Down by the page
// factor, "+" and "-" step (mirrored on a reversed control), "d" resets the default and "e" opens
// the fine-edit dialog at the widget's corner. A key holds one capture from its press to its
// release. While disabled every key is left to the wrapped target. Main thread.
#include "framework/appengine/widgets/CParamFineEditOpener.h"
#include "framework/core/core/CEnable.h"
#include "framework/gui/input/CKeyboardTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CParamKnobKeyboardControl : public GUI::CKeyboardTarget, public Core::CEnable {
public:
    // The widget and the control must outlive the keyboard control; forward may be null.
    CParamKnobKeyboardControl(GUI::IKeyboardTarget* forward, GUI::ILightWidget& widget, Controls::IParamControl& control);
    ~CParamKnobKeyboardControl() override;
    CParamKnobKeyboardControl(const CParamKnobKeyboardControl&) = delete;
    CParamKnobKeyboardControl& operator=(const CParamKnobKeyboardControl&) = delete;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

    void SetFineEditEnabled(bool enabled) { m_fineEditEnabled = enabled; }
    void SetPixelRange(double pixels) { m_pixelRange = pixels; }
    [[nodiscard]] double GetPixelRange() const { return m_pixelRange; }
    [[nodiscard]] CParamFineEditOpener& GetFineEdit() { return m_fineEdit; }

private:
    [[nodiscard]] static bool IsOwnKey(const GUI::IKeyEvent& event);
    // Opens the capture (left open until the key goes up) and moves by n units, or n pages.
    void Step(double n, bool page);

    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_control;
    CParamFineEditOpener m_fineEdit;
    bool m_fineEditEnabled = true;
    double m_pixelRange = 60.0;
};

} // namespace Vesk::DataModel::GUIWidgets
