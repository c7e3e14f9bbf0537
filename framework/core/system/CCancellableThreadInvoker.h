#pragma once

#include <atomic>
#include <list>
#include <memory>

#include "framework/core/core/TOwnership.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::System {

// Forwards to a target invoker, but posts can be refused (SetEnabled (false))
// and what is still pending can be settled at once (RunPendingNow). Owners
// stop it by SetEnabled (false), RunPendingNow, then delete it.
class CCancellableThreadInvoker : public virtual IThreadInvoker {
public:
    class CCancellableCommand;
    class CCancellableCommandWrapper;

    explicit CCancellableThreadInvoker(IThreadInvoker* target);
    // Cancels what is still pending: wrappers the target delivers later do nothing.
    ~CCancellableThreadInvoker() override;

    CCancellableThreadInvoker(const CCancellableThreadInvoker&) = delete;
    CCancellableThreadInvoker& operator=(const CCancellableThreadInvoker&) = delete;

    // Not cancellable: forwarded unchanged.
    bool Invoke(Core::ICommand* command, bool owned) override;
    // False (the caller keeps its command) when not accepting.
    bool Post(Core::ICommand* command, bool owned) override;
    bool IsInvokerThread() override;

    void SetEnabled(bool accepting);
    // Runs every pending command now, on the calling thread; each runs exactly
    // once, whether here or from the target.
    void RunPendingNow();

    // State shared with the commands in flight; it outlives the invoker when
    // the target still holds wrappers.
    struct Shared {
        CCriticalSection lock;
        std::list<CCancellableCommand*> pending;
        bool accepting = true;
    };

private:
    IThreadInvoker* m_target;
    std::shared_ptr<Shared> m_shared;
};

// The caller's command, referenced by the pending list and by the wrapper posted to the target.
class CCancellableThreadInvoker::CCancellableCommand : public Core::ICommand {
public:
    CCancellableCommand(Core::ICommand* command, bool owned, std::shared_ptr<Shared> shared);
    ~CCancellableCommand() override = default;

    // Runs the inner command unless done; then leaves the pending list.
    void Execute() override;
    void AddReference() { m_references.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    friend class CCancellableThreadInvoker;

    // Runs the inner command once; later calls wait for a run in progress and do nothing.
    void RunOnce();
    // Marks it done without running (the invoker went away).
    void Cancel();

    Core::TOwnership<Core::ICommand> m_command;
    bool m_done = false;        // under m_runLock
    CCriticalSection m_runLock; // serialises the run with RunPendingNow
    std::atomic<int> m_references{1};
    std::shared_ptr<Shared> m_shared;
    bool m_inList = true; // under m_shared->lock; cleared when the invoker lets go
};

// What the target receives (owned): one reference to a cancellable command.
class CCancellableThreadInvoker::CCancellableCommandWrapper : public Core::ICommand {
public:
    explicit CCancellableCommandWrapper(CCancellableCommand* command) : m_command(command) { m_command->AddReference(); }
    ~CCancellableCommandWrapper() override { m_command->Release(); }
    void Execute() override { m_command->Execute(); }

private:
    CCancellableCommand* m_command;
};

} // namespace Vesk::System
