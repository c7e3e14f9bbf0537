#pragma once

#include <cstddef>
#include <vector>

#include "audio/dsp/algorithm/OversamplingStageProc.h"

namespace Vesk::Audio::DSP::Algorithm {

// A chain of 2x stages that runs a per-sample process at 2^N times the host rate (N active
// stages). The outermost level uses the last active stage; stage 0 runs at the highest rate.
// Lowering the stage count keeps the upper stages built, so raising it again reuses them.
class OversamplerProc {
public:
    // stages stages, each set up at order 6 (normal set) for channels channels.
    OversamplerProc(int channels = 1, int stages = 0);
    // A copy keeps every stage ever built, with its filters, channel states and work values.
    OversamplerProc(const OversamplerProc& other);
    OversamplerProc& operator=(const OversamplerProc&) = delete;

    // Stage count, then every active stage set up for the channels at order 6, and the work
    // values of every stage (one per channel).
    void Setup(int channels, int stages);
    // Active stage count (added stages are built for one channel, stages brought back into use
    // are reset), then order and set on both filters of every active stage.
    void SetStages(int count, int order, bool steep);
    // Zeroes the memories of the active stages.
    void Reset();

    int GetStagesCount() const { return m_active; }
    OversamplingStageProc& GetStage(int index) { return m_stages[static_cast<std::size_t>(index)]; }
    const OversamplingStageProc& GetStage(int index) const { return m_stages[static_cast<std::size_t>(index)]; }

    // Runs inner(double& sample) on one channel's sample 2^level times, in time order.
    template <class Inner>
    double ProcessOversampled(double sample, int channel, int level, Inner&& inner)
    {
        if (level <= 0) {
            inner(sample);
            return sample;
        }
        OversamplingStageProc& stage = m_stages[static_cast<std::size_t>(level - 1)];
        HalfBandChannelState& up = stage.GetInterpolator().GetStates()[static_cast<std::size_t>(channel)];
        HalfBandChannelState& down = stage.GetDecimator().GetStates()[static_cast<std::size_t>(channel)];
        double a = sample;
        double b = 0.0;
        stage.GetInterpolator().ProcessSample(up, a);
        stage.GetInterpolator().ProcessSample(up, b);
        a = ProcessOversampled(a, channel, level - 1, inner);
        b = ProcessOversampled(b, channel, level - 1, inner);
        stage.GetDecimator().ProcessSample(down, a);
        stage.GetDecimator().ProcessSample(down, b);
        return a;
    }

    // The frame-wide form: inner(double* frame, int channels) runs on whole frames; the second
    // value of each pair waits in the stage's work values.
    template <class Inner>
    void ProcessOversampledFrame(double* frame, int channels, int level, Inner&& inner)
    {
        if (level <= 0) {
            inner(frame, channels);
            return;
        }
        OversamplingStageProc& stage = m_stages[static_cast<std::size_t>(level - 1)];
        double* second = m_work[static_cast<std::size_t>(level - 1)].data();
        CHalfBandFilter& interpolator = stage.GetInterpolator();
        CHalfBandFilter& decimator = stage.GetDecimator();
        for (int c = 0; c < channels; ++c) {
            HalfBandChannelState& up = interpolator.GetStates()[static_cast<std::size_t>(c)];
            interpolator.ProcessSample(up, frame[c]);
            second[c] = 0.0;
            interpolator.ProcessSample(up, second[c]);
        }
        ProcessOversampledFrame(frame, channels, level - 1, inner);
        ProcessOversampledFrame(second, channels, level - 1, inner);
        for (int c = 0; c < channels; ++c) {
            HalfBandChannelState& down = decimator.GetStates()[static_cast<std::size_t>(c)];
            decimator.ProcessSample(down, frame[c]);
            decimator.ProcessSample(down, second[c]);
        }
    }

    // Channels the frame-wide form may use (the work values' size).
    int GetWorkChannels() const { return m_work.empty() ? 0 : static_cast<int>(m_work.front().size()); }

private:
    void SetStagesCount(int count);

    std::vector<OversamplingStageProc> m_stages; // every stage ever built
    int m_active = 0;
    std::vector<std::vector<double>> m_work;
};

} // namespace Vesk::Audio::DSP::Algorithm

namespace Vesk::Audio::DSP {

// The name the built-in effects give the oversampler of their pitch shifting and frequency
// shifting.
using CHalfBandOversampler = Algorithm::OversamplerProc;

} // namespace Vesk::Audio::DSP
