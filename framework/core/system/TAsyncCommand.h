#pragma once
// A command that does not run its member at once: Execute posts the member call to an invoker and
// returns, so the member runs on the invoker's thread after the notification that executed this
// command is over (a button's click handler may close the window the button lives in). The
// target and the invoker are not owned; the invoker must drop or run what it holds before the
// target goes. Any thread (Execute); the member runs on the invoker's thread.
#include "framework/core/events/TCommand.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::System {

template <class T>
class TAsyncCommand : public Core::ICommand {
public:
    using Member = typename Core::TCommand<T>::Member;

    TAsyncCommand(T* target, Member member, IThreadInvoker& invoker) : m_command(target, member), m_invoker(invoker) {}
    TAsyncCommand(const TAsyncCommand&) = delete;
    TAsyncCommand& operator=(const TAsyncCommand&) = delete;

    void Execute() override { (void)m_invoker.Post(&m_command, false); }

private:
    Core::TCommand<T> m_command;
    IThreadInvoker& m_invoker;
};

} // namespace Vesk::System
