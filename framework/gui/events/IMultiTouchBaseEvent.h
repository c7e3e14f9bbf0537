#pragma once
#include "framework/gui/events/IEvent.h"
#include <cstdint>

namespace Vesk::GUI {

class IMultiTouchBaseEvent : public virtual IEvent {
public:
    [[nodiscard]] virtual uint64_t GetTouchId() const = 0;
};

} // namespace Vesk::GUI
