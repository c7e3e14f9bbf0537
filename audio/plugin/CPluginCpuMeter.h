#pragma once

#include <atomic>
#include <cstdint>

#include "framework/core/core/HotPath.h"

namespace Vesk::Audio::Plugin {

// The plug-in's CPU meter: the share of each block's duration spent processing it, smoothed so
// that it moves a factor 10 closer to the measured load every 1.5 s, and a maximum that is held
// for two seconds of blocks before it falls back towards the load.
class CPluginCpuMeter {
public:
    // Audio thread: no allocation, no lock. One measured block: the processing time in seconds and
    // the block's duration in seconds (samples / sample rate, above 0).
    VESK_HOT_PATH void AddBlock(double processingSeconds, double blockSeconds) noexcept;

    // Any thread.
    [[nodiscard]] double GetLoad() const noexcept { return m_smoothed.load(std::memory_order_relaxed); }
    [[nodiscard]] double GetMaxLoad() const noexcept { return m_max.load(std::memory_order_relaxed); }
    // Any thread: whether a block ever took longer than its duration.
    [[nodiscard]] bool HasOverloaded() const noexcept { return m_overload.load(std::memory_order_relaxed); }

private:
    std::atomic<double> m_smoothed{0.0};
    std::atomic<double> m_max{0.0};
    std::atomic<bool> m_overload{false};
    // Audio thread only.
    int m_holdCounter = 0;
    // The factors of the last block duration seen (blocks keep theirs): the smoothing, the
    // blocks the maximum is held for and the fall of the maximum per block.
    double m_factorsBlockSeconds = 0.0;
    double m_smoothing = 0.0;
    int m_holdBlocks = 0;
    double m_fall = 1.0;
};

} // namespace Vesk::Audio::Plugin
