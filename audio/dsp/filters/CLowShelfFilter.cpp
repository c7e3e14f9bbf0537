/*
 * Designs the low shelf from the same parameters and helpers as the high shelf: the design values
 * computed from the parameters come back through m_design, and DesignCoefficients makes the biquad
 * coefficients from them.
 */
#include "audio/dsp/filters/CLowShelfFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/FilterParamInfos.h"
#include "audio/dsp/filters/ShelfCoefficients.h"
#include "audio/dsp/filters/ShelfParamInfos.h"

namespace Vesk::Audio::DSP::Filters {

CLowShelfFilter::CLowShelfFilter(const Create& create) : TFilterShell(create)
{
    // One table serves all instances and is built when the first is constructed.
    static const ParamInfos* const params = NewShelfParamInfos();
    AssignParamInfos(m_inputParams, *params);
}

void CLowShelfFilter::ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate,
                                          double design[2])
{
    ComputeShelfDesignValues(values, invSampleRate, design);
}

void CLowShelfFilter::DesignCoefficients()
{
    // The flag false selects the low shelf.
    DesignShelfCoefficients(ClampedOmega(m_design[0][0]), m_design[0][1], false, m_coefficients);
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
