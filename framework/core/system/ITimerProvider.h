#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::System {

// Runs commands periodically. A timer is identified by its command: adding a
// command that is already registered changes its period.
class ITimerProvider {
public:
    virtual void AddTimer(int periodMs, Core::ICommand* command) = 0;
    virtual void RemoveTimer(Core::ICommand* command, bool deleteCommand) = 0;
    // A timer whose command has work only after a Signal: a provider may leave out its ticks
    // while no signal came since they last ran. RemoveTimer removes it. The default registers an
    // ordinary timer; a provider that overrides this overrides Signal too.
    virtual void AddSignalledTimer(int periodMs, Core::ICommand* command) { AddTimer(periodMs, command); }
    // Some signalled timer has work: each of them runs at its next due tick. Any thread: no lock,
    // no allocation. The provider must outlive every caller.
    virtual void Signal() noexcept {}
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
