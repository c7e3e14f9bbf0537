#pragma once
// An invoker whose "thread" is whoever calls RunPending: posts queue up until
// the test delivers them. Invoke runs at once. Thread-safe.
#include <deque>
#include <mutex>

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::TestSupport {

class CQueueInvoker : public virtual System::IThreadInvoker {
public:
    CQueueInvoker() = default;
    // Drops what was never delivered (deleting owned commands).
    ~CQueueInvoker() override = default;

    bool Invoke(Core::ICommand* command, bool owned) override;
    bool Post(Core::ICommand* command, bool owned) override;
    bool IsInvokerThread() override;

    // Delivers queued commands in order, including those posted meanwhile;
    // returns how many ran.
    int RunPending();
    // Drops the queue without running it (deleting owned commands).
    void Drop();
    int GetPendingCount() const;
    int GetPostCount() const;
    void SetIsInvokerThread(bool value);

private:
    mutable std::mutex m_mutex;
    std::deque<Core::TOwnership<Core::ICommand>> m_queue;
    int m_postCount = 0;
    bool m_isInvokerThread = true;
};

} // namespace Vesk::TestSupport
