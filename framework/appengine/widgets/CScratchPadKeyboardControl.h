#pragma once
// The keys of the pads while the keys are enabled: Left and Right step x, Up and Down step y (Page
// Up and Down by the page factor), "+" and "-" step z (mirrored on a reversed z), "d" resets all
// three and "e" opens the fine-edit dialog of z at the widget's centre. A step is one position, or
// 1 / pixel range without positions (Shift: fine). A key holds its axis's capture from its press
// to its release; losing the focus ends every capture the pad holds, the mouse's gestures
// included. Main thread.
#include "framework/appengine/widgets/CParamFineEditOpener.h"
#include "framework/core/core/CEnable.h"
#include "framework/gui/input/CKeyboardTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CScratchPadMouseControl;

class CScratchPadKeyboardControl : public GUI::CKeyboardTarget, public Core::CEnable {
public:
    // The widget and the controls must outlive the keyboard control; forward may be null.
    CScratchPadKeyboardControl(GUI::IKeyboardTarget* forward, GUI::ILightWidget& widget, Controls::IParamControl& x,
                               Controls::IParamControl& y, Controls::IParamControl& z);
    ~CScratchPadKeyboardControl() override;
    CScratchPadKeyboardControl(const CScratchPadKeyboardControl&) = delete;
    CScratchPadKeyboardControl& operator=(const CScratchPadKeyboardControl&) = delete;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

    void SetXPixelRange(double pixels) { m_xRange = pixels; }
    void SetYPixelRange(double pixels) { m_yRange = pixels; }
    void SetZPixelRange(double pixels) { m_zRange = pixels; }
    // Whether "e" opens the fine-edit dialog of z.
    void SetZEnabled(bool enabled) { m_zEnabled = enabled; }
    // The mouse control of the same pad, whose gestures a focus loss ends (not owned; null: none).
    void SetMouseControl(CScratchPadMouseControl* mouse) { m_mouse = mouse; }
    [[nodiscard]] CParamFineEditOpener& GetFineEdit() { return m_fineEdit; }

private:
    [[nodiscard]] static bool IsOwnKey(const GUI::IKeyEvent& event);
    // Opens the axis's capture (left open until the key goes up) and moves it by n units.
    static void Step(Controls::IParamControl& axis, double pixelRange, double n);
    void SetFineModes(bool fine);
    void EndCaptures();

    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_x;
    Controls::IParamControl& m_y;
    Controls::IParamControl& m_z;
    CParamFineEditOpener m_fineEdit;
    CScratchPadMouseControl* m_mouse = nullptr;
    double m_xRange = 40.0;
    double m_yRange = 40.0;
    double m_zRange = 40.0;
    bool m_zEnabled = true;
};

} // namespace Vesk::DataModel::GUIWidgets
