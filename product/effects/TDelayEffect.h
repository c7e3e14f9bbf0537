#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/RampedParamBlock.h"
#include "product/effects/DelayEffectParams.h"

namespace Vesk::Audio::DSP::Filters {

// The frame of a delay effect (echo, multi-tap delay): a leaf filter for up to n channels that
// processes min(inputs, outputs) of them one frame at a time, with its processing values in a set
// of kSlots doubles (set 0 current, sets 1 and 2 the per-sample steps of a ramped block; the gain
// slot steps by a ratio, every other slot by addition), a delay that glides to its target or, in
// "Quiet Mode", fades out, jumps and fades in, and a tempo for the synced delay. Rings too large
// to allocate leave the effect passing its input unchanged.
//
// Derived supplies: the slot kGainSlot and the parameters kSpilloverParam and kQuietModeParam;
// ConvertParams(values, set); Recompute() (target delay and derived values from set 0, starting a
// fade in Quiet Mode); PlaceDelay() (the delay on its target at once); StepFrame(frame); and
// ResetDelayLine(clear). The hooks may be private if Derived befriends its base.
template <class Derived, int kSlots>
class TDelayEffect : public CBaseCoreDSPFilter {
public:
    TDelayEffect(int32_t channels, double maxDelay)
        : m_maxDelay(maxDelay > 0.0 ? maxDelay : 0.0), m_work(channels, channels, 0),
          m_processInfo(CProcessInfo::CreateForChannels(channels))
    {
    }
    TDelayEffect(const TDelayEffect& other) = default;
    TDelayEffect& operator=(const TDelayEffect&) = delete;
    ~TDelayEffect() override = default;

    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    bool IsSpilloverEnabled() const override { return m_spillover; }

    // Ignored while the sample rate is 0.
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override
    {
        if (m_sampleRate == 0.0)
            return;
        Self().ConvertParams(values, m_sets[0]);
        m_spillover = ValueAt(values, Derived::kSpilloverParam) > 0.5;
        m_quiet = ValueAt(values, Derived::kQuietModeParam) > 0.5;
        Self().Recompute();
    }

    void OnReset() override { Self().ResetDelayLine(true); }

    // Audio thread: no allocation, no lock. Start properties and steps (and a changed Quiet
    // Mode), the tempo, the delay placed on the first block, the frames (steps and a recompute
    // after each one), end properties.
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        if (!SampleFrame::HasStreams(data, m_inputsCount, m_outputsCount))
            return;
        if (!m_ready) {
            PassBlock(data); // rings too large to allocate: the input passes unchanged
            return;
        }
        int orders = 0;
        if (data.variations != nullptr)
            orders = StartVariations(*data.variations);
        SampleFrame::BindStreams(m_work, data, m_inputsCount, m_outputsCount);
        UpdateTempo(data.transport);
        if (!m_started) {
            Self().PlaceDelay();
            m_started = true;
        }
        RunFrames(data, orders);
        if (data.variations != nullptr)
            SetInputProperties(data.variations->GetEndProperties());
    }

    double GetCurrentDelay() const { return m_currentDelay; }
    double GetTargetDelay() const { return m_targetDelay; }
    double GetFadeGain() const { return m_fade.gain; }

protected:
    // Set-up only (not while processing). Sizes the frame, sets the glide and the fade for the
    // rate and returns the number of channels processed (min(inputs, outputs)).
    int32_t SetupFrame(double sampleRate)
    {
        SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
        m_glide = sampleRate > 0.0 ? 1.0 - std::exp(-kGlidePerSecond / sampleRate) : 1.0;
        m_fade.SetSampleRate(sampleRate);
        return m_inputsCount < m_outputsCount ? m_inputsCount : m_outputsCount;
    }

    // A tail length in samples, truncated, held within int32_t.
    static int32_t TailSamples(double tail)
    {
        return tail < double(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(tail)
                                                                  : std::numeric_limits<int32_t>::max();
    }

    double m_sets[3][kSlots] = {};
    double m_maxDelay;
    double m_glide = 1.0;
    double m_currentDelay = 0.0;
    double m_targetDelay = 0.0;
    double m_quarterNotesPerSample = 0.0;
    bool m_syncOn = false;
    bool m_spillover = false;
    bool m_quiet = false;
    CDelayFade m_fade;
    bool m_started = false;
    bool m_ready = false;

private:
    // 10 x ln 10: the remaining gap of a glide falls to a tenth in 100 ms.
    static constexpr double kGlidePerSecond = 23.025850929940457;

    Derived& Self() { return static_cast<Derived&>(*this); }

    // Audio thread: no allocation, no lock. Returns the number of ramp orders.
    int StartVariations(const IConstFilterPropertiesVariations& variations) noexcept
    {
        SetInputProperties(variations.GetStartProperties());
        const int orders = SampleFrame::RampOrders(variations);
        const auto& ramps = variations.GetRampRates(kParamsKind);
        for (int k = 0; k < orders; ++k)
            Self().ConvertParams(ramps.GetAt(k), m_sets[k + 1]);
        const IConstFilterProperties& end = variations.GetEndProperties();
        const auto& flags = end.GetDirtyFlags(kParamsKind);
        if (flags.GetCount() > Derived::kQuietModeParam && flags.GetAt(Derived::kQuietModeParam).IsDirty())
            m_quiet = ValueAt(end.GetParamsValues(), Derived::kQuietModeParam) > 0.5;
        return orders;
    }

    // Audio thread: no allocation, no lock. A new tempo moves a synced delay; the first one
    // known puts it on its target at once.
    void UpdateTempo(const ITransportInfo* transport) noexcept
    {
        if (transport == nullptr)
            return;
        const double q = ReadQuarterNotesPerSample(transport, m_sampleRate);
        if (q == m_quarterNotesPerSample)
            return;
        const bool first = m_quarterNotesPerSample == 0.0;
        m_quarterNotesPerSample = q;
        if (!m_syncOn)
            return;
        Self().Recompute();
        if (first)
            Self().ResetDelayLine(false);
    }

    void RunFrames(const CProcessData& data, int orders) noexcept
    {
        double* frame = m_work.GetValues().GetData();
        for (int32_t i = 0; i < data.samplesCount; ++i) {
            SampleFrame::ReadFrame(m_work, frame, m_inputsCount, m_outputsCount);
            Self().StepFrame(frame);
            SampleFrame::WriteFrame(m_work, frame, m_outputsCount);
            if (orders > 0) {
                SampleFrame::AdvanceSlotSets(m_sets, orders, Derived::kGainSlot);
                Self().Recompute();
            }
        }
    }

    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
};

} // namespace Vesk::Audio::DSP::Filters
