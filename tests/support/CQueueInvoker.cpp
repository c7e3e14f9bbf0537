/*
 * Holds posted commands in a locked queue until RunPending takes them out one by one, while Invoke
 * bypasses the queue on the calling thread. The answer of IsInvokerThread is a settable flag that
 * Invoke does not consult.
 */
#include "tests/support/CQueueInvoker.h"

namespace Vesk::TestSupport {

bool CQueueInvoker::Invoke(Core::ICommand* command, bool owned)
{
    if (command)
        command->Execute();
    if (owned)
        delete command;
    return true;
}

bool CQueueInvoker::Post(Core::ICommand* command, bool owned)
{
    // A null command is queued and counted too; RunPending skips its Execute but still adds it to
    // the result.
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_postCount;
    m_queue.emplace_back(command, owned);
    return true;
}

bool CQueueInvoker::IsInvokerThread()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_isInvokerThread;
}

int CQueueInvoker::RunPending()
{
    int ran = 0;
    for (;;) {
        Core::TOwnership<Core::ICommand> item;
        {
            // The lock ends before Execute, so a command may post again; the next round finds it.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty())
                return ran;
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (Core::ICommand* command = item.Get())
            command->Execute();
        ++ran;
    }
}

void CQueueInvoker::Drop()
{
    // Declared before the lock and so destroyed after it: the commands' destructors run with the
    // mutex free.
    std::deque<Core::TOwnership<Core::ICommand>> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    dropped.swap(m_queue);
}

int CQueueInvoker::GetPendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_queue.size());
}

int CQueueInvoker::GetPostCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_postCount;
}

void CQueueInvoker::SetIsInvokerThread(bool value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_isInvokerThread = value;
}

} // namespace Vesk::TestSupport
