#pragma once
// The mouse and keyboard targets of a drawn control: turns the widget's target calls into the
// few calls of IControlInputHandler a control needs. Main thread.
#include "framework/gui/controls/IControlInputHandler.h"
#include "framework/gui/events/IKeyboardTarget.h"
#include "framework/gui/events/IMouseTarget.h"

namespace Vesk::GUI::Widgets {

class CControlInput : public IMouseTarget, public IKeyboardTarget {
public:
    explicit CControlInput(IControlInputHandler& handler) : m_handler(handler) {}

    void OnLeftButtonDown(const IMouseEvent& event) override { m_handler.OnPress(event.GetPosition()); }
    void OnLeftButtonUp(const IMouseEvent& event) override { m_handler.OnRelease(event.GetPosition()); }
    void OnLeftClick(const IMouseEvent&) override {}
    // A second click in a row presses the control again.
    void OnLeftDoubleClick(const IMouseEvent& event) override { m_handler.OnPress(event.GetPosition()); }
    void OnRightButtonDown(const IMouseEvent&) override {}
    void OnRightButtonUp(const IMouseEvent&) override {}
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent&) override {}
    void OnMouseEnter(const IMouseEvent&) override {}
    void OnMouseMove(const IMouseEvent&) override {}
    void OnMouseHover(const IMouseEvent&) override {}
    void OnMouseLeave(const IEvent&) override {}
    bool OnMouseDrag(const IMouseEvent& event) override
    {
        m_handler.OnDrag(event.GetPosition());
        return true;
    }
    // A wheel step the control does not take goes on up the views (to an enclosing scroll pane).
    void OnMouseWheel(const IMouseWheelEvent& event) override;
    IMultiTouchTarget* GetMultiTouchTarget() override { return nullptr; }

    void OnKeyDown(const IKeyEvent& event) override { m_handler.OnKey(event, true); }
    void OnKeyUp(const IKeyEvent& event) override { m_handler.OnKey(event, false); }
    void OnKeyChar(const IKeyEvent&) override {}
    bool AcceptsKey(const IKeyEvent& event) override { return m_handler.ClaimsKey(event); }
    void OnFocusGained(const IEvent&) override {}
    void OnFocusLost(const IEvent&) override {}

private:
    IControlInputHandler& m_handler;
};

} // namespace Vesk::GUI::Widgets
