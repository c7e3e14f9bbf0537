/*
 * Blends two colours in HSV space and converts the result back to red, green and blue. The end
 * colours pass through ToHSV; a lookup then goes through HSVAt and ToRGBValues, after which it is
 * either truncated to bytes or divided by 255.
 */
#include "framework/appengine/widgets/CColorGradient.h"

#include <algorithm>
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

namespace {

std::uint8_t Channel(double value)
{
    // Clamping would let not-a-number through, and casting that to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0));
}

} // namespace

CColorGradient::SHSV CColorGradient::ToHSV(const Core::CColor& color)
{
    const double r = color.r;
    const double g = color.g;
    const double b = color.b;
    const double largest = std::max({r, g, b});
    const double smallest = std::min({r, g, b});
    SHSV hsv;
    // Black has no hue or saturation; returning zeros also avoids dividing by zero.
    if (largest == 0.0)
        return hsv;
    hsv.v = largest;
    hsv.s = (largest - smallest) / largest;
    if (largest > smallest) {
        const double span = largest - smallest;
        if (r == largest)
            hsv.h = (g - b) / span;
        else if (g == largest)
            hsv.h = (b - r) / span + 2.0;
        else
            hsv.h = (r - g) / span + 4.0;
        // Reds that lean to blue come out negative: (255, 0, 128) gives about -0.5, stored as 5.5.
        if (hsv.h < 0.0)
            hsv.h += 6.0;
    }
    return hsv;
}

std::array<double, 3> CColorGradient::ToRGBValues(const SHSV& hsv)
{
    const double v = hsv.v;
    if (hsv.s == 0.0)
        return {v, v, v};
    const double d = (1.0 - hsv.s) * v;
    const double e = v - d;
    const double h = hsv.h;
    // The whole part of the hue picks the sector; d is the smallest component and e the span up to
    // v.
    switch (std::clamp(static_cast<int>(h), 0, 5)) {
    case 0: return {v, e * h + d, d};
    case 1: return {e * (2.0 - h) + d, v, d};
    case 2: return {d, v, e * (h - 2.0) + d};
    case 3: return {d, e * (4.0 - h) + d, v};
    case 4: return {e * (h - 4.0) + d, d, v};
    default: return {v, d, e * (6.0 - h) + d};
    }
}

Core::CColor CColorGradient::ToRGB(const SHSV& hsv)
{
    const std::array<double, 3> rgb = ToRGBValues(hsv);
    return {Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2])};
}

CColorGradient::SHSV CColorGradient::HSVAt(double t) const
{
    // Not-a-number counts as the low end.
    t = t > 0.0 ? std::min(t, 1.0) : 0.0;
    // Halfway from red (hue 0) to blue (hue 4) is hue 2, which is green, not purple.
    const auto mix = [t](double low, double high) { return (high - low) * t + low; };
    return {mix(m_low.h, m_high.h), mix(m_low.s, m_high.s), mix(m_low.v, m_high.v)};
}

Core::CColor CColorGradient::GetColorAt(double t) const
{
    return ToRGB(HSVAt(t));
}

CColorGradient::Fractions CColorGradient::GetFractionsAt(double t) const
{
    Fractions rgb = ToRGBValues(HSVAt(t));
    for (double& component : rgb)
        component /= 255.0;
    return rgb;
}

} // namespace Vesk::DataModel::GUIWidgets
