#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "audio/dsp/filters/TPeakGainFilter.h"
#include "framework/math/FunctionsLibrary.h"
#include "product/effects/DynamicsParams.h"

namespace Vesk::Audio::DSP::Filters {

// The ducker and the gate: one peak envelope per channel, keyed by the loudest one, turned into
// one gain for all channels by the derived filter's law, with "Threshold" (dB), "Ratio",
// "Attack" and "Release" (ms) and the gain reduction published as the private output "GR" (dB,
// -60 .. 0). The envelope covers 90 % of a step in the attack or release time; silence lets it
// decay to exactly 0. The tail is four release times (80 dB of decay). `CPeakDynamicsProcessor`
// of the product's design, the detector-and-gain stage, is this template's envelopes and gain.
//
// Processing runs on the audio thread; the gain and the exponent that ComputeOutputParams reads
// are published as atomics after every block, so the output update may run on another thread.
//
// Derived supplies:
//   static double RatioTerm(double ratio)     the ratio term of a "Ratio" value (exponent + 1);
//   static double RatioStep(double step)      the same for a per-sample "Ratio" increment;
//   static double GainFor(double envelope, double threshold, double exponent).
template <class Derived>
class TPeakDynamicsFilter : public TPeakGainFilter<Derived> {
    using Base = TPeakGainFilter<Derived>;

public:
    struct Create {
        int32_t channels = 2;
    };
    // Threshold (linear; steps multiply), ratio term, attack and release (samples); entries 1
    // and 2 hold the per-sample steps of the entry before them.
    struct CRampEntry {
        double threshold = 1.0;
        double ratio = 1.0;
        double attack = 0.0;
        double release = 0.0;
    };

    TPeakDynamicsFilter(const Create& create, const CBaseCoreDSPFilter::ParamInfos& params) : Base(create.channels)
    {
        CBaseCoreDSPFilter::AssignParamInfos(this->m_inputParams, params);
        CBaseCoreDSPFilter::AssignParamInfos(this->m_outputPrivateParams, GainReductionOutputInfos());
    }
    TPeakDynamicsFilter(const TPeakDynamicsFilter& other)
        : IFilter(other), Base(other), m_exponent(other.m_exponent),
          m_publishedGain(other.m_publishedGain.load(std::memory_order_relaxed)),
          m_publishedExponent(other.m_publishedExponent.load(std::memory_order_relaxed))
    {
        std::copy(std::begin(other.m_ramp), std::end(other.m_ramp), std::begin(m_ramp));
    }
    TPeakDynamicsFilter& operator=(const TPeakDynamicsFilter&) = delete;
    ~TPeakDynamicsFilter() override = default;

    // Ignored while the sample rate is unknown or with fewer than four values.
    // Audio thread: no allocation, no lock.
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override
    {
        const double rate = this->m_sampleRate;
        if (rate == 0.0 || values.GetCount() < kDynamicsParamsCount)
            return;
        m_ramp[0].threshold = Math::FunctionsLibrary::FromdB(values.GetAt(kDynamicsThreshold));
        m_ramp[0].ratio = Derived::RatioTerm(values.GetAt(kDynamicsRatio));
        m_ramp[0].attack = values.GetAt(kDynamicsAttack) * rate * 0.001;
        m_ramp[0].release = values.GetAt(kDynamicsRelease) * rate * 0.001;
        Recompute();
        m_publishedExponent.store(m_exponent, std::memory_order_relaxed);
    }

    int32_t GetTailSize() const override { return this->m_releaseLength * 4; }

    // Any thread: reads the gain and exponent published by the last block.
    void ComputeOutputParams() override
    {
        double gr = 0.0;
        if (m_publishedExponent.load(std::memory_order_relaxed) != 0.0) {
            const double gain = m_publishedGain.load(std::memory_order_relaxed);
            gr = gain > 0.0 ? std::clamp(20.0 * std::log10(gain), -60.0, 0.0) : -60.0;
        }
        this->PublishOutputValue(gr);
    }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return this->m_outputValues; }

    // Audio thread: no allocation, no lock.
    void OnReset() override
    {
        Base::OnReset();
        m_publishedGain.store(1.0, std::memory_order_relaxed);
    }

    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        Base::ProcessAudio(data);
        m_publishedGain.store(this->m_gain, std::memory_order_relaxed);
        m_publishedExponent.store(m_exponent, std::memory_order_relaxed);
    }

    double GetExponent() const { return m_exponent; }
    double GetAttackCoefficient() const { return this->m_attackCoefficient; }
    const CRampEntry& GetRampEntry() const { return m_ramp[0]; }

    // The sample-frame steps (used by the frame driver).
    // Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments) noexcept
    {
        CRampEntry& entry = m_ramp[order];
        if (increments.GetCount() < 4) {
            entry = CRampEntry{1.0, 0.0, 0.0, 0.0};
            return;
        }
        const double rate = this->m_sampleRate;
        entry.threshold = Math::FunctionsLibrary::FromdB(increments.GetAt(kDynamicsThreshold));
        entry.ratio = Derived::RatioStep(increments.GetAt(kDynamicsRatio));
        entry.attack = increments.GetAt(kDynamicsAttack) * rate * 0.001;
        entry.release = increments.GetAt(kDynamicsRelease) * rate * 0.001;
    }
    // Audio thread: no allocation, no lock.
    void AdvanceRamp(int orders) noexcept
    {
        for (int i = orders - 1; i >= 0; --i) {
            m_ramp[i].threshold *= m_ramp[i + 1].threshold;
            m_ramp[i].ratio += m_ramp[i + 1].ratio;
            m_ramp[i].attack += m_ramp[i + 1].attack;
            m_ramp[i].release += m_ramp[i + 1].release;
        }
    }
    // Coefficients 10^(-1 / length) (0 for a zero length), threshold and exponent from entry 0.
    // Audio thread: no allocation, no lock.
    void Recompute() noexcept
    {
        const CRampEntry& e = m_ramp[0];
        this->m_holdLength = 0;
        this->m_releaseLength = WholeSamples(e.release);
        this->m_releaseCoefficient = e.release != 0.0 ? std::exp(kMinusLn10 / e.release) : 0.0;
        this->m_attackCoefficient = e.attack != 0.0 ? std::exp(kMinusLn10 / e.attack) : 0.0;
        this->m_threshold = e.threshold;
        m_exponent = e.ratio - 1.0;
    }
    // Audio thread: no allocation, no lock.
    void ProcessFrame(double* frame) noexcept
    {
        const double t = this->m_threshold;
        const double p = m_exponent;
        this->ApplyEnvelopeGain(frame, [t, p](double envelope) { return Derived::GainFor(envelope, t, p); });
    }

private:
    static constexpr double kMinusLn10 = -2.302585092994046;
    // Four release lengths must fit the tail's int.
    static constexpr double kMaxReleaseSamples = std::numeric_limits<int32_t>::max() / 4;

    // The release length in whole samples (toward zero), held where the tail stays an int.
    static int32_t WholeSamples(double samples)
    {
        if (!(samples > 0.0))
            return 0;
        return static_cast<int32_t>(std::min(samples, kMaxReleaseSamples));
    }

    CRampEntry m_ramp[3];
    double m_exponent = 0.0;
    std::atomic<double> m_publishedGain{1.0};
    std::atomic<double> m_publishedExponent{0.0};
};

} // namespace Vesk::Audio::DSP::Filters
