#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/dsp/core/IFilter.h"

namespace Vesk::Audio::PluginHost {

// The delay line of a host-side bypass: the block's inputs, delayed by the plug-in's latency,
// so that switching bypass on or off keeps the output aligned. Fed every block while the
// plug-in runs (without output) and written into the outputs while it is bypassed.
class CHostBypassDelay {
public:
    // Set-up only (not while processing): channels lines of delay samples, cleared.
    void Setup(int32_t channels, int32_t delay);
    // Audio thread: no allocation (the delay may shrink; growing it waits for Setup).
    void SetDelay(int32_t delay);
    // Audio thread: no allocation, no lock. With toOutputs the delayed inputs are written into
    // the outputs below the channel count; a missing input reads as silence.
    void Feed(const DSP::CProcessData& data, bool toOutputs) noexcept;
    [[nodiscard]] int32_t GetChannels() const { return static_cast<int32_t>(m_lines.size()); }
    [[nodiscard]] int32_t GetDelay() const { return m_delay; }

private:
    std::vector<std::vector<float>> m_lines;
    int32_t m_delay = 0;
    size_t m_position = 0;
};

} // namespace Vesk::Audio::PluginHost
