/*
 * Makes an offline render wait until enough received samples are there, and gives up once too much
 * time has been lost. WaitForBlock adds up the demand and sleeps on a condition variable;
 * SetAvailable stores the new count under the mutex and wakes the sleeper. Flush clears the waited
 * time, which lets waiting resume after giving up.
 */
#include "product/mixer/COfflineSampleWait.h"

#include <algorithm>
#include <chrono>

namespace Vesk::Audio::DSP::Filters {

COfflineSampleWait::COfflineSampleWait()
    : m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
      })
{
}

void COfflineSampleWait::SetAvailable(int32_t samples)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_available = samples;
    }
    m_condition.notify_all();
}

void COfflineSampleWait::Flush()
{
    m_required = 0;
    SetAvailable(0);
    m_totalWaitedMs.store(0);
}

void COfflineSampleWait::WaitForBlock(int32_t n, int32_t bufferTarget, double fs)
{
    if (m_totalWaitedMs.load() > kMaxTotalWaitMs || fs <= 0.0 || n <= 0)
        return;
    m_required = m_required > INT32_MAX - n ? INT32_MAX : m_required + n;
    m_sinceLast = m_sinceLast > INT32_MAX - n ? INT32_MAX : m_sinceLast + n;
    const int32_t interval = m_interval.load();
    if (m_sinceLast < interval)
        return;
    m_sinceLast = interval > 0 ? m_sinceLast - interval : 0;
    // With blocks of 512 and a target of 2048, the demand grows by 512 a block and then stays at
    // 2048.
    m_required = std::min(std::max(bufferTarget, n), m_required);
    // At 48000, 96000 samples give 4000 ms, while 4096 give 171 ms, which the minimum raises to
    // 1000.
    const double ms = double(m_required) * 2000.0 / fs + 0.5;
    const int32_t timeOut = std::max(kMinTimeOutMs, ms >= double(INT32_MAX) ? INT32_MAX : int32_t(ms));
    if (WaitForSamples(timeOut))
        return;
    m_required = 0;
    m_timeOuts.fetch_add(1);
    const int32_t total = m_totalWaitedMs.load();
    m_totalWaitedMs.store(total > INT32_MAX - timeOut ? INT32_MAX : total + timeOut);
}

bool COfflineSampleWait::WaitForSamples(int32_t timeOutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const int64_t deadline = m_clock() + timeOutMs;
    // Each wake-up tests the count again, and the deadline is fixed beforehand so that early
    // wake-ups cannot prolong the wait.
    while (m_available < m_required) {
        const int64_t now = m_clock();
        if (now >= deadline)
            return false;
        m_condition.wait_for(lock, std::chrono::milliseconds(deadline - now));
    }
    return true;
}

} // namespace Vesk::Audio::DSP::Filters
