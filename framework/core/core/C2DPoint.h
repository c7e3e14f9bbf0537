#pragma once

#include <cstdint>

#include "framework/core/core/C2DVector.h"

namespace Vesk::Core {

// A pixel position: plain value, copied and assigned freely.
class C2DPoint {
public:
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr C2DPoint() = default;
    constexpr C2DPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}

    constexpr void Set(std::int32_t px, std::int32_t py)
    {
        x = px;
        y = py;
    }
    constexpr bool Differs(const C2DPoint& other) const { return x != other.x || y != other.y; }

    // Per-component accessors: the layout code binds these to expose one component as a parameter.
    constexpr std::int32_t GetX() const { return x; }
    constexpr std::int32_t GetY() const { return y; }
    constexpr void SetX(std::int32_t value) { x = value; }
    constexpr void SetY(std::int32_t value) { y = value; }

    constexpr void Offset(const C2DVector& v)
    {
        x += v.dx;
        y += v.dy;
    }
};

} // namespace Vesk::Core
