#include "product/effects/CResonantHighPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "product/effects/ResonantDesign.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr auto kHighPassParams = ResonantPassRows(500.0);

} // namespace

CResonantHighPassFilter::CResonantHighPassFilter(const Create& create) : TBiquadDesignFilter(create)
{
    AssignParamInfos(m_inputParams, SharedParamInfos<kHighPassParams>());
}

const IConstFilterProductInfo& CResonantHighPassFilter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "HP Filter", "1.0", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

void CResonantHighPassFilter::DesignCoefficients() noexcept
{
    ResonantDesign::DesignHighPass(ResonantDesign::ClampOmega(m_design[0][0]), m_design[0][1], m_coefficients);
    SetResponseChanged();
}

} // namespace Vesk::Audio::DSP::Filters
