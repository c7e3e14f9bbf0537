#include "product/effects/DelayEffectParams.h"

#include <cmath>

#include "audio/dsp/core/ITransportInfo.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CFunctionPositionMapper.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"
#include "product/effects/SyncDivisions.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

void Lock(CParamInfo& info)
{
    CMTSharedMetadata metadata;
    metadata.AddLockedMetadata();
    info.SetFactory(&metadata);
}

} // namespace

CParamInfo MakeDelayTimeParamInfo(double maxDelay)
{
    auto* text = new CParamValueToText("%.2f", false, "{value}");
    text->SetSignificantDigits(3);
    text->SetDropTrailingZeros(true);
    auto* mapper = new CFunctionPositionMapper(kParamContinuous, new Math::TFunction<&Math::FunctionsLibrary::NormExp1>(),
                                               new Math::TFunction<&Math::FunctionsLibrary::NormLog1>(), 0.0, maxDelay);
    return CParamInfo(kParamContinuous, "Delay", "ms", "", text, 0.0, maxDelay, 500.0, mapper);
}

CParamInfo MakeSyncDelayParamInfo()
{
    return CParamInfo(kParamInteger, "Sync Delay", "", "", new CEnumToText(kSyncDivisionLabels, 0, false), 0.0,
                      kMaxSyncDelayIndex, 13.0);
}

CParamInfo MakePercentParamInfo(const char* name, double min, double max, double defaultValue, const char* format)
{
    return CParamInfo(kParamContinuous, name, "%", "", new CParamValueToText(format, false, "{value}"), min, max, defaultValue);
}

CParamInfo MakeSwitchParamInfo(const char* name, uint32_t valueType, bool locked)
{
    CParamInfo info(valueType, name, "", "", new CEnumToText("Off;On", 0, false), 0.0, 1.0, 0.0);
    if (locked)
        Lock(info);
    return info;
}

CParamInfo MakeOutputGainParamInfo()
{
    CParamInfo info(kParamContinuous, "Gain", "dB", "", new CParamValueToText("%+.1f", false, "{value}"), -20.0, 20.0, 0.0);
    Lock(info);
    return info;
}

double ReadQuarterNotesPerSample(const ITransportInfo* transport, double sampleRate) noexcept
{
    if (transport == nullptr || !(sampleRate > 0.0))
        return 0.0;
    const double q = QuarterNotesPerSecond(transport->GetTempo(), transport->GetTimeSignatureDenominator());
    return std::isfinite(q) && q > 0.0 ? q / sampleRate : 0.0;
}

double SyncedDelaySamples(double syncIndex, double quarterNotesPerSample) noexcept
{
    if (!(quarterNotesPerSample > 0.0))
        return 0.0;
    int32_t index = 0;
    if (syncIndex >= kMaxSyncDelayIndex)
        index = kMaxSyncDelayIndex;
    else if (syncIndex > 0.0)
        index = static_cast<int32_t>(syncIndex);
    return kSyncDivisionLengths[index] / quarterNotesPerSample;
}

} // namespace Vesk::Audio::DSP::Filters
