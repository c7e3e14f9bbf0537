#include "framework/core/system/CThreadInvokerSerializer.h"

#include <mutex>

namespace Vesk::System {

// Posted to the target (owned by it) in place of the serializer itself, so a
// delivery that outlives the serializer does nothing.
class CThreadInvokerSerializer::CDelivery : public Core::ICommand {
public:
    explicit CDelivery(std::shared_ptr<Liveness> liveness) : m_liveness(std::move(liveness)) {}
    void Execute() override
    {
        std::lock_guard<CCriticalSection> lock(m_liveness->lock);
        if (m_liveness->self)
            m_liveness->self->Flush();
    }

private:
    std::shared_ptr<Liveness> m_liveness;
};

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider, int refreshTimeMs)
    : m_timerProvider(timerProvider), m_target(target), m_refreshTime(refreshTimeMs), m_liveness(std::make_shared<Liveness>())
{
    m_liveness->self = this;
}

CThreadInvokerSerializer::~CThreadInvokerSerializer()
{
    Stop();
    {
        // Waits for a delivery that is flushing on another thread.
        std::lock_guard<CCriticalSection> lock(m_liveness->lock);
        m_liveness->self = nullptr;
    }
    Clear();
}

bool CThreadInvokerSerializer::Invoke(Core::ICommand* command, bool owned)
{
    return m_target ? m_target->Invoke(command, owned) : false;
}

bool CThreadInvokerSerializer::IsInvokerThread()
{
    return m_target ? m_target->IsInvokerThread() : false;
}

bool CThreadInvokerSerializer::IsStarted() const
{
    std::lock_guard<CCriticalSection> run(m_runLock);
    return m_started;
}

void CThreadInvokerSerializer::PostDelivery()
{
    if (m_target)
        m_target->Post(new CDelivery(m_liveness), true);
}

bool CThreadInvokerSerializer::Post(Core::ICommand* command, bool owned)
{
    bool wasEmpty = false;
    {
        std::lock_guard<CCriticalSection> lock(m_listLock);
        if (!m_accepting)
            return false;
        wasEmpty = m_pending.empty();
        m_pending.emplace_back(command, owned);
    }
    // A non-empty list already has a delivery due; with a timer the next tick delivers.
    if (wasEmpty && !UsesTimer())
        PostDelivery();
    return true;
}

void CThreadInvokerSerializer::Flush()
{
    std::shared_ptr<Liveness> liveness = m_liveness;
    m_runLock.Lock();
    for (;;) {
        Core::TOwnership<Core::ICommand> item;
        {
            std::lock_guard<CCriticalSection> lock(m_listLock);
            if (m_pending.empty() || !m_started)
                break;
            item = std::move(m_pending.front());
            m_pending.pop_front();
        }
        if (Core::ICommand* command = item.Get())
            command->Execute();
        item.Set(nullptr); // deletes an owned command
        if (!liveness->self)
            return; // the command destroyed this serializer: touch nothing more
    }
    m_runLock.Unlock();
}

void CThreadInvokerSerializer::Start()
{
    bool post = false;
    {
        std::lock_guard<CCriticalSection> run(m_runLock);
        m_started = true;
        if (UsesTimer()) {
            m_timerRegistered = true;
            m_timerProvider->AddTimer(m_refreshTime.load(), this);
        } else {
            std::lock_guard<CCriticalSection> lock(m_listLock);
            post = !m_pending.empty();
        }
    }
    if (post)
        PostDelivery();
}

void CThreadInvokerSerializer::Stop()
{
    bool removeTimer = false;
    {
        std::lock_guard<CCriticalSection> run(m_runLock);
        m_started = false;
        removeTimer = m_timerRegistered;
        m_timerRegistered = false;
    }
    // Outside the run lock: removal waits for a tick in progress, which flushes under it.
    if (removeTimer && m_timerProvider)
        m_timerProvider->RemoveTimer(this, false);
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds)
{
    if (milliseconds == m_refreshTime.load())
        return;
    if (IsStarted()) {
        Stop(); // removes the timer registered under the previous refresh time
        m_refreshTime.store(milliseconds);
        Start();
    } else {
        m_refreshTime.store(milliseconds);
    }
}

void CThreadInvokerSerializer::Drain()
{
    {
        std::lock_guard<CCriticalSection> lock(m_listLock);
        m_accepting = false;
    }
    Flush();
    Clear();
    std::lock_guard<CCriticalSection> lock(m_listLock);
    m_accepting = true;
}

void CThreadInvokerSerializer::Clear()
{
    std::deque<Core::TOwnership<Core::ICommand>> dropped;
    {
        std::lock_guard<CCriticalSection> run(m_runLock);
        std::lock_guard<CCriticalSection> lock(m_listLock);
        dropped.swap(m_pending);
    }
    // Owned commands are deleted with their holders, outside the locks.
}

} // namespace Vesk::System
