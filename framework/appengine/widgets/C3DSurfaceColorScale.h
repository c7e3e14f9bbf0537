#pragma once
// The colours of a 3D colour surface: a low and a high colour kept as hue (sixths, 0 to 6),
// saturation (0 to 1) and value (0 to 255), converted once when set; the colour at t is each of
// the three interpolated linearly (the hue without wrapping round), back in RGB components of
// 0 to 1. Main thread.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Vesk::DataModel::GUIWidgets {

class C3DSurfaceColorScale {
public:
    using HSV = std::array<double, 3>;
    using RGB = std::array<double, 3>;

    void SetLow(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { m_low = ToHSV(red, green, blue); }
    void SetHigh(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { m_high = ToHSV(red, green, blue); }

    // t within 0 to 1 (the caller clamps).
    [[nodiscard]] RGB ColorAt(double t) const
    {
        HSV c{};
        for (size_t i = 0; i < 3; ++i)
            c[i] = (m_high[i] - m_low[i]) * t + m_low[i];
        return ToRGB(c);
    }

    [[nodiscard]] static HSV ToHSV(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        const double r = red;
        const double g = green;
        const double b = blue;
        const double high = std::max({r, g, b});
        const double low = std::min({r, g, b});
        if (high == 0.0)
            return {0.0, 0.0, 0.0};
        double h = 0.0;
        if (high > low) {
            if (r == high)
                h = (g - b) / (high - low);
            else if (g == high)
                h = (b - r) / (high - low) + 2.0;
            else
                h = (r - g) / (high - low) + 4.0;
            if (h < 0.0)
                h += 6.0;
        }
        return {h, (high - low) / high, high};
    }

    // The six-sector rule, each component divided by 255.
    [[nodiscard]] static RGB ToRGB(const HSV& c)
    {
        const double h = c[0];
        const double s = c[1];
        const double v = c[2];
        RGB rgb{v, v, v};
        if (s != 0.0) {
            const double d = (1.0 - s) * v;
            const double e = v - d;
            switch (std::clamp(static_cast<int>(std::trunc(h)), 0, 5)) {
            case 0: rgb = {v, e * h + d, d}; break;
            case 1: rgb = {e * (2.0 - h) + d, v, d}; break;
            case 2: rgb = {d, v, e * (h - 2.0) + d}; break;
            case 3: rgb = {d, e * (4.0 - h) + d, v}; break;
            case 4: rgb = {e * (h - 4.0) + d, d, v}; break;
            default: rgb = {v, d, e * (6.0 - h) + d}; break;
            }
        }
        for (double& component : rgb)
            component /= 255.0;
        return rgb;
    }

private:
    HSV m_low{0.0, 0.0, 0.0};
    HSV m_high{0.0, 0.0, 255.0};
};

} // namespace Vesk::DataModel::GUIWidgets
