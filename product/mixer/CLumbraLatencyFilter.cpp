#include "product/mixer/CLumbraLatencyFilter.h"

#include <algorithm>
#include <cstdint>

#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "product/mixer/MixerBlockPreparation.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

int32_t AtLeastZero(int32_t value)
{
    return value > 0 ? value : 0;
}

} // namespace

CLumbraLatencyFilter::CLumbraLatencyFilter(int32_t channelsPerBus, int32_t bussesCount)
    : m_channelsPerBus(AtLeastZero(channelsPerBus)), m_totalInputs(m_channelsPerBus * AtLeastZero(bussesCount)),
      m_processInfo(m_totalInputs, m_channelsPerBus)
{
}

CLumbraLatencyFilter::CLumbraLatencyFilter(const CLumbraLatencyFilter& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_channelsPerBus(other.m_channelsPerBus), m_totalInputs(other.m_totalInputs),
      m_processInfo(other.m_processInfo)
{
}

const IConstFilterProductInfo& CLumbraLatencyFilter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Multi-In Busses Summing Box with latency compensation", "1", nullptr,
                                         nullptr, kFilterProductCode, nullptr);
    return info;
}

int32_t CLumbraLatencyFilter::RequiredRingSize(int32_t delay)
{
    if (delay < kMinRingSize)
        return kMinRingSize;
    return Ring::RoundSize(std::min(delay, kMaxDelay) + 1);
}

bool CLumbraLatencyFilter::SizeRings(int32_t size)
{
    bool changed = false;
    m_zeroRuns.resize(m_rings.size(), 0);
    for (size_t j = 0; j < m_rings.size(); ++j) {
        if (m_rings[j].GetSize() != size) {
            m_rings[j].SetSize(size);
            m_rings[j].Clear();
            m_zeroRuns[j] = size;
            changed = true;
        }
    }
    return changed;
}

void CLumbraLatencyFilter::ForgetSilentRings() noexcept
{
    std::fill(m_zeroRuns.begin(), m_zeroRuns.end(), 0);
}

void CLumbraLatencyFilter::OnSetup(const CProcessSetup&, bool, double, double)
{
    SizeChannelWork(m_work, GetInputsCount(), GetOutputsCount());
    m_rings.resize(static_cast<size_t>(AtLeastZero(GetInputsCount() - m_channelsPerBus)));
    m_inputSamples.assign(static_cast<size_t>(m_totalInputs), nullptr);
    m_outputSamples.assign(static_cast<size_t>(m_channelsPerBus), nullptr);
    m_silentInputs.assign(m_rings.size(), 0);
    // Sized for the delay in force, not the minimum: a Setup after a long delay must not leave
    // rings shorter than the delay they serve.
    SizeRings(RequiredRingSize(m_delay));
}

void CLumbraLatencyFilter::SetLatency(int32_t samples)
{
    const int32_t delay = std::clamp(samples, 0, kMaxDelay);
    if (delay == m_delay)
        return;
    m_delay = delay;
    if (SizeRings(RequiredRingSize(delay))) {
        for (Ring& ring : m_rings)
            ring.Clear();
        std::fill(m_zeroRuns.begin(), m_zeroRuns.end(), RequiredRingSize(delay));
    }
    // The delay is the tail: a longer one may need blocks of owners that sleep.
    WakeOwners();
}

namespace {

// out[s] += in[s] delayed by delay samples through the ring, as Write then Read(delay) per
// sample does. While the delay and the block fit the ring together, no write of the block
// reaches a sample the block still reads, so the block goes in with two copies at most and
// comes out in two plain runs.
void AddDelayed(CLumbraLatencyFilter::Ring& ring, const float* in, float* out, int32_t n, int32_t delay) noexcept
{
    const int32_t size = ring.GetMask() + 1;
    if (delay + n > size) {
        for (int32_t s = 0; s < n; ++s) {
            ring.Write(in[s]);
            out[s] += ring.Read(delay);
        }
        return;
    }
    float* data = ring.GetData();
    const int32_t start = (ring.GetWritePosition() + 1) & ring.GetMask();
    const int32_t tail = std::min(n, size - start);
    std::copy(in, in + tail, data + start);
    std::copy(in + tail, in + n, data);
    ring.SetWritePosition(start + n - 1);
    const int32_t from = (start - delay) & ring.GetMask();
    const int32_t run = std::min(n, size - from);
    const float* __restrict source = data + from;
    float* __restrict target = out;
    for (int32_t s = 0; s < run; ++s)
        target[s] += source[s];
    target = out + run;
    for (int32_t s = 0; s < n - run; ++s)
        target[s] += data[s];
}

// AddDelayed of a silent block into a ring of zeros: the ring stays all zeros, so every sample
// read is +0, and only the write position moves on. The sum is still formed: it turns -0 into
// +0 as adding the ring's zero does.
void AddSilentToSilentRing(CLumbraLatencyFilter::Ring& ring, float* out, int32_t n) noexcept
{
    ring.SetWritePosition(ring.GetWritePosition() + n);
    for (int32_t s = 0; s < n; ++s)
        out[s] += 0.0f;
}

} // namespace

