#pragma once
// The pieces the network send and receive filters share: how their parameter descriptions are
// made and how a parameter value becomes a whole number.

#include <cmath>
#include <cstdint>

#include "audio/dsp/core/IFilterProperties.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::Audio::DSP::Filters::NetworkParams {

// Nearest whole number, halves away from zero, held within the int range (NaN gives 0).
[[nodiscard]] int32_t Rounded(double value) noexcept;

// The value of param index, or fallback when the set is shorter.
[[nodiscard]] double ParamAt(const Containers::IConstValueVector<double>& values, int32_t index, double fallback) noexcept;
// Whether value index of a kind carries its changed flag.
[[nodiscard]] bool IsDirty(const IConstFilterProperties& properties, int kind, int32_t index) noexcept;

DataModel::Objects::CParamInfo Switch(const char* name, double defaultValue, const char* comment = nullptr);
DataModel::Objects::CParamInfo Choice(const char* name, const char* items, double max, double defaultValue);
// "%.0f"-style numbers; offText (may be null) is shown at or below offLimit (or at or above it
// with ceiling).
DataModel::Objects::CParamInfo Number(uint32_t type, const char* name, const char* unit, double min, double max,
                                      double defaultValue, const char* format, const char* offText = nullptr,
                                      double offLimit = 0.0, bool ceiling = false, const char* comment = nullptr);

} // namespace Vesk::Audio::DSP::Filters::NetworkParams
