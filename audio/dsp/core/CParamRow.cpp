/*
 * Turns the constexpr parameter rows into the descriptions that filters hold. FillParamInfos calls
 * MakeParamInfo for each row, which builds the text converter with NewText, the position mapper
 * with NewMapper and, where needed, the metadata. Both helpers return null for the default kinds,
 * which leaves reading and mapping to the description itself.
 */
#include "audio/dsp/core/CParamRow.h"

#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CFunctionPositionMapper.h"
#include "framework/datamodel/objects/CLinearPositionMapper.h"
#include "framework/datamodel/objects/CLogPositionMapper.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffCeiling.h"
#include "framework/datamodel/objects/CParamValueToTextWithOffThreshold.h"
#include "framework/datamodel/objects/CRatioToText.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"

namespace Vesk::Audio::DSP {

namespace {

using namespace DataModel::Objects;
using Math::FunctionsLibrary;

// With an offLimit of -60, kOffBelow shows offText for -60 and -72 alike, while kOffAbove shows it
// from the limit upwards. Any other kind that gets here reads as a plain number.
CParamValueToText* NewNumberText(const CParamText& text)
{
    switch (text.kind) {
    case EParamText::kOffBelow:
        return new CParamValueToTextWithOffThreshold(text.format, text.offText, text.unitAfterValue, "{value}", text.offLimit);
    case EParamText::kOffAbove:
        return new CParamValueToTextWithOffCeiling(text.format, text.offText, text.unitAfterValue, "{value}", text.offLimit);
    default: return new CParamValueToText(text.format, text.unitAfterValue, "{value}");
    }
}

IParamValueToText* NewText(const CParamText& text)
{
    if (text.kind == EParamText::kDefault)
        return nullptr;
    // Labels and ratios return before the number settings below, so significantDigits,
    // dropTrailingZeros and spaceAfterValue have no effect on them.
    if (text.kind == EParamText::kLabels)
        return new CEnumToText(text.format, text.firstLabel, text.realNumbers);
    if (text.kind == EParamText::kRatio)
        return new CRatioToText(text.format, false);
    CParamValueToText* number = NewNumberText(text);
    if (text.significantDigits > 0)
        number->SetSignificantDigits(text.significantDigits);
    if (text.dropTrailingZeros)
        number->SetDropTrailingZeros(true);
    if (text.spaceAfterValue)
        number->SetAddSpaceAfterValue(true);
    return number;
}

// The two functions must be inverses of each other, or a value turned into a position and back
// would move.
template <double (*kToValue)(double), double (*kToPosition)(double)>
IParamPositionMapper* NewCurve(uint32_t valueType, const CParamMapping& mapping)
{
    return new CFunctionPositionMapper(valueType, new Math::TFunction<kToValue>(), new Math::TFunction<kToPosition>(),
                                       mapping.from, mapping.to);
}

IParamPositionMapper* NewMapper(const CParamRow& row)
{
    const CParamMapping& mapping = row.mapping;
    switch (mapping.kind) {
    // Takes its ends from the mapping, not from the row's range: from 100 and to 0 put 100 at
    // position 0.
    case EParamMapping::kLinearSpan: return new CLinearPositionMapper(row.valueType, mapping.from, mapping.to);
    // kParamInteger replaces the row's own type here, so that even a continuous parameter snaps to
    // whole numbers.
    case EParamMapping::kWholeSteps: return new CLinearPositionMapper(kParamInteger, row.min, row.max);
    case EParamMapping::kLog: return new CLogPositionMapper(row.valueType, row.min, row.max);
    case EParamMapping::kCurve1:
        return NewCurve<&FunctionsLibrary::NormExp1, &FunctionsLibrary::NormLog1>(row.valueType, mapping);
    case EParamMapping::kCurve2:
        return NewCurve<&FunctionsLibrary::NormExp2, &FunctionsLibrary::NormLog2>(row.valueType, mapping);
    case EParamMapping::kCurve3:
        return NewCurve<&FunctionsLibrary::NormExp3, &FunctionsLibrary::NormLog3>(row.valueType, mapping);
    case EParamMapping::kSymSquare:
        return NewCurve<&FunctionsLibrary::NormSymSquare, &FunctionsLibrary::NormSymSquareRoot>(row.valueType, mapping);
    case EParamMapping::kLinear: break;
    }
    return nullptr;
}

} // namespace

CParamInfo MakeParamInfo(const CParamRow& row)
{
    CParamInfo info(row.valueType, row.name, row.unit, row.description, NewText(row.text), row.min, row.max, row.defaultValue,
                    NewMapper(row));
    // A row with default metadata fields gets no factory at all.
    if (row.locked || row.maxSlope > 0.0 || !row.persistent) {
        CMTSharedMetadata metadata;
        if (row.locked)
            metadata.AddLockedMetadata();
        if (row.maxSlope > 0.0)
            metadata.AddMaxSlopeMetadata(row.maxSlope);
        // The item is added only to switch persistence off, as 0.0; a persistent row carries none.
        if (!row.persistent)
            metadata.AddPersistentMetadata(0.0);
        info.SetFactory(&metadata);
    }
    return info;
}

void FillParamInfos(CBaseCoreDSPFilter::ParamInfos& list, std::span<const CParamRow> rows)
{
    auto& items = list.GetVector();
    // The list must have its full size before the loop, which assigns by index and does not
    // append; the order of the rows thus becomes the parameter index.
    items.SetCount(static_cast<int32_t>(rows.size()), true);
    for (std::size_t i = 0; i < rows.size(); ++i)
        items[static_cast<int32_t>(i)] = MakeParamInfo(rows[i]);
}

} // namespace Vesk::Audio::DSP
