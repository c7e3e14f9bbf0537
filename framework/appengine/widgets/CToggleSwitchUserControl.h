#pragma once
// The gestures of toggle switches, which are momentary: while the left button (or an action key)
// is held over the switch its parameter stands at the top of its range, and it goes back to the
// bottom on release or when the pointer leaves; coming back while still held presses again. Each
// press is one capture of the parameter. Events are passed on to the wrapped targets afterwards.
// Main thread.
#include "framework/appengine/widgets/CPushableWidgetState.h"
#include "framework/core/core/CEnable.h"
#include "framework/datamodel/controls/IParamViewer.h"
#include "framework/gui/input/CKeyboardTarget.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    // The widget, control and state must outlive the user control; the targets may be null.
    CToggleSwitchUserControl(GUI::IMouseTarget* mouse, GUI::IKeyboardTarget* keys, GUI::ILightWidget& widget,
                             Controls::IParamControl& control, CPushableWidgetState& state);
    ~CToggleSwitchUserControl() override;
    CToggleSwitchUserControl(const CToggleSwitchUserControl&) = delete;
    CToggleSwitchUserControl& operator=(const CToggleSwitchUserControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

    [[nodiscard]] Core::CEnable& GetKeysEnable() { return m_keysEnabled; }

private:
    void Press();
    void Release();

    Core::CEnable m_keysEnabled;
    GUI::ILightWidget& m_widget;
    bool m_pressed = false;
    bool m_rePressOnEnter = false;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
};

} // namespace Vesk::DataModel::GUIWidgets
