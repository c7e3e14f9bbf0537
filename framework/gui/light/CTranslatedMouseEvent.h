#pragma once
// A mouse event seen from a light widget: the wrapped event (not owned) with its position moved by
// an offset. Made on the stack for one call. Main thread.
#include "framework/gui/events/IMouseEvent.h"

namespace Vesk::GUI::Private {

class CTranslatedMouseEvent : public IMouseEvent {
public:
    CTranslatedMouseEvent(const IMouseEvent& event, const Core::C2DPoint& offset) : m_offset(offset), m_event(event) {}
    INativeEvent& GetNativeEvent() const override { return m_event.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override
    {
        const Core::C2DPoint position = m_event.GetPosition();
        return {position.x + m_offset.x, position.y + m_offset.y};
    }
    bool IsModifierDown(int index) const override { return m_event.IsModifierDown(index); }
    bool IsButtonDown(int index) const override { return m_event.IsButtonDown(index); }
    bool IsAnyButtonDown() const override { return m_event.IsAnyButtonDown(); }

private:
    Core::C2DPoint m_offset;
    const IMouseEvent& m_event;
};

} // namespace Vesk::GUI::Private
