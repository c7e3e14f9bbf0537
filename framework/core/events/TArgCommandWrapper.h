#pragma once

#include "framework/core/events/ICommand.h"

#include <cstdint>
#include <type_traits>

namespace Vesk::Core {

// A plain command that runs an argument command C (a TArgCommand) with a stored argument, so that
// one handler can serve several sources and still learn which one called. The argument is a
// pointer; with the owned flag 1 it is deleted together with the wrapper.
template <class C>
class TArgCommandWrapper : public ICommand {
public:
    using Arg = typename C::ArgType;
    static_assert(std::is_pointer_v<Arg>, "the stored argument is a pointer");

    TArgCommandWrapper(C const& command, Arg argument, bool owned = false)
        : m_command(command), m_argument(argument), m_owned(owned ? 1 : 0)
    {
    }
    TArgCommandWrapper(TArgCommandWrapper const&) = delete;
    TArgCommandWrapper& operator=(TArgCommandWrapper const&) = delete;
    ~TArgCommandWrapper() override
    {
        if (m_owned == 1 && m_argument)
            delete m_argument;
    }

    // C does nothing while its target or member is null.
    void Execute() override { m_command.Execute(m_argument); }

    Arg GetArgument() const { return m_argument; }

private:
    C m_command;
    Arg m_argument;
    int32_t m_owned;
};

} // namespace Vesk::Core
