#pragma once
// The parameter rows several built-in effects share (see audio/dsp/core/CParamRow.h for the
// table form): LFO rate and sync, delay times, percentages, switches, the locked output gain,
// dynamics times and logarithmic frequencies with an off text.

#include <cstdint>

#include "audio/dsp/core/CParamRow.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/SyncDivisions.h"

namespace Vesk::Audio::DSP::Filters {

// The highest "Sync Delay" index ("2x").
inline constexpr int32_t kMaxSyncDelayIndex = 21;

// A percentage from min to max with the format given.
[[nodiscard]] constexpr CParamRow PercentRow(const char* name, double min, double max, double defaultValue, const char* format)
{
    return NumberRow(name, "%", min, max, defaultValue, format);
}

// "Gain" in dB from -20 to 20, default 0, locked (a preset leaves it alone).
[[nodiscard]] constexpr CParamRow OutputGainRow()
{
    return NumberRow("Gain", "dB", -20.0, 20.0, 0.0, "%+.1f").Locked();
}

// "Rate" in Hz from 0 to 20, "%.2f", with bent positions (NormExp2 / NormLog2).
[[nodiscard]] constexpr CParamRow RateRow(double defaultValue)
{
    return NumberRow("Rate", "Hz", 0.0, 20.0, defaultValue, "%.2f").Mapped({EParamMapping::kCurve2, 0.0, 20.0});
}

// "Delay" of a modulation effect in ms from 0 to maxDelay, two decimals.
[[nodiscard]] constexpr CParamRow ModulationDelayRow(double maxDelay, double defaultValue)
{
    return NumberRow("Delay", "ms", 0.0, maxDelay, defaultValue, "%.2f");
}

// The private output "LFO" of the modulation effects (percent, 0 .. 100, default text).
inline constexpr CParamRow kLFOOutputRows[] = {{.name = "LFO", .unit = "%", .max = 100.0}};

// A "Sync Rate" over the division labels (integer 0 .. 23); the positions run backwards, so that
// moving a control up selects a faster division.
[[nodiscard]] constexpr CParamRow SyncRateRow(const char* name = "Sync Rate", double defaultValue = 13.0)
{
    constexpr double kLast = kSyncDivisionsCount - 1;
    return LabelsRow(name, DataModel::Objects::kParamInteger, kSyncDivisionLabels, kLast, defaultValue)
        .Mapped({EParamMapping::kLinearSpan, kLast, 0.0});
}

// "Delay" of a delay effect in ms from 0 to maxDelay (default 500), 3 significant digits, bent
// positions (NormExp1 / NormLog1).
[[nodiscard]] constexpr CParamRow DelayTimeRow(double maxDelay)
{
    CParamText text = PrintfText("%.2f");
    text.significantDigits = 3;
    text.dropTrailingZeros = true;
    return NumberRow("Delay", "ms", 0.0, maxDelay, 500.0, "%.2f").Reads(text).Mapped({EParamMapping::kCurve1, 0.0, maxDelay});
}

// "Sync Delay": an integer 0 .. 21 over the division labels, default 13 ("1/4").
[[nodiscard]] constexpr CParamRow SyncDelayRow()
{
    return LabelsRow("Sync Delay", DataModel::Objects::kParamInteger, kSyncDivisionLabels, kMaxSyncDelayIndex, 13.0);
}

// "Attack" or "Release" of the gate and the ducker: 0 .. 1000 ms, "%.1f", on a logarithmic feel
// (NormExp3 / NormLog3: position x reads 1001^x - 1 ms).
[[nodiscard]] constexpr CParamRow DynamicsTimeRow(const char* name, double defaultValue)
{
    return NumberRow(name, "ms", 0.0, 1000.0, defaultValue, "%.1f").Mapped({EParamMapping::kCurve3, 0.0, 1000.0});
}

// A frequency-like value (FrequencyText, logarithmic positions) that reads "--" at or above
// offAbove, or at or below offBelow (0: no off text). unitAfterValue adds the unit to the text.
[[nodiscard]] constexpr CParamRow LogRow(const char* name, const char* unit, double min, double max, double defaultValue,
                                         double offAbove = 0.0, double offBelow = 0.0, bool unitAfterValue = true)
{
    CParamText text = FrequencyText(unitAfterValue);
    if (offAbove > 0.0) {
        text.kind = EParamText::kOffAbove;
        text.offLimit = offAbove;
    } else if (offBelow > 0.0) {
        text.kind = EParamText::kOffBelow;
        text.offLimit = offBelow;
    }
    text.offText = "--";
    return FrequencyRow(name, unit, min, max, defaultValue).Reads(text);
}

} // namespace Vesk::Audio::DSP::Filters
