/*
 * Delays each output channel through its own ring buffer, all sharing one position. OnSetup sizes
 * the buffers and must run before Render can delay anything; OnReset silences them but keeps their
 * size.
 */
#include "tests/support/dsp/CTestLatencyFilter.h"

#include <algorithm>

namespace Vesk::TestSupport {

using namespace Audio::DSP;

CTestLatencyFilter::CTestLatencyFilter(int32_t channels, int32_t latency) : CTestFilter(channels, channels)
{
    m_latency = latency;
    m_tailSize = latency;
}

void CTestLatencyFilter::OnSetup(const CProcessSetup&, bool, double, double)
{
    // The length is fixed here, but Render wraps by the current m_latency, so a changed latency
    // needs a new set-up before the next block.
    m_lines.assign(static_cast<size_t>(std::max(m_processInfo.GetOutputs().GetCount(), 0)),
                   std::vector<float>(static_cast<size_t>(std::max(m_latency, 0)), 0.0f));
    m_position = 0;
}

void CTestLatencyFilter::OnReset()
{
    for (auto& line : m_lines)
        std::fill(line.begin(), line.end(), 0.0f);
    m_position = 0;
}

void CTestLatencyFilter::Render(const CProcessData& data)
{
    if (!data.outputs)
        return;
    const size_t length = static_cast<size_t>(std::max(m_latency, 0));
    size_t position = m_position;
    for (int j = 0; j < data.outputs->GetCount(); ++j) {
        IAudioStream& out = data.outputs->GetAt(j);
        const IAudioStream* in = data.inputs && j < data.inputs->GetCount() ? &data.inputs->GetAt(j) : nullptr;
        // Every channel starts from the same slot; m_position advances only after the last one.
        position = m_position;
        for (int32_t k = 0; k < data.samplesCount; ++k) {
            const float x = in ? Read(*in, k) : 0.0f;
            if (length == 0 || static_cast<size_t>(j) >= m_lines.size()) {
                Write(out, k, x);
                continue;
            }
            std::vector<float>& line = m_lines[static_cast<size_t>(j)];
            // The slot holds the sample from length frames ago. With latency 3, inputs 1, 2, 3, 4
            // after a reset give 0, 0, 0, 1.
            const float y = line[position];
            line[position] = x;
            position = (position + 1) % length;
            Write(out, k, y);
        }
    }
    m_position = position;
}

} // namespace Vesk::TestSupport
