/*
 * Runs one sample count-down per parameter and ends a parameter's capture when its count reaches
 * zero. RestartGestureTimer loads a timer with the time-out, and AdvanceRunning takes the
 * processed samples off each running timer. Both keep m_running equal to the timers above zero,
 * which Advance tests before it calls in here.
 */
#include "audio/plugin/CGestureTimers.h"

#include <algorithm>

namespace Vesk::Audio::Plugin {

CGestureTimers::CGestureTimers(int count)
    : m_count(std::max(count, 0)), m_timers(std::make_unique<std::atomic<int32_t>[]>(static_cast<size_t>(m_count)))
{
    for (int i = 0; i < m_count; ++i)
        m_timers[static_cast<size_t>(i)].store(0, std::memory_order_relaxed);
}

void CGestureTimers::SetTimeout(double sampleRate, int maxBlockSize) noexcept
{
    // At 48000 Hz with blocks of up to 512 samples this gives 24512.
    m_timeout.store(static_cast<int32_t>(0.5 * sampleRate + maxBlockSize), std::memory_order_relaxed);
}

int32_t CGestureTimers::GetRemaining(int index) const noexcept
{
    if (index < 0 || index >= m_count)
        return 0;
    return m_timers[static_cast<size_t>(index)].load(std::memory_order_relaxed);
}

void CGestureTimers::RestartGestureTimer(int paramIndex) noexcept
{
    if (paramIndex < 0 || paramIndex >= m_count)
        return;
    // The exchange returns the old count, so restarting a timer that still runs does not count it
    // twice.
    const int32_t previous = m_timers[static_cast<size_t>(paramIndex)].exchange(m_timeout.load(std::memory_order_relaxed));
    if (previous <= 0)
        m_running.fetch_add(1);
}

void CGestureTimers::AdvanceRunning(int samples, CCaptures* captures) noexcept
{
    for (int i = 0; i < m_count; ++i) {
        auto& timer = m_timers[static_cast<size_t>(i)];
        int32_t left = timer.load(std::memory_order_relaxed);
        if (left <= 0)
            continue;
        left -= samples;
        if (left > 0) {
            timer.store(left, std::memory_order_relaxed);
            continue;
        }
        // Set idle before EndCapture, so code that the ending gesture calls reads 0 remaining.
        timer.store(0, std::memory_order_relaxed);
        m_running.fetch_sub(1);
        if (captures != nullptr && i < captures->GetCount())
            captures->GetAt(i).EndCapture();
    }
}

} // namespace Vesk::Audio::Plugin
