#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/ButterworthFilterProc.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/TFunctionPointers.h"
#include "audio/dsp/functions/CFilterCascadeGainResponse.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/math/CFunctionsComposition.h"

namespace Vesk::Audio::DSP::Filters {

// The base of the filters whose order is a parameter: a Butterworth cascade per channel whose
// order ("Slope", 0 to the maximum order) may glide through real values without clicks. A type
// supplies its section design (DesignSections), its product information and its parameters'
// differences from the base's "Frequency" and "Slope".
class CButterworthFilter : public CBaseCoreDSPFilter {
public:
    struct Create {
        int32_t channels = 1;
        int32_t maxOrder = 0;
    };
    using Proc = Algorithm::ButterworthFilterProc<double>;

    explicit CButterworthFilter(const Create& create);
    CButterworthFilter(const CButterworthFilter& other);
    ~CButterworthFilter() override = default;

    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    bool UpdateOutputData() override;
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_curveValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }
    void OnProcessSkipped(int32_t samplesCount) noexcept override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    // Level 0 from "Frequency" and "Slope", then a design (nothing while the sample rate is 0).
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The block driver's pieces: (w, N) steps add.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments);
    void AdvanceRamp(int orders);
    void Recompute() { DesignSections(); }
    void ProcessFrame(double* frame)
    {
        const int32_t count = m_proc.GetChannelsCount();
        for (int32_t c = 0; c < count; ++c)
            m_proc.ProcessSample(m_proc.GetChannel(c), frame[c]);
    }

    int32_t GetMaxOrder() const { return m_maxOrder; }
    const Proc& GetProc() const { return m_proc; }
    // Level 0: (w, N); levels 1 and 2: their steps.
    const double* GetDesignValues(int level) const { return m_design[level]; }
    const Functions::CFilterCascadeGainResponse& GetResponse() const { return m_response; }

protected:
    // Runs the type's design from level 0 (order held within 0 .. maximum order, frequency below
    // Nyquist) and sets the design-changed flag.
    virtual void DesignSections() = 0;
    template <class Numerators>
    void DesignWith()
    {
        m_proc.Design<Numerators>(DesignOmega(), DesignOrder());
        m_designChanged = true;
    }
    double DesignOmega() const;
    double DesignOrder() const;

    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
    Proc m_proc;
    double m_angularStep = 0.0;
    double m_design[3][2] = {};
    int32_t m_maxOrder;

private:
    void LinkCurves();

    Functions::CFilterCascadeGainResponse m_response;
    Math::CFunctionsComposition m_responseDb{2, 0};
    bool m_designChanged = false;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curveFlags{2};
    TFunctionPointers<2> m_curveValues;
    double m_lastParams[2] = {};
    bool m_hasParams = false;
};

} // namespace Vesk::Audio::DSP::Filters
