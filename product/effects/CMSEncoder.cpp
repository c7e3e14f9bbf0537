#include "product/effects/CMSEncoder.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

const IConstFilterProductInfo& CMSEncoder::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "M/S Encoder", "1", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

} // namespace Vesk::Audio::DSP::Filters
