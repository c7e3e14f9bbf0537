#pragma once
// The mouse input of a custom widget, one operation per mouse notification of a light widget;
// each answers whether it handled the event (false lets the widget's own handling run). Main thread.
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/events/IMouseWheelEvent.h"

namespace Vesk::AppEngine {

class ICustomWidgetMouseHandler {
public:
    virtual bool OnLeftButtonDown(const GUI::IMouseEvent& event) = 0;
    virtual bool OnLeftButtonUp(const GUI::IMouseEvent& event) = 0;
    virtual bool OnLeftClick(const GUI::IMouseEvent& event) = 0;
    virtual bool OnLeftDoubleClick(const GUI::IMouseEvent& event) = 0;
    virtual bool OnRightButtonDown(const GUI::IMouseEvent& event) = 0;
    virtual bool OnRightButtonUp(const GUI::IMouseEvent& event) = 0;
    virtual bool OnRightClick(const GUI::IMouseEvent& event) = 0;
    virtual bool OnRightDoubleClick(const GUI::IMouseEvent& event) = 0;
    virtual bool OnMouseEnter(const GUI::IMouseEvent& event) = 0;
    virtual bool OnMouseMove(const GUI::IMouseEvent& event) = 0;
    virtual bool OnMouseHover(const GUI::IMouseEvent& event) = 0;
    virtual bool OnMouseLeave(const GUI::IEvent& event) = 0;
    virtual bool OnMouseDrag(const GUI::IMouseEvent& event) = 0;
    virtual bool OnMouseWheel(const GUI::IMouseWheelEvent& event) = 0;
    virtual ~ICustomWidgetMouseHandler() = default;
};

} // namespace Vesk::AppEngine
