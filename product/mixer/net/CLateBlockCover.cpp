#include "product/mixer/net/CLateBlockCover.h"

#include <algorithm>

namespace Vesk::Audio::IO::TCPIO {

void CLateBlockCover::Allocate(int channels, int samples)
{
    m_channels = std::max(channels, 0);
    m_room = std::max(samples, 0);
    m_samples.assign(static_cast<size_t>(m_channels) * static_cast<size_t>(m_room), 0.0f);
    m_count = 0;
    m_active = false;
}

void CLateBlockCover::Next(float* frame, int channels) noexcept
{
    channels = std::min(channels, m_channels);
    const int64_t step = m_step++;
    if (m_count < 2) {
        for (int c = 0; c < channels; ++c)
            frame[c] = m_count == 1 && step < m_full ? m_samples[static_cast<size_t>(c * m_room)] : 0.0f;
        return;
    }
    // Backwards from the sample before the newest down to the oldest, then forwards up to the
    // newest, and again: a triangle of period 2 (count - 1).
    const int64_t turn = m_count - 1;
    const int64_t u = step % (2 * turn);
    const int index = static_cast<int>(u < turn ? turn - 1 - u : u - turn + 1);
    const float gain = step < m_full ? 1.0f : std::max(0.0f, 1.0f - float(step - m_full) / float(m_fade));
    for (int c = 0; c < channels; ++c)
        frame[c] = gain * m_samples[static_cast<size_t>(c * m_room + index)];
}

} // namespace Vesk::Audio::IO::TCPIO
