#pragma once
#include "framework/gui/events/IMouseTarget.h"
#include "framework/gui/events/IWindowProc.h"

namespace Vesk::GUI {

// The default mouse target of a native widget: gives button, hover, drag and wheel events back to
// the native view's own handling; a drag is never handled here (so drag-source detection runs).
// A member of its owner. Main thread.
class CNativeMouseTarget : public IMouseTarget {
public:
    explicit CNativeMouseTarget(IWindowProc* windowProc) : m_windowProc(windowProc) {}
    void OnLeftButtonDown(const IMouseEvent& e) override { PassOn(e); }
    void OnLeftButtonUp(const IMouseEvent& e) override { PassOn(e); }
    void OnLeftClick(const IMouseEvent& e) override { PassOn(e); }
    void OnLeftDoubleClick(const IMouseEvent& e) override { PassOn(e); }
    void OnRightButtonDown(const IMouseEvent& e) override { PassOn(e); }
    void OnRightButtonUp(const IMouseEvent& e) override { PassOn(e); }
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& e) override { PassOn(e); }
    void OnMouseEnter(const IMouseEvent&) override {}
    void OnMouseMove(const IMouseEvent&) override {}
    void OnMouseHover(const IMouseEvent& e) override { PassOn(e); }
    void OnMouseLeave(const IEvent&) override {}
    bool OnMouseDrag(const IMouseEvent& e) override
    {
        PassOn(e);
        return false;
    }
    void OnMouseWheel(const IMouseWheelEvent& e) override { PassOn(e); }
    IMultiTouchTarget* GetMultiTouchTarget() override { return nullptr; }

private:
    void PassOn(const IEvent& event)
    {
        if (m_windowProc)
            m_windowProc->DefaultProc(event.GetNativeEvent());
    }
    IWindowProc* m_windowProc;
};

} // namespace Vesk::GUI
