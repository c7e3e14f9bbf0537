#pragma once
// Conversions between the toolkit's coordinates (top-left origin, y downwards, a coordinate is a
// pixel row) and the native layer's base coordinates (bottom-left origin) in a space of height H:
// y' = (H - 1) - y with H - 1 floored at 0; a rectangle of height h moves its bottom edge:
// y' = (H - 1) - y - (h - 1) with h - 1 floored at 0. The conversion is its own inverse.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vesk::GUI::Native {

[[nodiscard]] constexpr double FlipY(double y, double spaceHeight)
{
    return std::max(spaceHeight - 1.0, 0.0) - y;
}

[[nodiscard]] constexpr double FlipRectY(double y, double rectHeight, double spaceHeight)
{
    return FlipY(y, spaceHeight) - std::max(rectHeight - 1.0, 0.0);
}

// A size read from the native layer: to the nearest whole unit (+0.5, truncated).
[[nodiscard]] inline int32_t RoundSize(double size)
{
    return static_cast<int32_t>(size + 0.5);
}

} // namespace Vesk::GUI::Native
