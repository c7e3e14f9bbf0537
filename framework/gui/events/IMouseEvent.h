#pragma once
#include "framework/gui/events/IPositionEvent.h"

namespace Vesk::GUI {

// Modifier index: 0 Option, 1 Shift, 2 Command, 3 Control. Button index: 0 left, 1 right, 2 middle.
class IMouseEvent : public virtual IPositionEvent {
public:
    [[nodiscard]] virtual bool IsModifierDown(int index) const = 0;
    [[nodiscard]] virtual bool IsButtonDown(int index) const = 0;
    [[nodiscard]] virtual bool IsAnyButtonDown() const = 0;
};

} // namespace Vesk::GUI
