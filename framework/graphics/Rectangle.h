#pragma once

namespace Vesk::Geometry {

// A rectangle of real coordinates: origin, then size. Plain value.
template <class T>
struct Rectangle {
    T x{};
    T y{};
    T width{};
    T height{};
};

} // namespace Vesk::Geometry
