#include "framework/core/system/CWaitableEvent.h"

#include <chrono>
#include <cmath>

namespace Vesk::System {

CWaitableEvent::CWaitableEvent(bool initiallySignalled) : m_signalled(initiallySignalled) {}

bool CWaitableEvent::Wait(int milliseconds)
{
    if (milliseconds < 0)
        return WaitNanoseconds(-1);
    return WaitNanoseconds(static_cast<long long>(milliseconds) * 1000000LL);
}

bool CWaitableEvent::Wait(double milliseconds)
{
    if (std::isnan(milliseconds) || milliseconds < 0.0)
        return WaitNanoseconds(-1);
    const double nanos = std::nearbyint(milliseconds * 1e6);
    // Beyond what the steady clock can add without overflow counts as no limit.
    if (nanos >= 9.0e18)
        return WaitNanoseconds(-1);
    return WaitNanoseconds(static_cast<long long>(nanos));
}

bool CWaitableEvent::WaitNanoseconds(long long nanoseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (nanoseconds < 0) {
        m_condition.wait(lock, [this] { return m_signalled.load(); });
    } else {
        const auto now = std::chrono::steady_clock::now();
        const long long headroom =
            std::chrono::steady_clock::time_point::max().time_since_epoch().count() - now.time_since_epoch().count();
        if (nanoseconds >= headroom) {
            m_condition.wait(lock, [this] { return m_signalled.load(); });
            m_signalled.exchange(false);
            return true;
        }
        const auto deadline = now + std::chrono::nanoseconds(nanoseconds);
        if (!m_condition.wait_until(lock, deadline, [this] { return m_signalled.load(); }))
            return false;
    }
    // An exchange, so that a Set that found the flag already raised (and so
    // only confirmed it) is seen complete by this wait.
    m_signalled.exchange(false);
    return true;
}

bool CWaitableEvent::Set()
{
    // Already signalled: the signals merge, and no waiter can be blocked. The
    // flag is confirmed by a read-modify-write, so that the wait that consumes
    // it also sees what this caller did before Set. Nothing of the event is
    // touched afterwards.
    bool raised = true;
    if (m_signalled.compare_exchange_strong(raised, true, std::memory_order_acq_rel))
        return true;
    // Raise and notify under the mutex: a waiter may destroy the event as soon
    // as its wait returns.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled.store(true);
    m_condition.notify_one();
    return true;
}

} // namespace Vesk::System
