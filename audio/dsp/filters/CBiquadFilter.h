#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/ButterworthFilterProc.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/TFunctionPointers.h"
#include "audio/dsp/functions/CBiquadGain.h"
#include "audio/dsp/functions/CBiquadPhaseShift.h"
#include "framework/core/core/Array.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/math/CFunctionsComposition.h"

namespace Vesk::Audio::DSP::Filters {

// The base of the filters made of one second-order section per channel: coefficients, channel
// memories, the per-sample step with the denormal flush, and the three response curves ("Gain",
// "Gain dB", "Phase") that UpdateOutputData refreshes after a design. A type supplies its
// parameters, its design values and the coefficient design (see TBiquadDesignFilter).
class CBiquadFilter : public CBaseCoreDSPFilter {
public:
    struct Create {
        int32_t channels = 1;
    };
    using Coefficients = Algorithm::TBiquadCoefficients<double>;
    using State = Algorithm::TBiquadState<double>;

    explicit CBiquadFilter(const Create& create);
    CBiquadFilter(const CBiquadFilter& other);
    ~CBiquadFilter() override = default;

    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    bool UpdateOutputData() override;
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_curveValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }
    void OnProcessSkipped(int32_t samplesCount) noexcept override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;

    const Coefficients& GetCoefficients() const { return m_coefficients; }
    int32_t GetStatesCount() const { return m_states.GetCount(); }
    const State& GetState(int32_t channel) const { return m_states[channel]; }
    double GetInvSampleRate() const { return m_invSampleRate; }

    // The three curve descriptions of the family, built once; the Butterworth filters use the
    // first two.
    static const CurveInfos& GetResponseCurveInfos();

    // The per-sample step on every processed channel (the smaller of the channel counts).
    void ProcessFrame(double* frame)
    {
        const int32_t count = m_states.GetCount();
        State* states = m_states.GetData();
        for (int32_t c = 0; c < count; ++c)
            frame[c] = Algorithm::RunBiquad(m_coefficients, states[c], frame[c]);
    }

protected:
    // Called by OnSetup once the rate is known: types redesign from their last parameters.
    virtual void OnRateChanged() {}
    void SetResponseChanged() { m_responseChanged = true; }
    // A gain that the type applies after the section: the published response includes it.
    void SetResponseGain(double gain) { m_responseGain = gain; }
    void ClearStates();

    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
    Coefficients m_coefficients;
    Core::Array<State> m_states;
    double m_invSampleRate = 0.0;

private:
    void LinkCurves();

    Functions::CBiquadGain m_gainFunction;
    Math::CFunctionsComposition m_gainDbFunction{2, 0};
    Functions::CBiquadPhaseShift m_phaseFunction;
    bool m_responseChanged = false;
    double m_responseGain = 1.0;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curveFlags{3};
    TFunctionPointers<3> m_curveValues;
};

// The glide machinery of a biquad type with N design values. Derived supplies
//   static void ComputeDesignValues(const Containers::IConstValueVector<double>& values,
//                                   double invSampleRate, double design[N]);
//   void DesignCoefficients();        (from m_design[0], sets the response flag)
// and the multiplicative components as the bit mask MultiplicativeMask (bit i: component i
// steps by a ratio).
template <class Derived, int N, unsigned MultiplicativeMask>
class TBiquadDesignFilter : public CBiquadFilter {
public:
    explicit TBiquadDesignFilter(const Create& create) : CBiquadFilter(create) {}
    TBiquadDesignFilter(const TBiquadDesignFilter& other) : CBiquadFilter(other)
    {
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < N; ++i)
                m_design[k][i] = other.m_design[k][i];
        for (int i = 0; i < kMaxParams; ++i)
            m_lastParams[i] = other.m_lastParams[i];
        m_lastParamsCount = other.m_lastParamsCount;
    }

    // Design from the parameters (nothing while the sample rate is 0).
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override
    {
        if (m_sampleRate == 0.0)
            return;
        m_lastParamsCount = values.GetCount() < kMaxParams ? values.GetCount() : kMaxParams;
        for (int i = 0; i < m_lastParamsCount; ++i)
            m_lastParams[i] = values.GetAt(i);
        Derived::ComputeDesignValues(values, m_invSampleRate, m_design[0]);
        static_cast<Derived*>(this)->DesignCoefficients();
    }

    void ProcessAudio(const CProcessData& data) noexcept override
    {
        SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
    }

    // The driver's pieces.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments)
    {
        Derived::ComputeDesignValues(increments, m_invSampleRate, m_design[order]);
    }
    void AdvanceRamp(int orders)
    {
        for (int k = orders - 1; k >= 0; --k)
            for (int i = 0; i < N; ++i) {
                if ((MultiplicativeMask >> i) & 1u)
                    m_design[k][i] *= m_design[k + 1][i];
                else
                    m_design[k][i] += m_design[k + 1][i];
            }
    }
    void Recompute() { static_cast<Derived*>(this)->DesignCoefficients(); }

    const double* GetDesignValues(int level) const { return m_design[level]; }

protected:
    // A new rate: the last parameters are designed again at it.
    void OnRateChanged() override
    {
        if (m_sampleRate == 0.0 || m_lastParamsCount == 0)
            return;
        CParamsView view(m_lastParams, m_lastParamsCount);
        Derived::ComputeDesignValues(view, m_invSampleRate, m_design[0]);
        static_cast<Derived*>(this)->DesignCoefficients();
    }

    static constexpr int kMaxParams = 4;
    double m_design[3][N] = {};

private:
    class CParamsView : public Containers::IConstValueVector<double> {
    public:
        CParamsView(const double* values, int count) : m_values(values), m_count(count) {}
        int GetCount() const override { return m_count; }
        double GetAt(int index) const override { return m_values[index]; }

    private:
        const double* m_values;
        int m_count;
    };

    double m_lastParams[kMaxParams] = {};
    int m_lastParamsCount = 0;
};

} // namespace Vesk::Audio::DSP::Filters
