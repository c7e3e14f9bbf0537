#pragma once
#include "framework/gui/native/NativeEvent.h"

namespace Vesk::GUI::Native {

// Receives the events a back end reads. The event lives only for the call.
class INativeEventHandler {
public:
    // Loop thread.
    virtual void HandleNativeEvent(const NativeEvent& event) = 0;
    virtual ~INativeEventHandler() = default;
};

} // namespace Vesk::GUI::Native
