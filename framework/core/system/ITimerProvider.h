#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::System {

// Runs commands periodically. A timer is identified by its command: adding a
// command that is already registered changes its period.
class ITimerProvider {
public:
    virtual void AddTimer(int periodMs, Core::ICommand* command) = 0;
    virtual void RemoveTimer(Core::ICommand* command, bool deleteCommand) = 0;
    virtual ~ITimerProvider() = default;
};

// The same with fractional periods.
class IPreciseTimerProvider {
public:
    virtual void AddTimer(Core::ICommand* command, double periodMs) = 0;
    virtual void RemoveTimer(Core::ICommand* command, bool deleteCommand) = 0;
    virtual ~IPreciseTimerProvider() = default;
};

} // namespace Vesk::System
