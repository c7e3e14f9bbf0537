/*
 * Builds a chain of wave shaper, Butterworth low-pass and output level, and publishes the inner
 * parameters as those of one effect. The expose and map calls work on the filter added last, so
 * each must follow its own AddFilter and precede the next.
 */
#include "product/effects/CWaveShaperWithFilter.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/CButterworthLowPassFilter.h"
#include "audio/dsp/filters/CSimpleWaveShaper.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "product/effects/CLevel.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

// Inner params of the low-pass.
constexpr int32_t kLowPassFrequency = 0;
constexpr int32_t kLowPassSlope = 1;

} // namespace

CWaveShaperWithFilter::CWaveShaperWithFilter(int32_t channels) : CFilterChain(3)
{
    ReserveParams(3);
    AddFilter(new CSimpleWaveShaper(channels), true);
    ExposeAllLastFilterProperties(nullptr, nullptr);

    auto* lowPass = new CButterworthLowPassFilter(CButterworthFilter::Create{channels, kMaxFilterOrder});
    AddFilter(lowPass, true);
    // Slope is mapped before cutoff, against the inner order, because the published indices must
    // match EParam.
    const int32_t slope = MapLastFilterParamDecorated(kLowPassSlope, "Filter ", nullptr, nullptr);
    BindBypassParam(slope, &IsFilterActive);
    // The cutoff keeps the inner parameter's range and changes only its name.
    DataModel::Objects::CParamInfo cutoff(lowPass->GetInputParamsInfo().GetAt(kLowPassFrequency));
    cutoff.SetName("Filter Cutoff");
    MapLastFilterParam(kLowPassFrequency, &cutoff);
    AddFilter(new CLevel(channels), true);
    ExposeAllLastFilterProperties("Out ", nullptr);

    SetProductInfo(CFilterProductInfo(kFilterVendor, "Wave Shaper", "1.0", kFilterCopyright, "", kFilterProductCode, ""));
    SetProcessInfo(CProcessInfo::CreateForChannels(channels));
}

} // namespace Vesk::Audio::DSP::Filters
