/*
 * Counts holds on one process-wide message-loop thread under a mutex, with each holder object
 * caching its pointer in m_thread.
 */
#include "audio/plugin/CSharedMessageLoopThread.h"

#include <mutex>

namespace Vesk::Audio::Plugin {

namespace {
struct CShared {
    std::mutex mutex;
    System::CMessageLoopThread* thread = nullptr;
    int users = 0;
};

CShared& Shared()
{
    static CShared shared;
    return shared;
}
} // namespace

System::CMessageLoopThread& CSharedMessageLoopThread::Get()
{
    // Repeated calls on one holder count once, so a single Release balances them.
    if (m_thread != nullptr)
        return *m_thread;
    CShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.users++ == 0)
        shared.thread = new System::CMessageLoopThread();
    m_thread = shared.thread;
    return *m_thread;
}

void CSharedMessageLoopThread::Release()
{
    if (m_thread == nullptr)
        return;
    CShared& shared = Shared();
    System::CMessageLoopThread* last = nullptr;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (--shared.users == 0) {
            last = shared.thread;
            shared.thread = nullptr;
        }
    }
    m_thread = nullptr;
    // Deleting after the mutex is free keeps other holders from waiting on the thread's
    // destruction; a Get in that gap sees zero users and creates a new thread.
    delete last;
}

int CSharedMessageLoopThread::GetUserCount()
{
    CShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.users;
}

} // namespace Vesk::Audio::Plugin
