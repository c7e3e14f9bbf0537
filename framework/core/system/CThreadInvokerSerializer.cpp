#include "framework/core/system/CThreadInvokerSerializer.h"

#include <mutex>

namespace Vesk::System {

// Posted to the target (owned by it) in place of the serializer itself, so a
// delivery that outlives the serializer does nothing.
class CThreadInvokerSerializer::CDelivery : public Core::ICommand {
public:
    explicit CDelivery(std::shared_ptr<Liveness> liveness) : m_Liveness(std::move(liveness)) {}
    void Execute() override {
        std::lock_guard<CCriticalSection> lock(m_Liveness->lock);
        if (m_Liveness->self)
            m_Liveness->self->Flush();
    }

private:
    std::shared_ptr<Liveness> m_Liveness;
};

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider,
                                                   int refreshTimeMs)
    : m_TimerProvider(timerProvider),
      m_Target(target),
      m_RefreshTime(refreshTimeMs),
      m_Liveness(std::make_shared<Liveness>()) {
    m_Liveness->self = this;
}

CThreadInvokerSerializer::~CThreadInvokerSerializer() {
    Stop();
    {
        // Waits for a delivery that is flushing on another thread.
        std::lock_guard<CCriticalSection> lock(m_Liveness->lock);
        m_Liveness->self = nullptr;
    }
    Clear();
}

bool CThreadInvokerSerializer::Invoke(Core::ICommand* command, bool owned) {
    return m_Target ? m_Target->Invoke(command, owned) : false;
}

bool CThreadInvokerSerializer::IsInvokerThread() { return m_Target ? m_Target->IsInvokerThread() : false; }

bool CThreadInvokerSerializer::IsStarted() const {
    std::lock_guard<CCriticalSection> run(m_RunLock);
    return m_Started;
}

void CThreadInvokerSerializer::PostDelivery() {
    if (m_Target)
        m_Target->Post(new CDelivery(m_Liveness), true);
}

bool CThreadInvokerSerializer::Post(Core::ICommand* command, bool owned) {
    bool wasEmpty = false;
    {
        std::lock_guard<CCriticalSection> lock(m_ListLock);
        if (!m_Accepting)
            return false;
        wasEmpty = m_Pending.empty();
        m_Pending.emplace_back(command, owned);
    }
    // A non-empty list already has a delivery due; with a timer the next tick delivers.
    if (wasEmpty && !UsesTimer())
        PostDelivery();
    return true;
}

void CThreadInvokerSerializer::Flush() {
    std::shared_ptr<Liveness> liveness = m_Liveness;
    m_RunLock.Lock();
    for (;;) {
        Core::TOwnership<Core::ICommand> item;
        {
            std::lock_guard<CCriticalSection> lock(m_ListLock);
            if (m_Pending.empty() || !m_Started)
                break;
            item = std::move(m_Pending.front());
            m_Pending.pop_front();
        }
        if (Core::ICommand* command = item.Get())
            command->Execute();
        item.Set(nullptr); // deletes an owned command
        if (!liveness->self)
            return; // the command destroyed this serializer: touch nothing more
    }
    m_RunLock.Unlock();
}

void CThreadInvokerSerializer::Start() {
    bool post = false;
    {
        std::lock_guard<CCriticalSection> run(m_RunLock);
        m_Started = true;
        if (UsesTimer()) {
            m_TimerRegistered = true;
            m_TimerProvider->AddTimer(m_RefreshTime.load(), this);
        } else {
            std::lock_guard<CCriticalSection> lock(m_ListLock);
            post = !m_Pending.empty();
        }
    }
    if (post)
        PostDelivery();
}

void CThreadInvokerSerializer::Stop() {
    bool removeTimer = false;
    {
        std::lock_guard<CCriticalSection> run(m_RunLock);
        m_Started = false;
        removeTimer = m_TimerRegistered;
        m_TimerRegistered = false;
    }
    // Outside the run lock: removal waits for a tick in progress, which flushes under it.
    if (removeTimer && m_TimerProvider)
        m_TimerProvider->RemoveTimer(this, false);
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds) {
    if (milliseconds == m_RefreshTime.load())
        return;
    if (IsStarted()) {
        Stop(); // removes the timer registered under the previous refresh time
        m_RefreshTime.store(milliseconds);
        Start();
    } else {
        m_RefreshTime.store(milliseconds);
    }
}

void CThreadInvokerSerializer::Drain() {
    {
        std::lock_guard<CCriticalSection> lock(m_ListLock);
        m_Accepting = false;
    }
    Flush();
    Clear();
    std::lock_guard<CCriticalSection> lock(m_ListLock);
    m_Accepting = true;
}

void CThreadInvokerSerializer::Clear() {
    std::deque<Core::TOwnership<Core::ICommand>> dropped;
    {
        std::lock_guard<CCriticalSection> run(m_RunLock);
        std::lock_guard<CCriticalSection> lock(m_ListLock);
        dropped.swap(m_Pending);
    }
    // Owned commands are deleted with their holders, outside the locks.
}

} // namespace Vesk::System
