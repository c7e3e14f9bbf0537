#pragma once

#include <cstdint>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/TRampedGainFilter.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/math/CConstantFunction.h"

namespace Vesk::Audio::DSP::Filters {

// Ramps in decibels: a ramp rate (dB per sample) becomes a factor per sample.
struct CDecibelGainLaw {
    using Value = float;
    static constexpr float kNoStep = 1.0f;
    static float StepOfRate(double rate);
    static void Advance(float& value, float step) { value *= step; }
    static float Apply(float sample, float gain) { return sample * gain; }
};

// Multiplies every channel by one gain set in decibels ("Gain"), following per-block gain ramps
// (linear in decibels) and flushing subnormal results to zero. Publishes a flat frequency
// response (gain and zero phase) as two output curves for displays.
class CGain : public TFilterShell<CGain, TRampedGainFilter<CDecibelGainLaw>> {
public:
    // The construction record; each user picks its channel count, range and display format.
    struct Create {
        int32_t channels = 1;
        double minGain = -60.0; // dB
        double maxGain = 60.0;  // dB
        Core::CCharString format = "%+.2f";
    };

    explicit CGain(const Create& create);
    CGain(const CGain& other);
    CGain& operator=(const CGain&) = delete;
    ~CGain() override = default;

    static constexpr CFilterProductRow kProduct{"Gain", "2.0"};
    bool UpdateOutputData() override;
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_curveValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;

private:
    // The two curve functions as the output curve values, in curve order.
    class CCurveValues : public Containers::IConstValueVector<const Math::IFunction*> {
    public:
        explicit CCurveValues(const CGain& owner) : m_owner(owner) {}
        int GetCount() const override { return 2; }
        const Math::IFunction* GetAt(int index) const override
        {
            return index == 0 ? static_cast<const Math::IFunction*>(&m_owner.m_gainCurve)
                              : static_cast<const Math::IFunction*>(&m_owner.m_phaseCurve);
        }

    private:
        const CGain& m_owner;
    };
    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    void InitOutputCurves();

    Math::CConstantFunction m_gainCurve{1.0};
    Math::CConstantFunction m_phaseCurve{0.0};
    CCurveValues m_curveValues{*this};
    DirtyFlags m_curveFlags{2};
};

} // namespace Vesk::Audio::DSP::Filters
