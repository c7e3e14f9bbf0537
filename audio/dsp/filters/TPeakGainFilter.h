#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/PeakEnvelopeFollower.h"

namespace Vesk::Audio::DSP::Filters {

// What the dynamics filters share: one peak envelope per channel, followed over the loudest
// channel, and one gain applied to all channels each frame, published as a single output value.
// Derived supplies the frame driver's steps (SetStepRecord, AdvanceRamp, Recompute,
// ProcessFrame) and turns the envelope into a gain with ApplyEnvelopeGain.
template <class Derived>
class TPeakGainFilter : public CBaseCoreDSPFilter {
public:
    explicit TPeakGainFilter(int32_t channels)
        : m_work(channels, channels), m_processInfo(CProcessInfo::CreateForChannels(channels)),
          m_envelopes(static_cast<std::size_t>(std::max(0, channels)))
    {
    }
    TPeakGainFilter(const TPeakGainFilter& other) = default;
    TPeakGainFilter& operator=(const TPeakGainFilter&) = delete;
    ~TPeakGainFilter() override = default;

    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    // Set-up only (not while processing).
    void OnSetup(const CProcessSetup&, bool, double, double) override
    {
        SetupPeakEnvelopes(m_work, m_envelopes, m_inputsCount, m_outputsCount);
    }

    void OnReset() override
    {
        ResetPeakEnvelopes(m_envelopes);
        m_gain = 1.0;
    }

    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        SampleFrameDriver(static_cast<Derived&>(*this), m_work, data, m_inputsCount, m_outputsCount);
    }

    double GetGain() const { return m_gain; }
    double GetThreshold() const { return m_threshold; }
    double GetReleaseCoefficient() const { return m_releaseCoefficient; }

protected:
    // Follows the envelopes over frame, takes gainFor(envelope) as the frame's gain and applies
    // it to every channel.
    template <class GainFor>
    void ApplyEnvelopeGain(double* frame, GainFor gainFor)
    {
        const double f = FollowPeakEnvelopes(m_envelopes, frame, m_attackCoefficient, m_releaseCoefficient, m_holdLength);
        const std::size_t channels = m_envelopes.size();
        const double gain = gainFor(f);
        m_gain = gain;
        for (std::size_t j = 0; j < channels; ++j)
            frame[j] = FlushTinyDouble(frame[j] * gain);
    }

    // Stores value as the published output unless it is already there.
    void PublishOutputValue(double value)
    {
        const double current = m_outputValues.GetValue(0);
        if (value != current || std::isnan(value) || std::isnan(current))
            m_outputValues.SetValue(0, value);
    }

    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
    double m_releaseCoefficient = 0.0;
    double m_attackCoefficient = 0.0;
    int32_t m_holdLength = 0;
    int32_t m_releaseLength = 0;
    std::vector<CChannelEnvelope> m_envelopes;
    double m_threshold = 1.0;
    double m_gain = 1.0;
    CParamsValues m_outputValues{1};
};

} // namespace Vesk::Audio::DSP::Filters
