#pragma once
// Runs commands on one target thread's native loop, waiting for them (Invoke) or not (Post).
// Every command gets a pending holder and a small callback object of a class built at run time
// under this module's name; the callback is queued on the target loop and runs the holder's
// command unless the command was detached meanwhile.
// Invoke and Post: any thread. The target loop must keep running while another thread waits in
// Invoke. Locks: execution lock, then set lock, both recursive.
#include "framework/core/core/TOwnership.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IThreadInvoker.h"
#include <atomic>
#include <set>

namespace Vesk::GUI {

namespace Native {
class CNativeLoop;
}

class COSXThreadInvoker : public virtual System::IThreadInvoker {
public:
    // The target loop may be null (unbound: Invoke and Post fail).
    explicit COSXThreadInvoker(Native::CNativeLoop* targetThread = nullptr);
    // Detaches every pending command.
    ~COSXThreadInvoker() override;
    COSXThreadInvoker(const COSXThreadInvoker&) = delete;
    COSXThreadInvoker& operator=(const COSXThreadInvoker&) = delete;

    // Runs the command on the target thread and waits for it. True when it ran; false when the
    // invoker is unbound, no callback object could be made, or the command was detached before it
    // ran. An owned command that did not run is deleted. Any thread.
    bool Invoke(Core::ICommand* command, bool owned) override;
    // Queues the command and returns at once; true when queued. From the main thread to itself the
    // command runs only in the default and modal-panel modes, never while the mouse is tracked.
    // Any thread.
    bool Post(Core::ICommand* command, bool owned) override;
    // Any thread.
    bool IsInvokerThread() override;

    // Any thread.
    void SetTargetThread(Native::CNativeLoop* targetThread);
    // Drops every pending command unrun (owned ones deleted). Any thread.
    void DetachPendingCommands();
    // Unbinds the invoker, runs every pending command (in holder order), then detaches them.
    // Target thread.
    void FlushPendingCommands();

    // The pending-command holder; public for the callback object only.
    struct CPendingCommand;
    void RunCallback(CPendingCommand* holder);

private:
    struct CCallbackObject;
    CPendingCommand* CreateHolder(Core::ICommand* command, bool owned, bool* ran);
    // The pending holder of a command, queued in the set, with the target read again; null (an owned
    // command deleted) when the invoker is unbound or no callback object could be made.
    CPendingCommand* Prepare(Core::ICommand* command, bool owned, bool* ran, Native::CNativeLoop*& target);
    bool Enqueue(CPendingCommand* holder);
    // Removes the holder from the set when still there; deletes it then. Answers whether it was there.
    bool DropHolder(CPendingCommand* holder);
    void DetachLocked();

    std::set<CPendingCommand*> m_pending;
    System::CCriticalSection m_setLock;
    System::CCriticalSection m_executionLock;
    std::atomic<Native::CNativeLoop*> m_targetThread;
};

} // namespace Vesk::GUI
