#include "product/effects/CResonantLowPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "product/effects/ResonantDesign.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr auto kLowPassParams = ResonantPassRows(2000.0);

} // namespace

CResonantLowPassFilter::CResonantLowPassFilter(const Create& create) : TBiquadDesignFilter(create)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kLowPassParams>());
}

const IConstFilterProductInfo& CResonantLowPassFilter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "LP Filter", "1.0", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

void CResonantLowPassFilter::DesignCoefficients() noexcept
{
    ResonantDesign::DesignLowPass(ResonantDesign::ClampOmega(m_design[0][0]), m_design[0][1], m_coefficients);
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
