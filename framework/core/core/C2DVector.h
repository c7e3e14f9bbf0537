/*
 * Holds a signed pixel offset that C2DPoint::Offset and C2DRectangle::Offset add to a position,
 * with the y component growing towards the bottom row of a rectangle.
 */
#pragma once

#include <cstdint>

namespace Vesk::Core {

// A displacement in pixels: plain value.
class C2DVector {
public:
    std::int32_t dx = 0;
    std::int32_t dy = 0;

    constexpr C2DVector() = default;
    constexpr C2DVector(std::int32_t vx, std::int32_t vy) : dx(vx), dy(vy) {}

    constexpr void Set(std::int32_t vx, std::int32_t vy)
    {
        dx = vx;
        dy = vy;
    }
    constexpr bool Differs(const C2DVector& other) const { return dx != other.dx || dy != other.dy; }

    constexpr std::int32_t GetX() const { return dx; }
    constexpr std::int32_t GetY() const { return dy; }
    constexpr void SetX(std::int32_t value) { dx = value; }
    constexpr void SetY(std::int32_t value) { dy = value; }

    // Neither component may be the smallest 32-bit value, whose negation does not fit.
    constexpr void Negate()
    {
        dx = -dx;
        dy = -dy;
    }
};

} // namespace Vesk::Core
