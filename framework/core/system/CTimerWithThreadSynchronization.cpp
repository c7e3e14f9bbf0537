#include "framework/core/system/CTimerWithThreadSynchronization.h"

#include <mutex>

namespace Vesk::System {

namespace {

// Posted to the invoker (owned by it) for one tick.
class CThreadSyncDelivery : public Core::ICommand {
public:
    explicit CThreadSyncDelivery(std::shared_ptr<CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SharedState> state)
        : m_State(std::move(state)) {}

    void Execute() override {
        auto& state = *m_State;
        std::lock_guard<CCriticalSection> run(state.runLock);
        if (!state.active || !state.command)
            return;
        {
            std::lock_guard<CCriticalSection> idle(state.idleLock);
            state.idle = true;
        }
        state.command->Execute();
    }

private:
    std::shared_ptr<CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SharedState> m_State;
};

} // namespace

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(Core::ICommand* command,
                                                                                       IThreadInvoker* invoker)
    : m_State(std::make_shared<SharedState>()), m_Invoker(invoker) {
    m_State->command = command;
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute() {
    {
        std::lock_guard<CCriticalSection> lock(m_State->idleLock);
        if (!m_State->idle && m_State->skipped < kMaxSkippedTicks) {
            ++m_State->skipped; // the previous delivery has not run yet
            return;
        }
        m_State->idle = false;
        m_State->skipped = 0;
    }
    if (m_Invoker)
        m_Invoker->Post(new CThreadSyncDelivery(m_State), true);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Cancel() {
    std::lock_guard<CCriticalSection> run(m_State->runLock);
    m_State->active = false;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* tickProvider,
                                                                 IThreadInvoker* invoker)
    : m_TickProvider(tickProvider), m_Invoker(invoker) {
    m_Adapters.max_load_factor(1.0f);
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
    for (auto& [command, adapter] : m_Adapters) {
        adapter->Cancel();
        if (m_TickProvider)
            m_TickProvider->RemoveTimer(adapter, true); // waits for a tick in progress, deletes the adapter
        else
            delete adapter;
    }
    m_Adapters.clear();
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, Core::ICommand* command) {
    if (!command)
        return;
    CThreadSyncCommandAdapter*& adapter = m_Adapters[command];
    if (!adapter)
        adapter = new CThreadSyncCommandAdapter(command, m_Invoker);
    if (m_TickProvider)
        m_TickProvider->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(Core::ICommand* command, bool deleteCommand) {
    auto found = m_Adapters.find(command);
    if (found != m_Adapters.end()) {
        CThreadSyncCommandAdapter* adapter = found->second;
        m_Adapters.erase(found);
        adapter->Cancel();
        if (m_TickProvider)
            m_TickProvider->RemoveTimer(adapter, true);
        else
            delete adapter;
    }
    if (deleteCommand)
        delete command;
}

} // namespace Vesk::System
