/*
 * Gives an event a readable size; virtual inheritance keeps a single IEvent when interfaces
 * combine.
 */
#pragma once
#include "framework/core/core/C2DSize.h"
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI {

class ISizeEvent : public virtual IEvent {
public:
    [[nodiscard]] virtual Core::C2DSize GetSize() const = 0;
};

} // namespace Vesk::GUI
