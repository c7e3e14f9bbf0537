#pragma once
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI {

class IMouseWheelEvent : public virtual IEvent {
public:
    // Whole wheel steps, positive up.
    [[nodiscard]] virtual int GetDelta() const = 0;
    [[nodiscard]] virtual bool IsModifierDown(int index) const = 0;
};

} // namespace Vesk::GUI
