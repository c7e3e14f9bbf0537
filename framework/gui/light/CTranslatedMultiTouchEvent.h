#pragma once
// A touch event seen from a light widget: the wrapped event (not owned) with its position moved by
// an offset; everything else, the touch identifier included, is the wrapped event's. Made on the
// stack for one call. Main thread.
#include "framework/gui/events/IMultiTouchEvent.h"

namespace Vesk::GUI::Private {

class CTranslatedMultiTouchEvent : public IMultiTouchEvent {
public:
    CTranslatedMultiTouchEvent(const IMultiTouchEvent& event, const Core::C2DPoint& offset) : m_offset(offset), m_event(event) {}
    INativeEvent& GetNativeEvent() const override { return m_event.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override
    {
        const Core::C2DPoint position = m_event.GetPosition();
        return {position.x + m_offset.x, position.y + m_offset.y};
    }
    uint64_t GetTouchId() const override { return m_event.GetTouchId(); }
    bool IsModifierDown(int index) const override { return m_event.IsModifierDown(index); }
    double GetPressure() const override { return m_event.GetPressure(); }

private:
    Core::C2DPoint m_offset;
    const IMultiTouchEvent& m_event;
};

} // namespace Vesk::GUI::Private
