#pragma once
// What the graph drawers share about positions: the cleaning of curve positions that are not
// finite, and the extra pixels of a zoomed axis (what a skin adds around a graph to scroll it).
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vesk::DataModel::GUIWidgets {

// An infinite or not-a-number position goes just outside the drawing on the side of its sign:
// 2.0 when not negative (not-a-number included), -1.0 when negative.
[[nodiscard]] inline double CleanCurvePosition(double position)
{
    if (std::isfinite(position))
        return position;
    return std::signbit(position) && !std::isnan(position) ? -1.0 : 2.0;
}

// A count computed from a skin's numbers (sizes times sample rates): truncated, 0 for
// not-a-number or below 0, at most limit.
[[nodiscard]] inline int CountOf(double value, int limit = std::numeric_limits<std::int32_t>::max())
{
    if (!(value > 0.0))
        return 0;
    return value >= static_cast<double>(limit) ? limit : static_cast<int>(value);
}

// (zoom - 1) x extent pixels, truncated, within 0 .. the largest int32.
[[nodiscard]] inline std::int32_t ExtraPixels(double zoom, int extent)
{
    const double pixels = (zoom - 1.0) * extent;
    if (!(pixels > 0.0))
        return 0;
    if (pixels >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(pixels);
}

} // namespace Vesk::DataModel::GUIWidgets
