#pragma once
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/events/IMultiTouchEvent.h"

namespace Vesk::GUI::Private {

// A touch seen as a mouse event: the finger's position and modifiers, with the given buttons.
// Made on the stack for one call.
class CMultiTouchToMouseEvent : public virtual IMouseEvent {
public:
    CMultiTouchToMouseEvent(const IMultiTouchEvent& touch, bool left, bool right) : m_touch(touch), m_left(left), m_right(right)
    {
    }
    INativeEvent& GetNativeEvent() const override { return m_touch.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override { return m_touch.GetPosition(); }
    bool IsModifierDown(int index) const override { return m_touch.IsModifierDown(index); }
    bool IsButtonDown(int index) const override { return index == 0 ? m_left : (index == 1 ? m_right : false); }
    bool IsAnyButtonDown() const override { return m_left || m_right; }

private:
    const IMultiTouchEvent& m_touch;
    bool m_left;
    bool m_right;
};

} // namespace Vesk::GUI::Private
