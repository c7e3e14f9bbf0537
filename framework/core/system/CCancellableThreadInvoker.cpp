#include "framework/core/system/CCancellableThreadInvoker.h"

#include <mutex>

namespace Vesk::System {

CCancellableThreadInvoker::CCancellableCommand::CCancellableCommand(Core::ICommand* command, bool owned,
                                                                   std::shared_ptr<Shared> shared)
    : m_Command(command, owned), m_Shared(std::move(shared)) {}

void CCancellableThreadInvoker::CCancellableCommand::RunOnce() {
    std::lock_guard<CCriticalSection> run(m_RunLock);
    if (m_Done)
        return;
    m_Done = true;
    if (Core::ICommand* command = m_Command.Get())
        command->Execute();
}

void CCancellableThreadInvoker::CCancellableCommand::Cancel() {
    std::lock_guard<CCriticalSection> run(m_RunLock);
    m_Done = true;
}

void CCancellableThreadInvoker::CCancellableCommand::Execute() {
    RunOnce();
    bool dropListReference = false;
    {
        std::lock_guard<CCriticalSection> lock(m_Shared->lock);
        if (m_InList) {
            m_InList = false;
            m_Shared->pending.remove(this);
            dropListReference = true;
        }
    }
    if (dropListReference)
        Release(); // the caller (a wrapper) still holds its own reference
}

CCancellableThreadInvoker::CCancellableThreadInvoker(IThreadInvoker* target)
    : m_Target(target), m_Shared(std::make_shared<Shared>()) {}

CCancellableThreadInvoker::~CCancellableThreadInvoker() {
    std::list<CCancellableCommand*> pending;
    {
        std::lock_guard<CCriticalSection> lock(m_Shared->lock);
        m_Shared->accepting = false;
        pending.swap(m_Shared->pending);
        for (CCancellableCommand* command : pending)
            command->m_InList = false;
    }
    for (CCancellableCommand* command : pending) {
        command->Cancel();
        command->Release();
    }
}

bool CCancellableThreadInvoker::Invoke(Core::ICommand* command, bool owned) {
    return m_Target ? m_Target->Invoke(command, owned) : false;
}

bool CCancellableThreadInvoker::Post(Core::ICommand* command, bool owned) {
    CCancellableCommand* cancellable = nullptr;
    {
        std::lock_guard<CCriticalSection> lock(m_Shared->lock);
        if (!m_Shared->accepting || !m_Target)
            return false;
        cancellable = new CCancellableCommand(command, owned, m_Shared);
        m_Shared->pending.push_back(cancellable);
        // The wrapper's reference is taken before the list's can be dropped elsewhere.
        cancellable->AddReference();
    }
    auto* wrapper = new CCancellableCommandWrapper(cancellable);
    cancellable->Release(); // the wrapper now holds the reference taken above
    return m_Target->Post(wrapper, true);
}

bool CCancellableThreadInvoker::IsInvokerThread() { return m_Target ? m_Target->IsInvokerThread() : false; }

void CCancellableThreadInvoker::SetEnabled(bool accepting) {
    std::lock_guard<CCriticalSection> lock(m_Shared->lock);
    m_Shared->accepting = accepting;
}

void CCancellableThreadInvoker::RunPendingNow() {
    std::list<CCancellableCommand*> pending;
    {
        std::lock_guard<CCriticalSection> lock(m_Shared->lock);
        pending.swap(m_Shared->pending);
        for (CCancellableCommand* command : pending)
            command->m_InList = false;
    }
    // Run outside the list lock: a command may post again. A command that the
    // target is running right now is waited for, not run twice.
    for (CCancellableCommand* command : pending) {
        command->RunOnce();
        command->Release();
    }
}

} // namespace Vesk::System
