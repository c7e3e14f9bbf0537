/*
 * Designs the high shelf with the shared shelf helpers: ComputeDesignValues fills two design
 * values, and DesignCoefficients later turns those held in m_design into biquad coefficients and
 * reports the new response.
 */
#include "audio/dsp/filters/CHighShelfFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FilterParamInfos.h"
#include "audio/dsp/filters/ShelfCoefficients.h"
#include "audio/dsp/filters/ShelfParamInfos.h"

namespace Vesk::Audio::DSP::Filters {

CHighShelfFilter::CHighShelfFilter(const Create& create) : TFilterShell(create)
{
    // Built by the first instance and kept for the later ones.
    static const ParamInfos* const params = NewShelfParamInfos();
    AssignParamInfos(m_inputParams, *params);
}

void CHighShelfFilter::ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate,
                                           double design[2])
{
    ComputeShelfDesignValues(values, invSampleRate, design);
}

void CHighShelfFilter::DesignCoefficients()
{
    // The flag true selects the high shelf.
    DesignShelfCoefficients(ClampedOmega(m_design[0][0]), m_design[0][1], true, m_coefficients);
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
