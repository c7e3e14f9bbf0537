#include "audio/dsp/filters/CButterworthLowPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

CButterworthLowPassFilter::CButterworthLowPassFilter(const Create& create) : CButterworthFilter(create)
{
    m_inputParams.GetVector()[0].SetDefault(22000.0);
}

const IConstFilterProductInfo& CButterworthLowPassFilter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Butterworth LP Filter", "1.1", kFilterCopyright, "", kFilterProductCode,
                                         "");
    return info;
}

void CButterworthLowPassFilter::DesignSections()
{
    DesignWith<Algorithm::ButterworthLowPassNumerators>();
}

} // namespace Vesk::Audio::DSP::Filters
