/*
 * Runs each command on the caller's own thread under one lock, so Post returns only after the
 * command has run.
 */
#include "framework/core/system/CMutexThreadInvoker.h"

#include <mutex>

namespace Vesk::System {

bool CMutexThreadInvoker::Invoke(Core::ICommand* command, bool owned)
{
    if (command) {
        std::lock_guard<CCriticalSection> lock(m_lock);
        command->Execute();
    }
    // Deleted after the lock is released, so the command's destructor runs outside it.
    if (owned)
        delete command;
    return true;
}

bool CMutexThreadInvoker::Post(Core::ICommand* command, bool owned)
{
    return Invoke(command, owned);
}

} // namespace Vesk::System
