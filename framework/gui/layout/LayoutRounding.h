#pragma once
// The two conversions of the layout code from double to int. Both saturate at the int range and
// turn a NaN into 0: relative sizes, flex and scaling come from skins, so no value of theirs may
// reach an undefined conversion.
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/core/core/C2DSize.h"

namespace Vesk::Layout {

// Truncation toward zero.
[[nodiscard]] inline int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
    if (value >= kMax)
        return std::numeric_limits<int>::max();
    if (value <= kMin)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Half away from zero: 2.5 -> 3, -2.5 -> -3.
[[nodiscard]] inline int RoundToInt(double value)
{
    return TruncateToInt(value >= 0.0 ? value + 0.5 : value - 0.5);
}

// A size times a factor, each dimension rounded.
[[nodiscard]] inline Core::C2DSize ScaleSize(const Core::C2DSize& size, double factor)
{
    return {RoundToInt(size.width * factor), RoundToInt(size.height * factor)};
}

// A size divided by a scaling, each dimension rounded; (0, 0) when the scaling is not above 0.
[[nodiscard]] inline Core::C2DSize UnscaleSize(const Core::C2DSize& size, double scaling)
{
    if (!(scaling > 0.0))
        return {0, 0};
    return {RoundToInt(size.width / scaling), RoundToInt(size.height / scaling)};
}

} // namespace Vesk::Layout
