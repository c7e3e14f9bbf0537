#pragma once
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI::Private {

// A plain event over a given native event.
class CEvent : public virtual IEvent {
public:
    explicit CEvent(INativeEvent& nativeEvent) : m_nativeEvent(nativeEvent) {}
    INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }

private:
    INativeEvent& m_nativeEvent;
};

} // namespace Vesk::GUI::Private
