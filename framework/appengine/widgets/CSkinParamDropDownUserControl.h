#pragma once
// The gestures a drop-down list button adds in front of its action button: the wheel steps the
// parameter through its positions (a burst is one capture, ended after the wheel delay), the
// arrows and "+"/"-" step it (one capture from key press to release; "+" lowers on a reversed
// control, Down always raises the position), "d" and a right click reset the default. Every
// event then goes on to the action button's own control, so a left click opens the menu.
// Main thread.
#include "framework/appengine/widgets/CWheelGestureTimer.h"
#include "framework/core/core/CEnable.h"
#include "framework/datamodel/controls/IParamViewer.h"
#include "framework/gui/input/CKeyboardTarget.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    // The control must outlive the user control; the targets and timers may be null.
    CSkinParamDropDownUserControl(GUI::IMouseTarget* mouse, GUI::IKeyboardTarget* keys, Controls::IParamControl& control,
                                  System::ITimerProvider* timers);
    ~CSkinParamDropDownUserControl() override;
    CSkinParamDropDownUserControl(const CSkinParamDropDownUserControl&) = delete;
    CSkinParamDropDownUserControl& operator=(const CSkinParamDropDownUserControl&) = delete;

    void OnRightClick(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

    void SetReverseWheel(bool reverse) { m_reverseWheel = reverse; }
    void SetWheelEndCaptureDelay(int delayMs) { m_wheel.SetDelay(delayMs); }
    void SetTimerProvider(System::ITimerProvider* timers) { m_wheel.SetTimerProvider(timers); }

private:
    [[nodiscard]] bool IsOwnKey(const GUI::IKeyEvent& event) const;
    void Step(int steps);
    void ResetInOneCapture();

    Core::CEnable m_keysEnabled;
    Controls::IParamControl& m_control;
    bool m_reverseWheel = false;
    CWheelGestureTimer m_wheel;
};

} // namespace Vesk::DataModel::GUIWidgets
