#pragma once

#include <atomic>
#include <deque>
#include <memory>

#include "framework/core/core/IRefreshTime.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::System {

// Batches the commands posted to it into one delivery on the target's thread:
// one timer tick per refresh period when it has a timer provider and a refresh
// time, otherwise one post to the target for any number of posts made before
// that delivery runs.
class CThreadInvokerSerializer : public virtual IThreadInvoker, public virtual Core::ICommand, public virtual Core::IRefreshTime {
public:
    CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider, int refreshTimeMs);
    // Stops (removing its timer), cancels a delivery still queued at the
    // target and deletes what is pending.
    ~CThreadInvokerSerializer() override;

    CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
    CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

    bool Invoke(Core::ICommand* command, bool owned) override;
    // False (the caller keeps its command) while not accepting.
    bool Post(Core::ICommand* command, bool owned) override;
    bool IsInvokerThread() override;
    // Runs the pending commands in order while started.
    virtual void Flush();
    void Execute() override { Flush(); }
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime.load(); }

    void Start();
    void Stop();
    // Flushes once with posts refused, then drops whatever is left.
    void Drain();
    // Deletes every pending command.
    void Clear();

    bool IsStarted() const;

private:
    struct Liveness {
        CCriticalSection lock;
        CThreadInvokerSerializer* self;
    };
    class CDelivery;

    bool UsesTimer() const { return m_refreshTime.load() > 0 && m_timerProvider; }
    void PostDelivery();

    std::deque<Core::TOwnership<Core::ICommand>> m_pending;
    ITimerProvider* m_timerProvider;
    IThreadInvoker* m_target;
    CCriticalSection m_listLock;
    mutable CCriticalSection m_runLock;
    std::atomic<int> m_refreshTime;
    bool m_started = false;         // under m_runLock
    bool m_accepting = true;        // under m_listLock
    bool m_timerRegistered = false; // under m_runLock
    std::shared_ptr<Liveness> m_liveness;
};

} // namespace Vesk::System
