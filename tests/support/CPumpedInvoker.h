#pragma once
// An invoker for a thread that a test drives itself, as a GUI thread is driven by its run loop:
// the thread that built it is its thread. Invoke there runs at once; Invoke from another thread
// queues the command and waits until the owner's RunPending has run it; Post always queues.
// Any thread, except RunPending (the owner's thread).
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::TestSupport {

class CPumpedInvoker : public virtual System::IThreadInvoker {
public:
    CPumpedInvoker() = default;
    // Drops what was never run (deleting owned commands); nobody may wait in Invoke any more.
    ~CPumpedInvoker() override = default;

    bool Invoke(Core::ICommand* command, bool owned) override;
    bool Post(Core::ICommand* command, bool owned) override;
    bool IsInvokerThread() override { return std::this_thread::get_id() == m_owner; }

    // The owner's thread. Runs the queued commands in order, including those queued meanwhile;
    // answers how many ran.
    int RunPending();

private:
    struct SQueued {
        Core::TOwnership<Core::ICommand> command;
        bool* done = nullptr; // an Invoke waiting for the command, or null
    };

    const std::thread::id m_owner = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_ran;
    std::deque<SQueued> m_queue;
};

} // namespace Vesk::TestSupport