bool CLumbraLatencyFilter::ResolvePlainChannels(const CProcessData& data, int32_t n) noexcept
{
    const float** in = m_inputSamples.data();
    float** out = m_outputSamples.data();
    for (int32_t i = 0; i < m_totalInputs; ++i) {
        const IAudioStream& stream = data.inputs->GetAt(i);
        in[i] = stream.GetPlainSamples(n);
        if (in[i] == nullptr)
            return false;
        if (i >= m_channelsPerBus)
            m_silentInputs[static_cast<size_t>(i - m_channelsPerBus)] = stream.IsSilent() ? 1 : 0;
    }
    // Asked for writing as the frame loop's cursors would be, so an output turns audible either way.
    for (int32_t c = 0; c < m_channelsPerBus; ++c) {
        out[c] = data.outputs->GetAt(c).GetPlainSamplesForWriting(n);
        if (out[c] == nullptr)
            return false;
    }
    // Each output works in place on its own input or shares none of the block's samples with any
    // input: then writing a whole channel first changes nothing a later channel reads.
    const auto at = [](const float* p) { return reinterpret_cast<uintptr_t>(p); };
    for (int32_t c = 0; c < m_channelsPerBus; ++c) {
        for (int32_t i = 0; i < m_totalInputs; ++i) {
            if (i == c && in[i] == out[c])
                continue;
            if (at(in[i]) < at(out[c] + n) && at(out[c]) < at(in[i] + n))
                return false;
        }
    }
    return true;
}

void CLumbraLatencyFilter::SumByChannel(int32_t n) noexcept
{
    const int32_t perBus = m_channelsPerBus;
    for (int32_t c = 0; c < perBus; ++c) {
        const float* first = m_inputSamples[static_cast<size_t>(c)];
        float* out = m_outputSamples[static_cast<size_t>(c)];
        if (out != first)
            std::copy(first, first + n, out);
        // The busses in input order, as the frame loop adds them.
        for (int32_t m = perBus + c; m < m_totalInputs; m += perBus) {
            const size_t j = static_cast<size_t>(m - perBus);
            Ring& ring = m_rings[j];
            const int32_t size = ring.GetSize();
            if (m_silentInputs[j] == 0) {
                AddDelayed(ring, m_inputSamples[static_cast<size_t>(m)], out, n, m_delay);
                m_zeroRuns[j] = 0;
            } else if (m_zeroRuns[j] >= size) {
                AddSilentToSilentRing(ring, out, n);
            } else {
                AddDelayed(ring, m_inputSamples[static_cast<size_t>(m)], out, n, m_delay);
                m_zeroRuns[j] = std::min(m_zeroRuns[j] + n, size);
            }
        }
    }
}

void CLumbraLatencyFilter::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t inputs = GetInputsCount();
    const int32_t outputs = GetOutputsCount();
    if (!PrepareBlockParameters(*this, m_work, data, inputs, outputs))
        return;
    const int32_t n = std::max(data.samplesCount, 0);
    Ring* rings = m_rings.data();
    const int32_t ringsCount = static_cast<int32_t>(m_rings.size());
    const int32_t perBus = m_channelsPerBus;
    // By channel the streams are asked for their buffers there; only the frame loop needs the
    // cursors.
    if (inputs == m_totalInputs && outputs == perBus && ringsCount == inputs - perBus && outputs > 0 &&
        static_cast<int32_t>(m_inputSamples.size()) == inputs && static_cast<int32_t>(m_outputSamples.size()) == outputs &&
        ResolvePlainChannels(data, n)) {
        SumByChannel(n);
        FinishBlock(*this, data);
        return;
    }
    BindChannelCursors(m_work, data, inputs, outputs);
    ForgetSilentRings();
    const int32_t delay = m_delay;
    RunFrames(m_work, inputs, outputs, n, [rings, ringsCount, perBus, delay, inputs](float* frame, auto) {
        for (int32_t j = 0; j < ringsCount; ++j) {
            rings[j].Write(frame[perBus + j]);
            frame[perBus + j] = rings[j].Read(delay);
        }
        for (int32_t m = perBus, c = 0; m < inputs; ++m) {
            frame[c] += frame[m];
            if (++c == perBus)
                c = 0;
        }
    });
    FinishBlock(*this, data);
}

} // namespace Vesk::Audio::DSP::Filters
