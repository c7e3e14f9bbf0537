#pragma once

namespace Vesk::Core {

// A real-valued position (the origin of a layout cell): plain value.
class C2DRealPoint {
public:
    double x = 0.0;
    double y = 0.0;

    constexpr C2DRealPoint() = default;
    constexpr C2DRealPoint(double px, double py) : x(px), y(py) {}

    // Stores both coordinates and hands the pair back, so calls can be chained into expressions.
    constexpr C2DRealPoint& Set(double px, double py)
    {
        x = px;
        y = py;
        return *this;
    }
};

} // namespace Vesk::Core
