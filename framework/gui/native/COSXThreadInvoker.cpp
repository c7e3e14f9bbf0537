/*
 * Hands commands to a target loop's thread through holders kept in a set. Prepare registers a
 * holder, then Invoke or Post queues a lambda that leads through OnCallback to RunCallback on the
 * loop's thread. Whoever erases a holder from the set gains the right to run or delete it, so
 * running, dropping and detaching cannot both claim one. The execution lock covers a whole command
 * run and is taken before the set lock.
 */
#include "framework/gui/native/COSXThreadInvoker.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/GUIUtilities.h"
#include <memory>
#include <mutex>

namespace Vesk::GUI {

struct COSXThreadInvoker::CPendingCommand : Core::TOwnership<Core::ICommand> {
    CPendingCommand(Core::ICommand* command, bool owned) : TOwnership(command, owned) {}
    std::shared_ptr<CCallbackObject> callback;
    COSXThreadInvoker* invoker = nullptr;
    bool* ran = nullptr; // Invoke's flag: set when the command has run
};

// An instance of the run-time callback class: holds its holder until it runs or is detached.
struct COSXThreadInvoker::CCallbackObject {
    Native::RuntimeClass cls = nullptr;
    COSXThreadInvoker* invoker = nullptr;
    // Nulled before the holder is deleted: the queued lambda keeps this object alive longer than
    // the holder, and a late call must find nothing to run.
    std::atomic<CPendingCommand*> callbackData{nullptr};

    void OnCallback()
    {
        if (CPendingCommand* holder = callbackData.load())
            invoker->RunCallback(holder);
    }
};

namespace {

constexpr const char* kCallbackClassName = "COSXThreadInvoker_ObjCCallback";

} // namespace

COSXThreadInvoker::COSXThreadInvoker(Native::CNativeLoop* targetThread) : m_targetThread(targetThread) {}

COSXThreadInvoker::~COSXThreadInvoker()
{
    DetachPendingCommands();
}

void COSXThreadInvoker::SetTargetThread(Native::CNativeLoop* targetThread)
{
    // Commands already posted stay queued on the loop they were given to; only later ones go to
    // the new target.
    m_targetThread.store(targetThread);
}

bool COSXThreadInvoker::IsInvokerThread()
{
    Native::CNativeLoop* target = m_targetThread.load();
    return target && target->IsLoopThread();
}

COSXThreadInvoker::CPendingCommand* COSXThreadInvoker::CreateHolder(Core::ICommand* command, bool owned, bool* ran)
{
    auto* holder = new CPendingCommand(command, owned);
    holder->invoker = this;
    holder->ran = ran;
    // Without the class the holder keeps a null callback, which Prepare takes as failure.
    if (Native::RuntimeClass cls = GetModuleClass(kCallbackClassName, nullptr)) {
        holder->callback = std::make_shared<CCallbackObject>();
        holder->callback->cls = cls;
        holder->callback->invoker = this;
        holder->callback->callbackData.store(holder);
    }
    return holder;
}

bool COSXThreadInvoker::Enqueue(CPendingCommand* holder)
{
    std::lock_guard lock(m_setLock);
    m_pending.insert(holder);
    return true;
}

bool COSXThreadInvoker::DropHolder(CPendingCommand* holder)
{
    {
        std::lock_guard lock(m_setLock);
        // False means RunCallback, a flush or a detach took the holder first, so it must not be
        // touched here.
        if (m_pending.erase(holder) == 0)
            return false;
    }
    if (holder->callback)
        holder->callback->callbackData.store(nullptr);
    delete holder;
    return true;
}

COSXThreadInvoker::CPendingCommand* COSXThreadInvoker::Prepare(Core::ICommand* command, bool owned, bool* ran,
                                                               Native::CNativeLoop*& target)
{
    if (!m_targetThread.load()) {
        if (owned)
            delete command;
        return nullptr;
    }
    CPendingCommand* holder = CreateHolder(command, owned, ran);
    if (!holder->callback) {
        delete holder; // nothing could carry the command to the target thread
        return nullptr;
    }
    Enqueue(holder);
    // Read after the insert because FlushPendingCommands clears the target before it takes the set
    // lock. A holder inserted before the flush is run by it; one inserted after sees null here and
    // is dropped.
    target = m_targetThread.load();
    if (!target) {
        DropHolder(holder); // unbound meanwhile
        return nullptr;
    }
    return holder;
}

bool COSXThreadInvoker::Invoke(Core::ICommand* command, bool owned)
{
    bool ran = false;
    Native::CNativeLoop* target = nullptr;
    CPendingCommand* holder = Prepare(command, owned, &ran, target);
    if (!holder)
        return false;
    std::shared_ptr<CCallbackObject> callback = holder->callback;
    if (!target->PostAndWait([callback] { callback->OnCallback(); })) {
        // The loop went away before running it. When the callback took the holder meanwhile, wait
        // until it has finished with this frame's flag.
        if (!DropHolder(holder))
            std::lock_guard execution(m_executionLock);
    }
    // Still false when the command was detached: the queued lambda then ran but found no holder.
    return ran;
}

bool COSXThreadInvoker::Post(Core::ICommand* command, bool owned)
{
    Native::CNativeLoop* target = nullptr;
    CPendingCommand* holder = Prepare(command, owned, nullptr, target);
    if (!holder)
        return false;
    std::shared_ptr<CCallbackObject> callback = holder->callback;
    uint32_t modes = Native::kCommonRunLoopModes;
    // Both tests matter: a post from a worker thread to the main loop keeps the common modes.
    if (target->IsLoopThread() && target == &Native::CNativeLoop::Main())
        modes = Native::kDefaultRunLoopMode | Native::kModalPanelRunLoopMode;
    target->Post([callback] { callback->OnCallback(); }, modes);
    return true;
}

void COSXThreadInvoker::RunCallback(CPendingCommand* holder)
{
    // Held until the flag is written and the holder deleted. Invoke waits on this lock before its
    // frame ends, and a detach from another thread waits for the running command.
    std::lock_guard execution(m_executionLock);
    {
        std::lock_guard lock(m_setLock);
        // Looks the pointer up before dereferencing it, since the holder may have been deleted
        // after OnCallback loaded it.
        if (m_pending.erase(holder) == 0)
            return;
    }
    if (Core::ICommand* command = holder->Get())
        command->Execute();
    if (holder->ran)
        *holder->ran = true;
    holder->callback->callbackData.store(nullptr);
    delete holder;
}

// The caller holds both locks. The ran flags stay untouched, so an Invoke whose command is
// detached answers false.
void COSXThreadInvoker::DetachLocked()
{
    for (CPendingCommand* holder : m_pending) {
        if (holder->callback)
            holder->callback->callbackData.store(nullptr);
        delete holder;
    }
    m_pending.clear();
}

void COSXThreadInvoker::DetachPendingCommands()
{
    std::lock_guard execution(m_executionLock);
    std::lock_guard lock(m_setLock);
    DetachLocked();
}

void COSXThreadInvoker::FlushPendingCommands()
{
    // Unbound first, so that Prepare refuses new commands while the pending ones run.
    m_targetThread.store(nullptr);
    std::lock_guard execution(m_executionLock);
    std::lock_guard lock(m_setLock);
    // The set sorts by pointer, so commands need not run in the order they were posted.
    for (CPendingCommand* holder : m_pending) {
        if (Core::ICommand* command = holder->Get())
            command->Execute();
        if (holder->ran)
            *holder->ran = true;
    }
    DetachLocked();
}

} // namespace Vesk::GUI
