#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"

namespace Vesk::Audio::DSP::Filters {

// The gain stage shared by CGain and CFaderGain: every channel multiplied by one linear gain
// that follows the block's ramps, subnormal results flushed to zero. Law says how the gain
// moves: its value type (Value), the step of no movement (kNoStep), the per-sample step a ramp
// rate gives (StepOfRate), how a step moves a value (Advance) and how the gain scales a sample
// (Apply). Takes no locks and allocates nothing while processing.
template <class Law>
class TRampedGainFilter : public CBaseCoreDSPFilter {
public:
    using Value = typename Law::Value;

    TRampedGainFilter& operator=(const TRampedGainFilter&) = delete;
    ~TRampedGainFilter() override = default;

    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void OnSetup(const CProcessSetup&, bool, double, double) override { SizeChannelWork(m_work, m_inputsCount, m_outputsCount); }
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The linear gain applied to the next sample frame.
    Value GetCurrentGain() const { return m_ramp[0]; }

protected:
    TRampedGainFilter(int32_t channels, Value gain)
        : m_work(channels, channels), m_processInfo(CProcessInfo::CreateForChannels(channels))
    {
        m_ramp[0] = gain;
        DeclareSetUpOnlyLatency(); // none, ever
        DeclareChannelPointers();
        DeclareProcessAudioOnly();
        DeclarePlainBlock(&ScalePlainChannels);
    }
    // The current gain is copied; the ramp steps start anew.
    TRampedGainFilter(const TRampedGainFilter& other)
        : IFilter(other), CBaseCoreDSPFilter(other), m_work(other.m_work), m_processInfo(other.m_processInfo)
    {
        m_ramp[0] = other.m_ramp[0];
    }

    // 0: the current linear gain; 1 and 2: the per-sample steps of the two ramp orders.
    Value m_ramp[3] = {Value(1), Law::kNoStep, Law::kNoStep};

private:
    // ProcessAudio for a block without property changes, on the caller's plain channels: the
    // steady gain scales them channel by channel (by whole chunks, in place or apart, when the
    // block has them). A gain of exactly one passes a block in place untouched; apart (a copy
    // that carries the silent flags), or on channels that overlap, the block is left to
    // ProcessAudio.
    static bool ScalePlainChannels(CBaseCoreDSPFilter& filter, const CChannelPointers& channels) noexcept;

    TChannelWorkArrays<float> m_work;
    CProcessInfo m_processInfo;
};

template <class Law>
void TRampedGainFilter<Law>::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    // Exactly unity and no ramp: the samples need no touching.
    if (data.variations == nullptr && m_ramp[0] == Value(1)) {
        PassBlock(data);
        return;
    }
    if (!HasStreamsForSetup(data, m_inputsCount, m_outputsCount))
        return;

    const int32_t orders = BeginParamRamps(*this, data, m_ramp, false, [](double rate) { return Law::StepOfRate(rate); });

    // A steady gain on plain buffers: channel by channel, vectorised.
    if (orders == 0 && CanRunByChannel(data, m_inputsCount, m_outputsCount)) {
        ScaleChannels(data, m_outputsCount, m_ramp[0]);
        EndParamRamps(*this, data);
        return;
    }
    BindChannelCursors(m_work, data, m_inputsCount, m_outputsCount);
    // The ramp runs on local copies, which stay in registers (stores to the outputs could
    // otherwise alias the members and force reloads).
    const int32_t outputs = m_outputsCount;
    Value gain = m_ramp[0];
    Value step = m_ramp[1];
    const Value stepOfStep = m_ramp[2];
    RunFrames(m_work, m_inputsCount, outputs, n, [&](float* frame, auto channels) {
        for (int32_t c = 0; c < channels; ++c)
            frame[c] = FlushSubnormalFloat(Law::Apply(frame[c], gain));
        // The highest order first: the second moves the step, which then moves the gain.
        if (orders > 1)
            Law::Advance(step, stepOfStep);
        if (orders > 0)
            Law::Advance(gain, step);
    });
    m_ramp[0] = gain;
    m_ramp[1] = step;

    // The end value replaces the ramped gain, so rounding does not accumulate across blocks.
    EndParamRamps(*this, data);
}

template <class Law>
bool TRampedGainFilter<Law>::ScalePlainChannels(CBaseCoreDSPFilter& filter, const CChannelPointers& channels) noexcept
{
    auto& self = static_cast<TRampedGainFilter&>(filter);
    const int32_t inputs = self.m_inputsCount;
    const int32_t outputs = self.m_outputsCount;
    if (channels.inputsCount < inputs || channels.outputsCount < outputs || inputs < outputs || outputs <= 0)
        return false;
    const int32_t n = channels.samplesCount;
    const Value gain = self.m_ramp[0];
    if (gain == Value(1)) {
        for (int32_t c = 0; c < outputs; ++c)
            if (channels.inputs[c] != channels.outputs[c])
                return false;
        return true;
    }
    if (!Detail::AreSeparateOrInPlace(channels, inputs, outputs, n))
        return false;
    if (channels.inputs == channels.outputs && n % kScaleChunk == 0) {
        for (int32_t c = 0; c < outputs; ++c)
            ScaleChunksInPlace(channels.outputs[c], n, gain);
        return true;
    }
    if (n % kScaleChunk == 0) {
        for (int32_t c = 0; c < outputs; ++c) {
            if (channels.inputs[c] == channels.outputs[c])
                ScaleChunksInPlace(channels.outputs[c], n, gain);
            else
                ScaleChunksApart(channels.inputs[c], channels.outputs[c], n, gain);
        }
        return true;
    }
    for (int32_t c = 0; c < outputs; ++c)
        ScaleChannel(channels.inputs[c], channels.outputs[c], n, gain);
    return true;
}

} // namespace Vesk::Audio::DSP::Filters
