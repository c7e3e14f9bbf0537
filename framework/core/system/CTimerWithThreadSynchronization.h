#pragma once

#include <memory>
#include <unordered_map>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::System {

// Ticks come from one thread (the tick provider's); each timer's command runs
// on the invoker's thread. A timer never has more than one delivery waiting:
// ticks are dropped while one waits, and every 17th consecutive tick posts a
// fresh delivery. Timers are added and removed on the invoker's thread.
class CTimerWithThreadSynchronization : public virtual ITimerProvider {
public:
    class CThreadSyncCommandAdapter;

    CTimerWithThreadSynchronization(ITimerProvider* tickProvider, IThreadInvoker* invoker);
    // Removes every timer from the tick provider; deliveries still queued at
    // the invoker then do nothing.
    ~CTimerWithThreadSynchronization() override;

    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand* command, bool deleteCommand) override;

    // Number of consecutive ticks dropped before a new delivery is posted.
    static constexpr int kMaxSkippedTicks = 16;

private:
    ITimerProvider* m_tickProvider;
    IThreadInvoker* m_invoker;
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> m_adapters;
};

// Registered with the tick provider for one timer; its Execute runs on each tick.
class CTimerWithThreadSynchronization::CThreadSyncCommandAdapter : public virtual Core::ICommand {
public:
    // State shared with the deliveries in flight, so that a delivery that
    // outlives its timer (or its synchroniser) finds it cancelled instead of
    // reaching a destroyed object or a new command at a reused address.
    struct SharedState {
        Core::ICommand* command;
        CCriticalSection idleLock; // guards idle and skipped
        bool idle = true;
        int skipped = 0;
        CCriticalSection runLock; // held while a delivery runs the command
        bool active = true;       // cleared under runLock when the timer goes
    };

    CThreadSyncCommandAdapter(Core::ICommand* command, IThreadInvoker* invoker);
    ~CThreadSyncCommandAdapter() override = default;

    void Execute() override;
    // Stops every delivery of this timer, waiting for one that is running on another thread.
    void Cancel();

private:
    std::shared_ptr<SharedState> m_state;
    IThreadInvoker* m_invoker;
};

} // namespace Vesk::System
