/*
 * Carries ticks from one thread to another by posting a small delivery object for a timer's
 * command. The adapter's Execute runs on the tick thread and decides whether to post; the
 * delivery's Execute runs on the invoker's thread and calls the command. Both work on a shared
 * state with two locks, so that a tick takes only idleLock and does not wait for a running
 * command.
 */
#include "framework/core/system/CTimerWithThreadSynchronization.h"

#include <mutex>

namespace Vesk::System {

namespace {

// Posted to the invoker (owned by it) for one tick.
class CThreadSyncDelivery : public Core::ICommand {
public:
    explicit CThreadSyncDelivery(std::shared_ptr<CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SharedState> state)
        : m_state(std::move(state))
    {
    }

    void Execute() override
    {
        auto& state = *m_state;
        std::lock_guard<CCriticalSection> run(state.runLock);
        if (!state.active || !state.command)
            return;
        {
            std::lock_guard<CCriticalSection> idle(state.idleLock);
            // Set before the command runs, so a tick that comes meanwhile can post the next
            // delivery.
            state.idle = true;
        }
        state.command->Execute();
    }

private:
    // Keeps the state alive for a delivery still queued after its adapter is deleted.
    std::shared_ptr<CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SharedState> m_state;
};

} // namespace

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(Core::ICommand* command,
                                                                                      IThreadInvoker* invoker)
    : m_state(std::make_shared<SharedState>()), m_invoker(invoker)
{
    m_state->command = command;
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute()
{
    {
        std::lock_guard<CCriticalSection> lock(m_state->idleLock);
        // The first tick posts. If that delivery stays queued, ticks 2 to 17 raise skipped to 16
        // and tick 18 posts again.
        if (!m_state->idle && m_state->skipped < kMaxSkippedTicks) {
            ++m_state->skipped; // the previous delivery has not run yet
            return;
        }
        m_state->idle = false;
        m_state->skipped = 0;
    }
    // Posted after idleLock is released, because the delivery takes that lock too.
    if (m_invoker)
        m_invoker->Post(new CThreadSyncDelivery(m_state), true);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Cancel()
{
    std::lock_guard<CCriticalSection> run(m_state->runLock);
    m_state->active = false;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* tickProvider, IThreadInvoker* invoker)
    : m_tickProvider(tickProvider), m_invoker(invoker)
{
    m_adapters.max_load_factor(1.0f);
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
    for (auto& [command, adapter] : m_adapters) {
        // Cancelled before removal, as a delivery may already be queued; the commands themselves
        // are not deleted here.
        adapter->Cancel();
        if (m_tickProvider)
            m_tickProvider->RemoveTimer(adapter, true); // waits for a tick in progress, deletes the adapter
        else
            delete adapter;
    }
    m_adapters.clear();
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, Core::ICommand* command)
{
    if (!command)
        return;
    CThreadSyncCommandAdapter*& adapter = m_adapters[command];
    if (!adapter)
        adapter = new CThreadSyncCommandAdapter(command, m_invoker);
    if (m_tickProvider)
        m_tickProvider->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(Core::ICommand* command, bool deleteCommand)
{
    auto found = m_adapters.find(command);
    if (found != m_adapters.end()) {
        CThreadSyncCommandAdapter* adapter = found->second;
        m_adapters.erase(found);
        // Must come before the command is deleted below, since a delivery running on another
        // thread may still be using it.
        adapter->Cancel();
        if (m_tickProvider)
            m_tickProvider->RemoveTimer(adapter, true);
        else
            delete adapter;
    }
    if (deleteCommand)
        delete command;
}

} // namespace Vesk::System
