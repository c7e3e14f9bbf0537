#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::Core {

// Calls a member function taking one argument and returning R on a target it does not own.
template <class T, class R, class Arg>
class TArgReturnCommand : public TIArgReturnCommand<R, Arg> {
public:
    using Member = R (T::*)(Arg);

    TArgReturnCommand(T* target, Member member) : m_member(member), m_target(target) {}

    R Execute(Arg arg) override { return (m_target->*m_member)(static_cast<Arg>(arg)); }

private:
    Member m_member;
    T* m_target;
};

} // namespace Vesk::Core
