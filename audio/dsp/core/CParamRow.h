#pragma once
// The one way a filter writes its parameter table: a constexpr array of CParamRow (name, unit,
// range, default, how a value reads, how positions map, description, metadata) in the order of
// one enum that both the declaration and the processing use as the parameter index. The array
// becomes the parameter descriptions once and every instance copies them (or, for a kind that
// never changes them, answers with them as they are: ShareInputParamInfos):
//
//   enum EParam { kDepthParam, kGainParam, kParamsCount };
//   constexpr CParamRow kParams[] = {
//       NumberRow("Depth", "%", 0.0, 100.0, 50.0, "%.0f"),
//       NumberRow("Gain", "dB", -20.0, 20.0, 0.0, "%+.1f").Locked(),
//   };
//   static_assert(std::size(kParams) == kParamsCount);
//   ...
//   AssignParamInfos(m_inputParams, SharedParamInfos<kParams>());
//
// A table whose range depends on the instance (a configured maximum) is a constexpr function
// returning a std::array of rows, declared per instance with FillParamInfos.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::DSP {

// How a value reads as text.
enum class EParamText : uint8_t {
    kDefault,  // the description's own converter ("%.0f" for whole-number types, "%.2f" otherwise)
    kPrintf,   // a printf format in the template "{value}"
    kLabels,   // ';'-separated labels, the first one for the value firstLabel
    kOffBelow, // the printf format, offText at or below offLimit
    kOffAbove, // the printf format, offText at or above offLimit
    kRatio,    // "1:x" ratios with the printf format
};

struct CParamText {
    EParamText kind = EParamText::kDefault;
    // The printf format, or the labels.
    const char* format = nullptr;
    const char* offText = nullptr;
    double offLimit = 0.0;
    int32_t firstLabel = 0;
    // Labels: values between two labels are kept (not rounded to a label).
    bool realNumbers = false;
    // The unit follows the value in the text.
    bool unitAfterValue = false;
    // 0: as many digits as the format gives.
    int32_t significantDigits = 0;
    bool dropTrailingZeros = false;
    bool spaceAfterValue = false;
};

// How a control position (0 .. 1) maps to a value.
enum class EParamMapping : uint8_t {
    kLinear,     // linear over the range
    kLinearSpan, // linear over from .. to (to below from runs the control backwards)
    kWholeSteps, // linear over the range, snapping to whole numbers whatever the value type
    kLog,        // logarithmic over the range
    kCurve1,     // NormExp1 / NormLog1 over from .. to
    kCurve2,     // NormExp2 / NormLog2 over from .. to
    kCurve3,     // NormExp3 / NormLog3 over from .. to
    kSymSquare,  // NormSymSquare / NormSymSquareRoot over from .. to (fine around the middle)
};

struct CParamMapping {
    EParamMapping kind = EParamMapping::kLinear;
    double from = 0.0;
    double to = 0.0;
};

// One parameter. The modifiers return a changed copy, so that a table reads row by row.
struct CParamRow {
    uint32_t valueType = DataModel::Objects::kParamContinuous;
    const char* name = "";
    const char* unit = "";
    double min = 0.0;
    double max = 0.0;
    double defaultValue = 0.0;
    CParamText text{};
    CParamMapping mapping{};
    const char* description = "";
    // Metadata: a preset leaves the value alone.
    bool locked = false;
    // Metadata: the fastest change per second a ramp follows (0: no item).
    double maxSlope = 0.0;
    // Metadata: false keeps the value out of presets and the saved state.
    bool persistent = true;

    // A copy with one field changed (defined before its callers, as clang 14 needs in constant
    // expressions).
    template <class TField>
    [[nodiscard]] constexpr CParamRow With(TField CParamRow::*field, TField value) const
    {
        CParamRow row = *this;
        row.*field = value;
        return row;
    }

    [[nodiscard]] constexpr CParamRow Described(const char* text) const { return With(&CParamRow::description, text); }
    [[nodiscard]] constexpr CParamRow Locked() const { return With(&CParamRow::locked, true); }
    [[nodiscard]] constexpr CParamRow MaxSlope(double maximum) const { return With(&CParamRow::maxSlope, maximum); }
    [[nodiscard]] constexpr CParamRow NotPersistent() const { return With(&CParamRow::persistent, false); }
    [[nodiscard]] constexpr CParamRow Typed(uint32_t type) const { return With(&CParamRow::valueType, type); }
    [[nodiscard]] constexpr CParamRow Mapped(CParamMapping positions) const { return With(&CParamRow::mapping, positions); }
    [[nodiscard]] constexpr CParamRow Reads(CParamText reading) const { return With(&CParamRow::text, reading); }
};

