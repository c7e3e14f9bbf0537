/*
 * Runs each channel through its own ring of m_delay samples, reading the oldest sample and putting
 * the new one in its place. Setup allocates the rings, SetDelay resizes them within that memory
 * and Feed advances them. One position serves all channels, so the rings must have equal lengths.
 */
#include "audio/pluginhost/common/CHostBypassDelay.h"

#include <algorithm>

namespace Vesk::Audio::PluginHost {

namespace {

DSP::IAudioStream* StreamAt(DSP::IAudioStreamVector* streams, int32_t index)
{
    return streams && index < streams->GetCount() ? &streams->GetAt(index) : nullptr;
}

} // namespace

void CHostBypassDelay::Setup(int32_t channels, int32_t delay)
{
    m_delay = std::max(0, delay);
    m_lines.assign(static_cast<size_t>(std::max(0, channels)), std::vector<float>(static_cast<size_t>(m_delay), 0.0f));
    m_position = 0;
}

void CHostBypassDelay::SetDelay(int32_t delay)
{
    delay = std::max(0, delay);
    // assign keeps the capacity, so after Setup with 512, going to 128 and back to 512 allocates
    // nothing; a delay above the capacity is ignored.
    if (delay == m_delay || m_lines.empty() || static_cast<size_t>(delay) > m_lines[0].capacity())
        return;
    for (auto& line : m_lines)
        line.assign(static_cast<size_t>(delay), 0.0f);
    m_delay = delay;
    m_position = 0;
}

void CHostBypassDelay::Feed(const DSP::CProcessData& data, bool toOutputs) noexcept
{
    // Without a delay there is nothing to keep between blocks.
    if (!toOutputs && m_delay == 0)
        return;
    for (size_t k = 0; k < m_lines.size(); ++k) {
        DSP::IAudioStream* in = StreamAt(data.inputs, static_cast<int32_t>(k));
        DSP::IAudioStream* out = toOutputs ? StreamAt(data.outputs, static_cast<int32_t>(k)) : nullptr;
        const float* source = in && !in->IsSilent() ? in->GetSamples() : nullptr;
        const int32_t stride = in ? in->GetStride() : 0;
        float* target = out ? out->GetSamplesForWriting() : nullptr;
        const int32_t outStride = out ? out->GetStride() : 0;
        std::vector<float>& line = m_lines[k];
        size_t position = m_position;
        for (int32_t s = 0; s < data.samplesCount; ++s) {
            const float sample = source ? source[static_cast<size_t>(s) * static_cast<size_t>(stride)] : 0.0f;
            float delayed = sample;
            if (!line.empty()) {
                // With a delay of 3, inputs 1, 2, 3, 4, 5 from a cleared ring come out as 0, 0, 0,
                // 1, 2.
                delayed = line[position];
                line[position] = sample;
                position = (position + 1) % line.size();
            }
            if (target && outStride > 0)
                target[static_cast<size_t>(s) * static_cast<size_t>(outStride)] = delayed;
        }
        if (out && !in)
            out->SetSilent(true);
    }
    // Moves on once for all channels: 5 samples at delay 3 take position 0 to 2. The check avoids
    // a modulo by zero.
    if (m_delay > 0)
        m_position = (m_position + static_cast<size_t>(data.samplesCount)) % static_cast<size_t>(m_delay);
}

} // namespace Vesk::Audio::PluginHost
