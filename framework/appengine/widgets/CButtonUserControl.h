#pragma once
// The gestures of parameter buttons: a click (released over the button) steps the parameter to
// its next position, wrapping to the first with loop on or stopping at the last with it off;
// dragging out before the release cancels the step, coming back pushes again. The reset
// modifier with a press, the right button or "d" reset the default; an action key steps like a
// click. Each gesture is one capture of the parameter. Events are passed on to the wrapped
// targets afterwards. Main thread.
#include "framework/appengine/widgets/CPushableWidgetState.h"
#include "framework/core/core/CEnable.h"
#include "framework/datamodel/controls/IParamViewer.h"
#include "framework/gui/input/CKeyboardTarget.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::DataModel::GUIWidgets {

class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    // The widget, control and state must outlive the user control; the targets may be null.
    CButtonUserControl(GUI::IMouseTarget* mouse, GUI::IKeyboardTarget* keys, GUI::ILightWidget& widget,
                       Controls::IParamControl& control, CPushableWidgetState& state);
    ~CButtonUserControl() override;
    CButtonUserControl(const CButtonUserControl&) = delete;
    CButtonUserControl& operator=(const CButtonUserControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

    void SetLoop(bool loop) { m_loop = loop; }
    [[nodiscard]] bool GetLoop() const { return m_loop; }
    // A modifier index (0 Option, 3 Control).
    void SetResetModifier(int modifier) { m_resetModifier = modifier; }
    [[nodiscard]] Core::CEnable& GetKeysEnable() { return m_keysEnabled; }

private:
    void Press(const GUI::IMouseEvent& event);
    // Push begins the capture; a release (stepping when asked) ends it; the same state does nothing.
    void SetPushed(bool pushed, bool step);
    void Step();
    void ResetInOneCapture();

    Core::CEnable m_keysEnabled;
    GUI::ILightWidget& m_widget;
    bool m_rePressOnEnter = false;
    Controls::IParamControl& m_control;
    CPushableWidgetState& m_state;
    bool m_loop = true;
    int m_resetModifier = 0;
};

} // namespace Vesk::DataModel::GUIWidgets
