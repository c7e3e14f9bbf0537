#pragma once

#include "framework/core/events/IEventProvider.h"

namespace Vesk::Core {

// Read-only face of something that can be switched on and off.
class IConstEnable {
public:
    virtual bool IsEnabled() const = 0;
    // Notified whenever the enabled state changes.
    virtual IEventProvider* GetEnableEventProvider() = 0;
    virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable {
public:
    virtual void SetEnabled(bool enabled) = 0;
};

} // namespace Vesk::Core
