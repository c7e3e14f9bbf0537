#pragma once
#include "framework/core/core/C2DRectangle.h"
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI {

class IWindowCreateEvent : public virtual IEvent {
public:
    // The created object's rectangle.
    [[nodiscard]] virtual Core::C2DRectangle GetRect() const = 0;
};

} // namespace Vesk::GUI
