#include "tests/support/CQueueInvoker.h"

namespace Vesk::TestSupport {

bool CQueueInvoker::Invoke(Core::ICommand* command, bool owned) {
    if (command)
        command->Execute();
    if (owned)
        delete command;
    return true;
}

bool CQueueInvoker::Post(Core::ICommand* command, bool owned) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_PostCount;
    m_Queue.emplace_back(command, owned);
    return true;
}

bool CQueueInvoker::IsInvokerThread() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_IsInvokerThread;
}

int CQueueInvoker::RunPending() {
    int ran = 0;
    for (;;) {
        Core::TOwnership<Core::ICommand> item;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Queue.empty())
                return ran;
            item = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        if (Core::ICommand* command = item.Get())
            command->Execute();
        ++ran;
    }
}

void CQueueInvoker::Drop() {
    std::deque<Core::TOwnership<Core::ICommand>> dropped;
    std::lock_guard<std::mutex> lock(m_Mutex);
    dropped.swap(m_Queue);
}

int CQueueInvoker::GetPendingCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Queue.size());
}

int CQueueInvoker::GetPostCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_PostCount;
}

void CQueueInvoker::SetIsInvokerThread(bool value) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_IsInvokerThread = value;
}

} // namespace Vesk::TestSupport