// The readings most rows use.
[[nodiscard]] constexpr CParamText PrintfText(const char* format)
{
    return CParamText{.kind = EParamText::kPrintf, .format = format};
}
[[nodiscard]] constexpr CParamText LabelsText(const char* labels, int32_t firstLabel = 0, bool realNumbers = false)
{
    return CParamText{.kind = EParamText::kLabels, .format = labels, .firstLabel = firstLabel, .realNumbers = realNumbers};
}
// The printf format, offText at or below limit ("auto", "none", ...).
[[nodiscard]] constexpr CParamText OffBelowText(const char* format, const char* offText, double limit)
{
    return CParamText{.kind = EParamText::kOffBelow, .format = format, .offText = offText, .offLimit = limit};
}
// The printf format, offText at or above limit ("100+", ...).
[[nodiscard]] constexpr CParamText OffAboveText(const char* format, const char* offText, double limit)
{
    return CParamText{.kind = EParamText::kOffAbove, .format = format, .offText = offText, .offLimit = limit};
}
// "%.2f" rounded to 3 significant digits, trailing zeros dropped, a blank after the value.
[[nodiscard]] constexpr CParamText FrequencyText(bool unitAfterValue = true)
{
    return CParamText{.kind = EParamText::kPrintf,
                      .format = "%.2f",
                      .unitAfterValue = unitAfterValue,
                      .significantDigits = 3,
                      .dropTrailingZeros = true,
                      .spaceAfterValue = true};
}

// A continuous number read through a printf format, linear positions.
[[nodiscard]] constexpr CParamRow NumberRow(const char* name, const char* unit, double min, double max, double defaultValue,
                                            const char* format)
{
    return CParamRow{
        .name = name, .unit = unit, .min = min, .max = max, .defaultValue = defaultValue, .text = PrintfText(format)};
}
// A whole number 0 .. max read through labels.
[[nodiscard]] constexpr CParamRow LabelsRow(const char* name, uint32_t valueType, const char* labels, double max,
                                            double defaultValue = 0.0)
{
    return CParamRow{.valueType = valueType, .name = name, .max = max, .defaultValue = defaultValue, .text = LabelsText(labels)};
}
// An "Off;On" switch.
[[nodiscard]] constexpr CParamRow SwitchRow(const char* name, uint32_t valueType = DataModel::Objects::kParamBoolean,
                                            double defaultValue = 0.0)
{
    return LabelsRow(name, valueType, "Off;On", 1.0, defaultValue);
}
// A frequency-like value: FrequencyText, logarithmic positions.
[[nodiscard]] constexpr CParamRow FrequencyRow(const char* name, const char* unit, double min, double max, double defaultValue)
{
    return CParamRow{.name = name,
                     .unit = unit,
                     .min = min,
                     .max = max,
                     .defaultValue = defaultValue,
                     .text = FrequencyText(),
                     .mapping = {EParamMapping::kLog}};
}

// A parameter index and the processing slot a header exposes for it.
struct CParamSlot {
    int param;
    int slot;
};

// Whether each parameter feeds the slot of the same index: a header's slot enum and a table's
// parameter enum agree entry by entry (for a static_assert).
[[nodiscard]] constexpr bool SameIndices(std::initializer_list<CParamSlot> pairs)
{
    int expected = 0;
    for (const CParamSlot& pair : pairs) {
        if (pair.param != expected || pair.slot != expected)
            return false;
        ++expected;
    }
    return true;
}

// Any thread. A new description of the row.
[[nodiscard]] DataModel::Objects::CParamInfo MakeParamInfo(const CParamRow& row);

// Set-up only (not while processing). The rows' descriptions, in order, replace the list's.
void FillParamInfos(CBaseCoreDSPFilter::ParamInfos& list, std::span<const CParamRow> rows);

// Any thread. The descriptions of a constexpr table, built on first use and shared.
template <const auto& kRows>
[[nodiscard]] const CBaseCoreDSPFilter::ParamInfos& SharedParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos* const infos = [] {
        auto* list = new CBaseCoreDSPFilter::ParamInfos();
        FillParamInfos(*list, kRows);
        return list;
    }();
    return *infos;
}

} // namespace Vesk::Audio::DSP
