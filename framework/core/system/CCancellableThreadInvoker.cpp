#include "framework/core/system/CCancellableThreadInvoker.h"

#include <mutex>

namespace Vesk::System {

CCancellableThreadInvoker::CCancellableCommand::CCancellableCommand(Core::ICommand* command, bool owned,
                                                                    std::shared_ptr<Shared> shared)
    : m_command(command, owned), m_shared(std::move(shared))
{
}

void CCancellableThreadInvoker::CCancellableCommand::RunOnce()
{
    std::lock_guard<CCriticalSection> run(m_runLock);
    if (m_done)
        return;
    m_done = true;
    if (Core::ICommand* command = m_command.Get())
        command->Execute();
}

void CCancellableThreadInvoker::CCancellableCommand::Cancel()
{
    std::lock_guard<CCriticalSection> run(m_runLock);
    m_done = true;
}

void CCancellableThreadInvoker::CCancellableCommand::Execute()
{
    RunOnce();
    bool dropListReference = false;
    {
        std::lock_guard<CCriticalSection> lock(m_shared->lock);
        if (m_inList) {
            m_inList = false;
            m_shared->pending.remove(this);
            dropListReference = true;
        }
    }
    if (dropListReference)
        Release(); // the caller (a wrapper) still holds its own reference
}

CCancellableThreadInvoker::CCancellableThreadInvoker(IThreadInvoker* target)
    : m_target(target), m_shared(std::make_shared<Shared>())
{
}

CCancellableThreadInvoker::~CCancellableThreadInvoker()
{
    std::list<CCancellableCommand*> pending;
    {
        std::lock_guard<CCriticalSection> lock(m_shared->lock);
        m_shared->accepting = false;
        pending.swap(m_shared->pending);
        for (CCancellableCommand* command : pending)
            command->m_inList = false;
    }
    for (CCancellableCommand* command : pending) {
        command->Cancel();
        command->Release();
    }
}

bool CCancellableThreadInvoker::Invoke(Core::ICommand* command, bool owned)
{
    return m_target ? m_target->Invoke(command, owned) : false;
}

bool CCancellableThreadInvoker::Post(Core::ICommand* command, bool owned)
{
    CCancellableCommand* cancellable = nullptr;
    {
        std::lock_guard<CCriticalSection> lock(m_shared->lock);
        if (!m_shared->accepting || !m_target)
            return false;
        cancellable = new CCancellableCommand(command, owned, m_shared);
        m_shared->pending.push_back(cancellable);
        // The wrapper's reference is taken before the list's can be dropped elsewhere.
        cancellable->AddReference();
    }
    auto* wrapper = new CCancellableCommandWrapper(cancellable);
    cancellable->Release(); // the wrapper now holds the reference taken above
    return m_target->Post(wrapper, true);
}

bool CCancellableThreadInvoker::IsInvokerThread()
{
    return m_target ? m_target->IsInvokerThread() : false;
}

void CCancellableThreadInvoker::SetEnabled(bool accepting)
{
    std::lock_guard<CCriticalSection> lock(m_shared->lock);
    m_shared->accepting = accepting;
}

void CCancellableThreadInvoker::RunPendingNow()
{
    std::list<CCancellableCommand*> pending;
    {
        std::lock_guard<CCriticalSection> lock(m_shared->lock);
        pending.swap(m_shared->pending);
        for (CCancellableCommand* command : pending)
            command->m_inList = false;
    }
    // Run outside the list lock: a command may post again. A command that the
    // target is running right now is waited for, not run twice.
    for (CCancellableCommand* command : pending) {
        command->RunOnce();
        command->Release();
    }
}

} // namespace Vesk::System
