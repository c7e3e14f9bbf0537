/*
 * Turns a type, a frequency and a resonance into biquad coefficients and an output gain.
 * ComputeDesignValues scales the parameters into three design values; DesignCoefficients reads the
 * current ones, lets ModeOf pick the design and publishes the gain with the response. ProcessAudio
 * leaves the walk over the samples to the shared frame driver.
 */
#include "product/effects/CSimpleMultiModeFilter.h"

#include <cmath>
#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FilterParamInfos.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/ResonantDesign.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

constexpr CParamRow kMultiModeParams[] = {
    LabelsRow("Type", kParamInteger, "LP;HP;BP;Notch", 3.0),
    FrequencyRow("Freq", "Hz", 20.0, 22000.0, 1000.0),
    NumberRow("Resonance", "%", 0.0, 100.0, 50.0, "%.0f"),
};

} // namespace

CSimpleMultiModeFilter::CSimpleMultiModeFilter(const Create& create) : TFilterShell(create)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kMultiModeParams>());
}

void CSimpleMultiModeFilter::ProcessAudio(const CProcessData& data) noexcept
{
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
}

void CSimpleMultiModeFilter::ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate,
                                                 double design[3])
{
    // A shorter set leaves design as the caller passed it.
    if (values.GetCount() < 3)
        return;
    // These are plain scalings without an offset, so a step converts by the same factors as a
    // value: 1000 Hz at 48 kHz becomes about 0.131 rad per sample.
    design[0] = values.GetAt(0);
    design[1] = values.GetAt(1) * 2.0 * std::numbers::pi * invSampleRate;
    design[2] = values.GetAt(2) * 0.01;
}

CSimpleMultiModeFilter::EMode CSimpleMultiModeFilter::ModeOf(double type) noexcept
{
    const double rounded = std::floor(type + 0.5);
    // The negated test also sends NaN to low-pass, and both bounds are checked before the cast, so
    // no out-of-range double is converted to int. A type of 2.4 gives band-pass, 2.5 gives notch.
    if (!(rounded > 0.0))
        return kLowPass;
    return rounded < 3.0 ? static_cast<EMode>(static_cast<int>(rounded)) : kNotch;
}

void CSimpleMultiModeFilter::DesignCoefficients() noexcept
{
    const double w = ResonantDesign::ClampOmega(m_design[0][1]);
    const double r = m_design[0][2];
    switch (ModeOf(m_design[0][0])) {
    case kLowPass:
    case kHighPass: {
        // At r = 0, g is about 0.71 and the output gain about 1; at r = 1, g is 10 and the gain
        // about 0.27.
        const double g = std::pow(10.0, 1.15 * r - 0.15);
        m_outputGain = 1.0 / std::sqrt(std::numbers::sqrt2 * g);
        if (ModeOf(m_design[0][0]) == kLowPass)
            ResonantDesign::DesignLowPass(w, g, m_coefficients);
        else
            ResonantDesign::DesignHighPass(w, g, m_coefficients);
        break;
    }
    case kBandPass:
        // Here the gain rises with r, from 1 to about 3.16, while the design argument falls from 2
        // to 0.04.
        m_outputGain = std::pow(10.0, r * 0.5);
        ResonantDesign::DesignBandPass(w, 2.0 - 1.96 * std::sqrt(r), m_coefficients);
        break;
    case kNotch:
        m_outputGain = 1.0;
        ResonantDesign::DesignNotch(w, 4.0 - 3.92 * std::sqrt(r), m_coefficients);
        break;
    }
    SetResponseGain(m_outputGain);
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
