#pragma once

#include "framework/core/events/ICommand.h"
#include "framework/core/events/TListenerEntry.h"

namespace Vesk::Core {

// Runs a provider's argument listeners with one argument.
template <class Arg>
class TIArgNotify {
public:
    virtual void Notify(Arg arg) = 0;
    virtual ~TIArgNotify() = default;
};

// An event provider whose listeners take an argument.
template <class Arg>
class TIArgEventProvider {
public:
    using Command = TIArgCommand<Arg>;
    using Entry = TListenerEntry<Command>;

    virtual Entry* AddListener(Command* command) = 0;
    virtual void AddListenerRef(Command& command) = 0;
    // Removes every entry of command (nothing for null); with deleteCommand the command is then
    // deleted and the variable set to null.
    virtual void RemoveListener(Command*& command, bool deleteCommand) = 0;
    virtual void RemoveListenerRef(Command& command) = 0;
    virtual ~TIArgEventProvider() = default;
    virtual void Notify(Arg arg) = 0;
};

} // namespace Vesk::Core
