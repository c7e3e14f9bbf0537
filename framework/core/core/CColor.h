#pragma once

#include <cstdint>

namespace Vesk::Core {

// An RGB colour of three 8-bit channels. The double accessors map 0..255 onto 0.0..1.0.
class CColor {
public:
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    constexpr CColor() = default;
    constexpr CColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : r(red), g(green), b(blue) {}

    double GetR() const { return ToUnit(r); }
    double GetG() const { return ToUnit(g); }
    double GetB() const { return ToUnit(b); }
    void SetR(double value) { r = FromUnit(value); }
    void SetG(double value) { g = FromUnit(value); }
    void SetB(double value) { b = FromUnit(value); }

    friend constexpr bool operator==(const CColor&, const CColor&) = default;

    static double ToUnit(std::uint8_t channel);
    // value * 255, clamped to 0..255 (not-a-number gives 0), rounded half up.
    static std::uint8_t FromUnit(double value);
};

} // namespace Vesk::Core
