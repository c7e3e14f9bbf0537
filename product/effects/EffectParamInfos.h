#pragma once

#include <cstdint>

#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::Audio::DSP::Filters {

// Parameter descriptions the modulation, shifter and reverb effects build their tables from.

// A number with a printf format and the template "{value}", linear positions.
[[nodiscard]] DataModel::Objects::CParamInfo MakeNumberParamInfo(const char* name, const char* unit, double min, double max,
                                                                 double defaultValue, const char* format);
// A number whose positions bend through the function pair of the given steepness (1: NormExp1 /
// NormLog1, 2: NormExp2 / NormLog2) over mapperMin .. mapperMax.
[[nodiscard]] DataModel::Objects::CParamInfo MakeBentParamInfo(const char* name, const char* unit, double min, double max,
                                                               double defaultValue, const char* format, int steepness,
                                                               double mapperMin, double mapperMax);
// A frequency-like value: "%.2f" with a blank after it, 3 significant digits, trailing zeros
// dropped, logarithmic positions; offAbove prints "--" at or above the limit, offBelow at or
// below it (0: no off text). valueSuffix adds the unit after the value.
[[nodiscard]] DataModel::Objects::CParamInfo MakeLogParamInfo(const char* name, const char* unit, double min, double max,
                                                              double defaultValue, double offAbove = 0.0, double offBelow = 0.0,
                                                              bool valueSuffix = true);
// A list of labels ("Off;On", "Slow;Fast", ...) of the value type given, from 0.
[[nodiscard]] DataModel::Objects::CParamInfo MakeEnumParamInfo(const char* name, uint32_t valueType, const char* labels,
                                                               double max, double defaultValue = 0.0);
// Marks a copied parameter description "locked" (a preset leaves its value alone).
void SetLockedMetadata(DataModel::Objects::CParamInfo& info);
// A "max_slope" metadata item with the maximum on a copied parameter description.
void SetMaxSlopeMetadata(DataModel::Objects::CParamInfo& info, double maximum);

} // namespace Vesk::Audio::DSP::Filters
