/*
 * Carries commands from other threads to the owner's through a locked queue. A waiting Invoke
 * lends its entry a pointer to a flag on its own stack, which RunPending sets after the command.
 * On the owner's thread Invoke skips the queue, as waiting there would block the thread that
 * empties it.
 */
#include "tests/support/CPumpedInvoker.h"

#include <utility>

namespace Vesk::TestSupport {

bool CPumpedInvoker::Invoke(Core::ICommand* command, bool owned)
{
    if (command == nullptr)
        return false;
    if (IsInvokerThread()) {
        command->Execute();
        if (owned)
            delete command;
        return true;
    }
    bool done = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.push_back(SQueued{Core::TOwnership<Core::ICommand>(command, owned), &done});
    m_ran.wait(lock, [&] { return done; });
    return true;
}

bool CPumpedInvoker::Post(Core::ICommand* command, bool owned)
{
    if (command == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(SQueued{Core::TOwnership<Core::ICommand>(command, owned), nullptr});
    return true;
}

int CPumpedInvoker::RunPending()
{
    int ran = 0;
    for (;;) {
        SQueued item;
        {
            // Held for the pop only, so a running command can Post without deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty())
                return ran;
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (Core::ICommand* command = item.command.Get())
            command->Execute();
        // Let go before the wake-up, so the waiting Invoke returns after the release.
        item.command.Set(nullptr);
        ++ran;
        if (item.done != nullptr) {
            std::lock_guard<std::mutex> lock(m_mutex);
            *item.done = true;
            m_ran.notify_all();
        }
    }
}

} // namespace Vesk::TestSupport
