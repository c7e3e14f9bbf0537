#pragma once
#include "framework/core/core/C2DPoint.h"
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI {

class IPositionEvent : public virtual IEvent {
public:
    // Relative to the receiving view's top-left corner, y downwards.
    [[nodiscard]] virtual Core::C2DPoint GetPosition() const = 0;
};

} // namespace Vesk::GUI
