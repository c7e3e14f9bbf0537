#pragma once
// The gestures of action buttons: the left button (or Enter) runs the left action, the right
// button the right action, when the button comes up over the widget (or when it goes down, with
// execute-on-mouse-down); releasing outside cancels, and a button left while held goes down again
// when the pointer comes back. Each press is one capture of both action controls, with the
// action run inside it. Events are passed on to the wrapped targets afterwards. Main thread.
#include "framework/appengine/widgets/CPushableWidgetState.h"
#include "framework/core/core/CEnable.h"
#include "framework/datamodel/controls/CActionControl.h"
#include "framework/gui/input/CKeyboardTarget.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    // Everything but the targets (which may be null) must outlive the user control.
    CActionButtonUserControl(GUI::IMouseTarget* mouse, GUI::IKeyboardTarget* keys, GUI::ILightWidget& widget,
                             Controls::CActionControl& left, Controls::CActionControl& right, CPushableWidgetState& state);
    ~CActionButtonUserControl() override;
    CActionButtonUserControl(const CActionButtonUserControl&) = delete;
    CActionButtonUserControl& operator=(const CActionButtonUserControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnRightDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

    void SetExecuteOnMouseDown(bool on) { m_executeOnMouseDown = on; }
    [[nodiscard]] Core::CEnable& GetKeysEnable() { return m_keysEnabled; }

private:
    // Button 0 is the left, 1 the right one.
    void SetPushed(bool pushed, bool fire, int button);
    void Run(int button);
    [[nodiscard]] bool IsEnterKey(const GUI::IKeyEvent& event) const;

    Core::CEnable m_keysEnabled;
    GUI::ILightWidget& m_widget;
    bool m_rePush = false;
    bool m_executeOnMouseDown = false;
    Controls::CActionControl& m_left;
    Controls::CActionControl& m_right;
    CPushableWidgetState& m_state;
};

} // namespace Vesk::DataModel::GUIWidgets
