#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::Core {

// Calls a member function without arguments on a target it does not own. The member may be
// virtual; it is then dispatched on the target. Execute tests neither pointer: a TCommand is
// always built bound.
template <class T>
class TCommand : public ICommand {
public:
    using Member = void (T::*)();

    TCommand(T* target, Member member) : m_member(member), m_target(target) {}

    void Execute() override { (m_target->*m_member)(); }

    T* GetTarget() const { return m_target; }
    Member GetMember() const { return m_member; }

private:
    Member m_member;
    T* m_target;
};

} // namespace Vesk::Core
