/*
 * Builds parameter descriptions by pairing a value-to-text converter with a position mapper where
 * the positions are not linear. The converters and mappers are allocated here and handed to the
 * CParamInfo constructor, and no pointer to them is kept afterwards. Two further helpers attach a
 * metadata item to a description that already exists.
 */
#include "product/effects/EffectParamInfos.h"

#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CFunctionPositionMapper.h"
#include "framework/datamodel/objects/CLogPositionMapper.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffCeiling.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffThreshold.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

CParamInfo MakeNumberParamInfo(const char* name, const char* unit, double min, double max, double defaultValue,
                               const char* format)
{
    return CParamInfo(kParamContinuous, name, unit, "", new CParamValueToText(format, false, "{value}"), min, max, defaultValue);
}

CParamInfo MakeBentParamInfo(const char* name, const char* unit, double min, double max, double defaultValue, const char* format,
                             int steepness, double mapperMin, double mapperMax)
{
    using Math::FunctionsLibrary;
    Math::IFunction* toValue = nullptr;
    Math::IFunction* toPosition = nullptr;
    // Any steepness other than 1 selects the second pair. The two functions must come from the
    // same pair, because one turns a position into a value and the other has to undo it.
    if (steepness == 1) {
        toValue = new Math::TFunction<&FunctionsLibrary::NormExp1>();
        toPosition = new Math::TFunction<&FunctionsLibrary::NormLog1>();
    } else {
        toValue = new Math::TFunction<&FunctionsLibrary::NormExp2>();
        toPosition = new Math::TFunction<&FunctionsLibrary::NormLog2>();
    }
    // The mapper's range is passed apart from min and max, so the curve can span a different range
    // from the parameter's own.
    auto* mapper = new CFunctionPositionMapper(kParamContinuous, toValue, toPosition, mapperMin, mapperMax);
    return CParamInfo(kParamContinuous, name, unit, "", new CParamValueToText(format, false, "{value}"), min, max, defaultValue,
                      mapper);
}

CParamInfo MakeLogParamInfo(const char* name, const char* unit, double min, double max, double defaultValue, double offAbove,
                            double offBelow, bool valueSuffix)
{
    CParamValueToText* text = nullptr;
    // When both limits are positive, offAbove wins and offBelow is ignored. A limit of 0 or less
    // counts as absent, so an off text cannot be tied to a negative limit.
    if (offAbove > 0.0)
        text = new CParamValueToTextWithOffCeiling("%.2f", "--", valueSuffix, "{value}", offAbove);
    else if (offBelow > 0.0)
        text = new CParamValueToTextWithOffThreshold("%.2f", "--", valueSuffix, "{value}", offBelow);
    else
        text = new CParamValueToText("%.2f", valueSuffix, "{value}");
    text->SetSignificantDigits(3);
    text->SetDropTrailingZeros(true);
    text->SetAddSpaceAfterValue(true);
    // The positions span exactly min to max on a logarithmic scale, so min has to be above 0.
    return CParamInfo(kParamContinuous, name, unit, "", text, min, max, defaultValue,
                      new CLogPositionMapper(kParamContinuous, min, max));
}

CParamInfo MakeEnumParamInfo(const char* name, uint32_t valueType, const char* labels, double max, double defaultValue)
{
    // The lowest value is fixed at 0, so max is the index of the last label: 1 for "Off;On".
    return CParamInfo(valueType, name, "", "", new CEnumToText(labels, 0, false), 0.0, max, defaultValue);
}

void SetLockedMetadata(CParamInfo& info)
{
    CMTSharedMetadata metadata;
    metadata.AddLockedMetadata();
    info.SetFactory(&metadata);
}

void SetMaxSlopeMetadata(CParamInfo& info, double maximum)
{
    CMTSharedMetadata metadata;
    metadata.AddMaxSlopeMetadata(maximum);
    info.SetFactory(&metadata);
}

} // namespace Vesk::Audio::DSP::Filters
