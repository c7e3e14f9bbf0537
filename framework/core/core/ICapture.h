#pragma once

#include "framework/core/events/IEventProvider.h"

namespace Vesk::Core {

// The capture protocol: two notifications that bracket a user gesture on a value (a drag on a
// knob), so that listeners can tell one continuous edit from isolated changes.
class IConstCapture {
public:
    virtual IEventProvider& GetBeginCaptureEventProvider() const = 0;
    virtual IEventProvider& GetEndCaptureEventProvider() const = 0;
    // True between a capture's begin and end.
    virtual bool IsCapturing() const = 0;
    virtual ~IConstCapture() = default;
};

class ICapture : public virtual IConstCapture {
public:
    virtual void BeginCapture() = 0;
    virtual void EndCapture() = 0;
};

} // namespace Vesk::Core
