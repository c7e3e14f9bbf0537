#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::System {

// Runs commands on a particular thread. `owned` true hands the command to the
// invoker, which deletes it after running it or when it drops it.
class IThreadInvoker {
public:
    // Runs the command on the invoker's thread and returns when it has run;
    // false when the invoker could not run it.
    virtual bool Invoke(Core::ICommand* command, bool owned) = 0;
    // Arranges for the command to run on the invoker's thread and returns at once.
    virtual bool Post(Core::ICommand* command, bool owned) = 0;
    virtual bool IsInvokerThread() = 0;
    virtual ~IThreadInvoker() = default;
};

} // namespace Vesk::System
