#pragma once

#include <cstdint>
#include <limits>

namespace Vesk::Audio::DSP::Filters {

// Parameter values to channel and bus indices: half away from zero, and anything outside the
// int range (NaN included) becomes the smallest int, which every selector reads as "none".
inline int32_t RoundSelectorValue(double value)
{
    const double rounded = value >= 0.0 ? value + 0.5 : value - 0.5;
    if (!(rounded > -2147483649.0 && rounded < 2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

} // namespace Vesk::Audio::DSP::Filters
