#include "framework/core/system/CThread.h"

#include <sched.h>
#include <unistd.h>

#include "platform/hosttime/HostTime.h"
#include "platform/threadpolicy/ThreadPolicy.h"

namespace Vesk::System {

CThread::~CThread()
{
    m_function = nullptr;
    m_trampoline = nullptr;
}

void* CThread::Entry(void* self)
{
    auto* thread = static_cast<CThread*>(self);
    if (thread->m_function && thread->m_owner && thread->m_trampoline)
        thread->m_trampoline(thread->m_function, thread->m_owner);
    return nullptr;
}

int CThread::ComputeSchedulingPriority(int minPriority, int maxPriority, float priority)
{
    return minPriority + static_cast<int>(static_cast<float>(maxPriority - minPriority) * priority);
}

void CThread::Start(float priority)
{
    ThreadHandle handle{};
    if (pthread_create(&handle, nullptr, &CThread::Entry, this) != 0)
        return;
    m_handle = handle;
    m_hasHandle.store(true, std::memory_order_release);
    if (priority < 0.0f)
        return;
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(handle, &policy, &param) == 0) {
        param.sched_priority =
            ComputeSchedulingPriority(sched_get_priority_min(policy), sched_get_priority_max(policy), priority);
        pthread_setschedparam(handle, policy, &param); // failures are ignored
    }
    if (priority >= 1.0f) {
        const auto timebase = Platform::HostTime::GetTimebase();
        Platform::ThreadPolicy::SetTimeConstraintPolicy(
            handle, Platform::ThreadPolicy::ComputeTimeConstraint(timebase.numer, timebase.denom));
    }
}

void CThread::Cancel()
{
    if (m_hasHandle.load(std::memory_order_acquire))
        pthread_cancel(m_handle);
}

bool CThread::IsCurrentThread() const
{
    return m_hasHandle.load(std::memory_order_acquire) && pthread_equal(m_handle, pthread_self()) != 0;
}

void CThread::Join()
{
    // A handle is joined once; a second Join without a new Start does nothing.
    if (m_hasHandle.exchange(false, std::memory_order_acq_rel))
        pthread_join(m_handle, nullptr);
}

ThreadHandle CThread::GetHandle() const
{
    return m_handle;
}

ThreadHandle GetCurrentThreadHandle()
{
    return pthread_self();
}

void JoinThread(ThreadHandle handle)
{
    pthread_join(handle, nullptr);
}

bool ThreadHandlesEqual(ThreadHandle a, ThreadHandle b)
{
    return pthread_equal(a, b) != 0;
}

int LogicalProcessorCountFromSystemValue(long value)
{
    if (value < 1 || value > 0x7fffffffL)
        return 1;
    return static_cast<int>(value);
}

int GetLogicalProcessorCount()
{
    return LogicalProcessorCountFromSystemValue(sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace Vesk::System
