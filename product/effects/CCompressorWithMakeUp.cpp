/*
 * Builds the whole effect in its constructor by chaining a compressor and a gain stage and
 * publishing their properties as one filter.
 */
#include "product/effects/CCompressorWithMakeUp.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CSimpleCompressor.h"

namespace Vesk::Audio::DSP::Filters {

CCompressorWithMakeUp::CCompressorWithMakeUp(int32_t channels) : CFilterChain(2)
{
    AddFilter(new CSimpleCompressor(CSimpleCompressor::Create{channels}), true);
    // Exposing acts on the filter added last, so each call has to follow its own AddFilter
    // directly.
    ExposeAllLastFilterProperties(nullptr, nullptr);
    AddFilter(new CGain(CGain::Create{channels, 0.0, 40.0, "%+.1f"}), true);
    ExposeAllLastFilterProperties("Makeup ", nullptr);
    SetProductInfo(CFilterProductInfo(kFilterVendor, "Compressor", "1.0", kFilterCopyright, "", kFilterProductCode, ""));
    SetProcessInfo(CProcessInfo::CreateForChannels(channels));
}

} // namespace Vesk::Audio::DSP::Filters
