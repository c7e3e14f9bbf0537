#pragma once
#include "framework/gui/events/INativeEvent.h"

namespace Vesk::GUI {

// Passes a native event to the native object's own (inherited) handling. Main thread.
class IWindowProc {
public:
    virtual void DefaultProc(INativeEvent& event) = 0;
    virtual ~IWindowProc() = default;
};

} // namespace Vesk::GUI
