/*
 * Turns nested begin/end pairs into one outer state change by counting levels. Each begin acquires
 * the locks before it counts, and a nested one then gives its extra holds back, leaving those of
 * the outermost begin. The end that brings the count to zero runs the closing steps and releases
 * the locks in reverse order.
 */
#include "audio/plugin/state/CStateChangeNesting.h"

#include <mutex>

namespace Vesk::Audio::Plugin {

CStateChangeNesting::CStateChangeNesting(System::CCriticalSection& stateLock, IStateChangeSteps& steps)
    : m_stateLock(stateLock), m_steps(steps)
{
}

void CStateChangeNesting::Begin()
{
    // Recursive: an inner begin on the thread that holds the locks passes at once.
    if (m_outerLock != nullptr)
        m_outerLock->Lock();
    m_stateLock.Lock();
    Count();
}

bool CStateChangeNesting::TryBegin()
{
    if (m_outerLock != nullptr && !m_outerLock->TryLock())
        return false;
    if (!m_stateLock.TryLock()) {
        // The outer lock was already taken above, so it must be returned for a failed attempt to
        // change nothing.
        UnlockOuter();
        return false;
    }
    Count();
    return true;
}

void CStateChangeNesting::UnlockOuter()
{
    if (m_outerLock != nullptr)
        m_outerLock->Unlock();
}

void CStateChangeNesting::Count()
{
    int previous = 0;
    {
        // The counter lock covers the increment alone and is free again before the step or the
        // unlocks run.
        std::lock_guard<System::CCriticalSection> guard(m_counterLock);
        previous = m_depth++;
    }
    if (previous == 0) {
        m_steps.OnStateChangeBegun();
        return;
    }
    // Nested: the outermost begin keeps the one hold of each lock.
    m_stateLock.Unlock();
    UnlockOuter();
}

void CStateChangeNesting::End()
{
    if (EndBeforeNotice())
        NotifyEnded();
}

bool CStateChangeNesting::EndBeforeNotice()
{
    int previous = 0;
    {
        std::lock_guard<System::CCriticalSection> guard(m_counterLock);
        previous = m_depth;
        if (m_depth > 0)
            --m_depth;
    }
    // With depth 2, the first end sees 2 and stops here; the second sees 1 and closes the change.
    // An end without a begin sees 0 and touches no lock.
    if (previous != 1)
        return false;
    m_steps.OnStateChangeEnding();
    m_stateLock.Unlock();
    return true;
}

void CStateChangeNesting::NotifyEnded()
{
    m_steps.OnStateChangeEnded();
    UnlockOuter();
}

int CStateChangeNesting::GetDepth() const
{
    std::lock_guard<System::CCriticalSection> guard(m_counterLock);
    return m_depth;
}

} // namespace Vesk::Audio::Plugin
