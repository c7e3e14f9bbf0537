#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::Core {

// TCommand for a const member called on a const target.
template <class T>
class TConstCommand : public ICommand {
public:
    using Member = void (T::*)() const;

    TConstCommand(T const* target, Member member) : m_member(member), m_target(target) {}

    void Execute() override { (m_target->*m_member)(); }

    T const* GetTarget() const { return m_target; }
    Member GetMember() const { return m_member; }

private:
    Member m_member;
    T const* m_target;
};

} // namespace Vesk::Core
