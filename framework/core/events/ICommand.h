#pragma once

namespace Vesk::Core {

// The framework's callbacks are objects: a command binds a target to one of its operations.
// A command handed to a provider, an invoker or a timer stays with whoever owns it unless the
// receiving operation says otherwise.
class ICommand {
public:
    virtual void Execute() = 0;
    virtual ~ICommand() = default;
};

// A command that takes one argument.
template <class Arg>
class TIArgCommand {
public:
    virtual void Execute(Arg arg) = 0;
    virtual ~TIArgCommand() = default;
};

// A command that returns a result.
template <class R>
class TIReturnCommand {
public:
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() = default;
};

// A command that takes one argument and returns a result.
template <class R, class Arg>
class TIArgReturnCommand {
public:
    virtual R Execute(Arg arg) = 0;
    virtual ~TIArgReturnCommand() = default;
};

} // namespace Vesk::Core
