#include "audio/dsp/filters/CLowShelfFilter.h"

#include <cmath>
#include <numbers>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "audio/dsp/filters/FilterParamInfos.h"
#include "audio/dsp/filters/ShelfParamInfos.h"

namespace Vesk::Audio::DSP::Filters {

CLowShelfFilter::CLowShelfFilter(const Create& create) : TBiquadDesignFilter(create)
{
    static const ParamInfos* const params = NewShelfParamInfos();
    AssignParamInfos(m_InputParams, *params);
}

const IConstFilterProductInfo& CLowShelfFilter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Low Shelf Filter", "1.0", kFilterCopyright, "",
                                         kFilterProductCode, "");
    return info;
}

void CLowShelfFilter::ComputeDesignValues(const Containers::IConstValueVector<double>& values,
                                          double invSampleRate, double design[2])
{
    ComputeShelfDesignValues(values, invSampleRate, design);
}

void CLowShelfFilter::DesignCoefficients()
{
    const double w = ClampedOmega(m_Design[0][0]);
    const double s = m_Design[0][1];
    const double a = s * s;
    const double beta = std::numbers::sqrt2 * std::sin(w) * s;
    const double c = std::cos(w);
    const double a0 = beta + (a + 1.0) + (a - 1.0) * c;
    m_Coefficients.b0 = a * ((a + 1.0) - (a - 1.0) * c + beta) / a0;
    m_Coefficients.b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c) / a0;
    m_Coefficients.b2 = a * ((a + 1.0) - (a - 1.0) * c - beta) / a0;
    m_Coefficients.f1 = 2.0 * ((a + 1.0) * c + (a - 1.0)) / a0;
    m_Coefficients.f2 = (beta - ((a + 1.0) + (a - 1.0) * c)) / a0;
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
