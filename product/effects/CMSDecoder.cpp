#include "product/effects/CMSDecoder.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"

namespace Vesk::Audio::DSP::Filters {

const IConstFilterProductInfo& CMSDecoder::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "M/S Decoder", "1", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

} // namespace Vesk::Audio::DSP::Filters
