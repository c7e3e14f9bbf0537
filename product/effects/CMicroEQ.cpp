/*
 * Builds a tone control out of ready-made stages and leaves the signal processing to the chain it
 * derives from. Construction runs Build once, which adds the stages in signal order, fixes their
 * inner values and ties each knob to one inner gain. The calls that act on the last filter depend
 * on that order: they must follow the AddFilter they are meant for and precede the next one.
 */
#include "product/effects/CMicroEQ.h"

#include <iterator>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CPeakFilter.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

constexpr CParamRow kMicroEQParams[] = {
    NumberRow("Bass", "%", -100.0, 100.0, 0.0, "%+.0f"),
    NumberRow("Gain", "%", -100.0, 100.0, 0.0, "%+.0f"),
    NumberRow("Treble", "%", -100.0, 100.0, 0.0, "%+.0f"),
};
// Build picks the rows by EParam value, so their order has to follow the enum. The assertion
// catches a missing or extra row, not two swapped ones.
static_assert(std::size(kMicroEQParams) == CMicroEQ::kParamsCount);

// Inner params of the peak filters and the gain.
constexpr int32_t kPeakFrequency = 0;
constexpr int32_t kPeakBandwidth = 1;
constexpr int32_t kPeakGain = 2;
constexpr int32_t kGainGain = 0;

} // namespace

CMicroEQ::CMicroEQ(int32_t channels) : CFilterChain(3)
{
    Build(channels);
}

void CMicroEQ::Build(int32_t channels)
{
    SetProductInfo(CFilterProductInfo(kFilterVendor, "Micro EQ", "1.0", kFilterCopyright, "", kFilterProductCode, ""));
    SetProcessInfo(CProcessInfo::CreateForChannels(channels));
    ReserveParams(kParamsCount);

    AddFilter(new CPeakFilter(CBiquadFilter::Create{channels}), true);
    const int32_t bass = AddParam(MakeParamInfo(kMicroEQParams[kBassParam]));
    SetLastFilterParamValue(kPeakFrequency, 34.0);
    SetLastFilterParamValue(kPeakBandwidth, 5.34);
    // With 0.15 dB per percent and no offset, a knob at 40 % puts 6 dB on the peak.
    SetLastFilterParamMapping(kPeakGain, bass, kDbPerPercent, 0.0);

    const int32_t gain = AddParam(MakeParamInfo(kMicroEQParams[kGainParam]));
    AddFilter(new CGain(CGain::Create{channels, -13.0, 13.0, "%+.2f"}), true);
    SetLastFilterParamMapping(kGainGain, gain, kDbPerPercent, 0.0);

    AddFilter(new CPeakFilter(CBiquadFilter::Create{channels}), true);
    const int32_t treble = AddParam(MakeParamInfo(kMicroEQParams[kTrebleParam]));
    SetLastFilterParamValue(kPeakFrequency, 9500.0);
    SetLastFilterParamValue(kPeakBandwidth, 10.0);
    SetLastFilterParamMapping(kPeakGain, treble, kDbPerPercent, 0.0);
}

} // namespace Vesk::Audio::DSP::Filters
