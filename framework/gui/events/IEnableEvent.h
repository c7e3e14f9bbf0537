#pragma once
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI {

class IEnableEvent : public virtual IEvent {
public:
    // The new enabled state.
    [[nodiscard]] virtual bool IsEnabledState() const = 0;
};

} // namespace Vesk::GUI
