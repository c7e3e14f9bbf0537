/*
 * Turns each block's processing time into a smoothed load and a held maximum. The audio thread is
 * the only writer, so plain relaxed loads and stores are enough for other threads to read the
 * results. The factors are worked out again only when the block duration changes.
 */
#include "audio/plugin/CPluginCpuMeter.h"

#include <cmath>
#include <limits>

namespace Vesk::Audio::Plugin {

namespace {
constexpr double kSmoothingSeconds = 1.5;
constexpr double kHoldSeconds = 2.0;
constexpr double kFallSeconds = 6.0;
} // namespace

void CPluginCpuMeter::AddBlock(double processingSeconds, double blockSeconds) noexcept
{
    const double load = processingSeconds / blockSeconds;
    if (blockSeconds != m_factorsBlockSeconds) {
        m_factorsBlockSeconds = blockSeconds;
        // With 10 ms blocks this is 10^(-1/150), so 150 blocks (1.5 s) leave a tenth of the
        // distance to a steady load.
        m_smoothing = std::exp(-std::log(10.0) * blockSeconds / kSmoothingSeconds);
        m_holdBlocks = static_cast<int>(kHoldSeconds / blockSeconds);
        const int decades = static_cast<int>(kFallSeconds / blockSeconds);
        m_fall = decades == 0 ? 1.0 : std::pow(10.0, -decades);
    }
    const double smoothing = m_smoothing;
    const double smoothed = m_smoothed.load(std::memory_order_relaxed);
    m_smoothed.store((smoothed - load) * smoothing + load, std::memory_order_relaxed);

    const double magnitude = std::fabs(load);
    double max = m_max.load(std::memory_order_relaxed);
    if (magnitude > max) {
        max = magnitude;
        // Only a higher load restarts the hold; an equal one lets it run on.
        m_holdCounter = 0;
    } else if (m_holdCounter < m_holdBlocks) {
        ++m_holdCounter;
    } else {
        max = (max - magnitude) * m_fall + magnitude;
    }
    if (magnitude > 1.0)
        m_overload.store(true, std::memory_order_relaxed);
    // Denormal maxima are not worth keeping.
    if (std::fabs(max) < 2.0 * std::numeric_limits<double>::min())
        max = 0.0;
    m_max.store(max, std::memory_order_relaxed);
}

} // namespace Vesk::Audio::Plugin
