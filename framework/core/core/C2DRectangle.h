#pragma once

#include <cstdint>

#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/C2DSize.h"
#include "framework/core/core/C2DVector.h"

namespace Vesk::Core {

// An axis-aligned pixel rectangle covering the columns x .. x + width - 1 and the rows
// y .. y + height - 1. A width or height of 0 makes it empty. Plain value.
class C2DRectangle {
public:
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr C2DRectangle() = default;
    constexpr C2DRectangle(std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h) : x(px), y(py), width(w), height(h)
    {
    }
    constexpr C2DRectangle(const C2DPoint& position, const C2DSize& size)
        : x(position.x), y(position.y), width(size.width), height(size.height)
    {
    }
    // p and q are inclusive corners: both pixels belong to the rectangle.
    C2DRectangle(const C2DPoint& p, const C2DPoint& q);

    constexpr void Set(std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h)
    {
        x = px;
        y = py;
        width = w;
        height = h;
    }

    constexpr bool IsEmpty() const { return width == 0 || height == 0; }

    void Offset(const C2DVector& v);
    void Normalize();
    C2DRectangle Intersect(const C2DRectangle& other) const;
    void Subtract(const C2DRectangle& other);
    bool Contains(const C2DPoint& point) const;
};

} // namespace Vesk::Core
