#pragma once
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/events/IMouseWheelEvent.h"

namespace Vesk::GUI {

class IMultiTouchTarget;

// Receiver of a widget's mouse input. Main thread.
class IMouseTarget {
public:
    virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
    virtual void OnLeftClick(const IMouseEvent& event) = 0;
    virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRightClick(const IMouseEvent& event) = 0;
    virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    // A hover notification with a position; native widgets never send it.
    virtual void OnMouseHover(const IMouseEvent& event) = 0;
    virtual void OnMouseLeave(const IEvent& event) = 0;
    // Sent after OnMouseMove while a button is held; true: the target handled the drag itself.
    virtual bool OnMouseDrag(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
    [[nodiscard]] virtual IMultiTouchTarget* GetMultiTouchTarget() = 0;
    virtual ~IMouseTarget() = default;
};

} // namespace Vesk::GUI
