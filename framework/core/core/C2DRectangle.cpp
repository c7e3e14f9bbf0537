#include "framework/core/core/C2DRectangle.h"

#include <algorithm>
#include <limits>

namespace Vesk::Core {

namespace {

// Edges are computed in 64 bits so that rectangles near the int range do not overflow;
// results are stored back saturated to the 32-bit range.
std::int32_t Saturate(std::int64_t value)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lo, hi));
}

std::int64_t Right(const C2DRectangle& r)
{
    return std::int64_t{r.x} + r.width;
}
std::int64_t Bottom(const C2DRectangle& r)
{
    return std::int64_t{r.y} + r.height;
}

} // namespace

C2DRectangle::C2DRectangle(const C2DPoint& p, const C2DPoint& q)
    : x(p.x), y(p.y), width(Saturate(std::int64_t{q.x} - p.x + 1)), height(Saturate(std::int64_t{q.y} - p.y + 1))
{
}

void C2DRectangle::Offset(const C2DVector& v)
{
    x = Saturate(std::int64_t{x} + v.dx);
    y = Saturate(std::int64_t{y} + v.dy);
}

void C2DRectangle::Normalize()
{
    if (width < 0) {
        x = Saturate(std::int64_t{x} + width);
        width = Saturate(-std::int64_t{width});
    }
    if (height < 0) {
        y = Saturate(std::int64_t{y} + height);
        height = Saturate(-std::int64_t{height});
    }
}

C2DRectangle C2DRectangle::Intersect(const C2DRectangle& other) const
{
    C2DRectangle result;
    result.x = std::max(x, other.x);
    result.y = std::max(y, other.y);
    // An empty result keeps the larger corner as its position.
    result.width = Saturate(std::max<std::int64_t>(std::min(Right(*this), Right(other)) - result.x, 0));
    result.height = Saturate(std::max<std::int64_t>(std::min(Bottom(*this), Bottom(other)) - result.y, 0));
    return result;
}

void C2DRectangle::Subtract(const C2DRectangle& o)
{
    // Only cuts that leave a rectangle are made: o must span this rectangle fully along one axis.
    const std::int64_t rRight = Right(*this);
    const std::int64_t rBottom = Bottom(*this);
    const std::int64_t oRight = Right(o);
    const std::int64_t oBottom = Bottom(o);
    std::int64_t nx = x, ny = y, nw = width, nh = height;

    if (o.x <= x && rRight <= oRight) {
        if (y < o.y && oBottom >= rBottom && o.y < rBottom) {
            nh = std::int64_t{o.y} - y; // lower part cut away
        } else if (y >= o.y && y < oBottom) {
            nh -= oBottom - y; // upper part cut away
            ny = oBottom;
        }
    } else if (o.y <= y && rBottom <= oBottom) {
        if (x < o.x && oRight >= rRight && o.x < rRight) {
            nw = std::int64_t{o.x} - x;
        } else if (x >= o.x && x < oRight) {
            nw -= oRight - x;
            nx = oRight;
        }
    }

    x = Saturate(nx);
    y = Saturate(ny);
    width = Saturate(std::max<std::int64_t>(nw, 0));
    height = Saturate(std::max<std::int64_t>(nh, 0));
}

bool C2DRectangle::Contains(const C2DPoint& point) const
{
    return x <= point.x && point.x < Right(*this) && y <= point.y && point.y < Bottom(*this);
}

} // namespace Vesk::Core
