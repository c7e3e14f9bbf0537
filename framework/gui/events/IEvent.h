#pragma once
#include "framework/gui/events/INativeEvent.h"

namespace Vesk::GUI {

// Every event: made on the stack for one dispatch, handed by const reference, never stored.
class IEvent {
public:
    [[nodiscard]] virtual INativeEvent& GetNativeEvent() const = 0;
    virtual ~IEvent() = default;
};

} // namespace Vesk::GUI
