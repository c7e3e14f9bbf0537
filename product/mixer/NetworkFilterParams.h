#pragma once
// The pieces the network send and receive filters share: how they read a parameter value and
// how a parameter value becomes a whole number (their parameter rows are in their own files).

#include <cmath>
#include <cstdint>

#include "audio/dsp/core/IFilterProperties.h"

namespace Vesk::Audio::DSP::Filters::NetworkParams {

// Nearest whole number, halves away from zero, held within the int range (NaN gives 0).
[[nodiscard]] int32_t Rounded(double value) noexcept;

// The value of param index, or fallback when the set is shorter.
[[nodiscard]] double ParamAt(const Containers::IConstValueVector<double>& values, int32_t index, double fallback) noexcept;
// Whether value index of a kind carries its changed flag.
[[nodiscard]] bool IsDirty(const IConstFilterProperties& properties, int kind, int32_t index) noexcept;

} // namespace Vesk::Audio::DSP::Filters::NetworkParams
