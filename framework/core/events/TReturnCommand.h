#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::Core {

// Calls a member function returning R on a target it does not own and returns the result.
// Like TCommand it is always built bound and tests neither pointer.
template <class T, class R>
class TReturnCommand : public TIReturnCommand<R> {
public:
    using Member = R (T::*)();

    TReturnCommand(T* target, Member member) : m_member(member), m_target(target) {}

    R Execute() override { return (m_target->*m_member)(); }

private:
    Member m_member;
    T* m_target;
};

} // namespace Vesk::Core
