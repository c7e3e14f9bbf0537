#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::Core {

// The const form of TArgCommand: a const member on a const target; nothing happens while either
// is null.
template <class T, class Arg>
class TConstArgCommand : public TIArgCommand<Arg> {
public:
    using ArgType = Arg;
    using Member = void (T::*)(Arg) const;

    TConstArgCommand() = default;
    TConstArgCommand(T const* target, Member member) : m_member(member), m_target(target) {}

    void Execute(Arg arg) override
    {
        if (m_target && m_member)
            (m_target->*m_member)(static_cast<Arg>(arg));
    }

    T const* GetTarget() const { return m_target; }
    Member GetMember() const { return m_member; }

private:
    Member m_member = nullptr;
    T const* m_target = nullptr;
};

} // namespace Vesk::Core
