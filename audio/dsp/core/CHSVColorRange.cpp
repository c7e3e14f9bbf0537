/*
 * Converts byte colours to hue, saturation and value and back, and blends two such colours by
 * position. The setters store their colour as HSV in the public fields; both getters interpolate
 * those fields linearly and convert the result to RGB. HSVToRGB returns components in whatever
 * scale v has, so GetColor gets byte-sized numbers to clamp, while GetColorComponents divides v by
 * 255 first.
 */
#include "audio/dsp/core/CHSVColorRange.h"

#include <algorithm>
#include <cmath>

namespace Vesk::Audio::DSP {

void CHSVColorRange::RGBToHSV(uint8_t r, uint8_t g, uint8_t b, double& h, double& s, double& v)
{
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    // Black has no hue or saturation, and the division by max below needs it out of the way.
    if (max == 0) {
        h = s = v = 0.0;
        return;
    }
    const double delta = max - min;
    v = max;
    s = delta / max;
    if (delta == 0.0)
        h = 0.0;
    else if (r == max)
        h = (g - b) / delta;
    else if (g == max)
        h = (b - r) / delta + 2.0;
    else
        h = (r - g) / delta + 4.0;
    // Only the red branch can go negative: (255, 0, 128) gives -128 / 255 = -0.502, which becomes
    // 5.498.
    if (h < 0.0)
        h += 6.0;
}

void CHSVColorRange::HSVToRGB(double h, double s, double v, double rgb[3])
{
    if (s == 0.0) {
        rgb[0] = rgb[1] = rgb[2] = v;
        return;
    }
    // Written as a negated range so that a NaN hue enters too; the integer cast in the switch is
    // undefined for NaN.
    if (!(h >= 0.0 && h < 6.0)) {
        h = std::fmod(h, 6.0);
        if (h < 0.0)
            h += 6.0;
        if (!(h >= 0.0 && h < 6.0)) // NaN, or -tiny + 6 rounding to 6
            h = 0.0;
    }
    // m is the smallest component and d the spread above it: h 1.5, s 1, v 200 gives m 0, d 200
    // and the colour (100, 200, 0).
    const double m = (1.0 - s) * v;
    const double d = v - m;
    switch (static_cast<int>(h)) {
    case 0:
        rgb[0] = v;
        rgb[1] = m + d * h;
        rgb[2] = m;
        break;
    case 1:
        rgb[0] = m + d * (2.0 - h);
        rgb[1] = v;
        rgb[2] = m;
        break;
    case 2:
        rgb[0] = m;
        rgb[1] = v;
        rgb[2] = m + d * (h - 2.0);
        break;
    case 3:
        rgb[0] = m;
        rgb[1] = m + d * (4.0 - h);
        rgb[2] = v;
        break;
    case 4:
        rgb[0] = m + d * (h - 4.0);
        rgb[1] = m;
        rgb[2] = v;
        break;
    default:
        rgb[0] = v;
        rgb[1] = m;
        rgb[2] = m + d * (6.0 - h);
        break;
    }
}

void CHSVColorRange::SetStartColor(uint8_t r, uint8_t g, uint8_t b)
{
    RGBToHSV(r, g, b, startHue, startSaturation, startValue);
}

void CHSVColorRange::SetEndColor(uint8_t r, uint8_t g, uint8_t b)
{
    RGBToHSV(r, g, b, endHue, endSaturation, endValue);
}

void CHSVColorRange::Interpolate(double t, double& h, double& s, double& v) const
{
    h = startHue + (endHue - startHue) * t;
    s = startSaturation + (endSaturation - startSaturation) * t;
    v = startValue + (endValue - startValue) * t;
}

void CHSVColorRange::GetColor(double t, uint8_t rgb[3]) const
{
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
    Interpolate(t, h, s, v);
    double components[3];
    HSVToRGB(h, s, v, components);
    for (int i = 0; i < 3; ++i) {
        // Extrapolated positions can leave the byte range; hold them inside it.
        double c = components[i];
        // The negated test turns NaN into 0 as well.
        if (!(c > 0.0))
            c = 0.0;
        else if (c > 255.0)
            c = 255.0;
        rgb[i] = static_cast<uint8_t>(c);
    }
}

void CHSVColorRange::GetColorComponents(double t, double rgb[3]) const
{
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
    Interpolate(t, h, s, v);
    HSVToRGB(h, s, v / 255.0, rgb);
}

} // namespace Vesk::Audio::DSP
