#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::Core {

// Calls a member function taking one argument on a target it does not own. Unlike TCommand it
// may be left unbound: Execute does nothing while the target or the member is null.
template <class T, class Arg>
class TArgCommand : public TIArgCommand<Arg> {
public:
    using ArgType = Arg;
    using Member = void (T::*)(Arg);

    TArgCommand() = default;
    TArgCommand(T* target, Member member) : m_member(member), m_target(target) {}

    void Execute(Arg arg) override
    {
        if (m_target && m_member)
            (m_target->*m_member)(static_cast<Arg>(arg));
    }

    T* GetTarget() const { return m_target; }
    Member GetMember() const { return m_member; }

private:
    Member m_member = nullptr;
    T* m_target = nullptr;
};

} // namespace Vesk::Core
