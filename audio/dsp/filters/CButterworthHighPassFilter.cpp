#include "audio/dsp/filters/CButterworthHighPassFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

CButterworthHighPassFilter::CButterworthHighPassFilter(const Create& create) : CButterworthFilter(create)
{
}

const IConstFilterProductInfo& CButterworthHighPassFilter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Butterworth HP Filter", "1.1", kFilterCopyright, "", kFilterProductCode,
                                         "");
    return info;
}

void CButterworthHighPassFilter::DesignSections()
{
    DesignWith<Algorithm::ButterworthHighPassNumerators>();
}

} // namespace Vesk::Audio::DSP::Filters
