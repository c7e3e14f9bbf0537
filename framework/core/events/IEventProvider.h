#pragma once

#include "framework/core/events/ICommand.h"
#include "framework/core/events/TListenerEntry.h"

namespace Vesk::Core {

// Runs a provider's listeners.
class INotify {
public:
    virtual void Notify() = 0;
    virtual ~INotify() = default;
};

// A list of commands run on a change. Adding a listener never hands the command over: a provider
// deletes a command only in RemoveListener, when asked to.
class IEventProvider {
public:
    using Entry = TListenerEntry<ICommand>;

    // Appends an entry for command and returns it. The same command may be added several times.
    virtual Entry* AddListener(ICommand* command) = 0;
    virtual void AddListenerRef(ICommand& command) = 0;
    // Removes the first entry of command (nothing for null); with deleteCommand the command is
    // then deleted, registered or not, and the variable is set to null.
    virtual void RemoveListener(ICommand*& command, bool deleteCommand) = 0;
    virtual void RemoveListenerRef(ICommand& command) = 0;
    virtual ~IEventProvider() = default;
};

} // namespace Vesk::Core
