/*
 * Maps frequency and bandwidth to the design pair (w, h), from which DesignCoefficients computes
 * the band-pass section. That second step reads only m_design, not the parameters.
 */
#include "product/effects/CBandFilter.h"

#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FilterParamInfos.h"
#include "product/effects/ResonantDesign.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr CParamRow kBandParams[] = {
    FrequencyRow("Frequency", "Hz", 20.0, 22000.0, 650.0),
    FrequencyRow("Bandwidth", "Oct", 0.01, 5.0, 1.0),
};

} // namespace

CBandFilter::CBandFilter(const Create& create) : TFilterShell(create)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kBandParams>());
}

void CBandFilter::ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[2])
{
    if (values.GetCount() < 2)
        return;
    // At a rate of 48000, 650 Hz gives w of about 0.0851 radians per sample, and 1 octave gives h
    // = 0.5. With fewer than two values the design array keeps its contents.
    design[0] = values.GetAt(0) * 2.0 * std::numbers::pi * invSampleRate;
    design[1] = values.GetAt(1) * 0.5;
}

void CBandFilter::DesignCoefficients() noexcept
{
    ResonantDesign::DesignBandPass(ResonantDesign::ClampOmega(m_design[0][0]), m_design[0][1], m_coefficients);
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
