#pragma once
// The colour gradient of colour scales, colour maps and 3D colour surfaces: a low and a high
// colour kept in HSV form (hue in sixths 0 <= h < 6, saturation 0..1, value 0..255), converted once
// when set and interpolated component by component, the hue without wrapping round. The colour
// at a position comes as bytes (the pictures) or as fractions of 0 to 1 (the OpenGL objects),
// both from the same unrounded components. A new gradient runs from black to white. Plain value;
// any thread that owns it.
#include "framework/core/core/CColor.h"

#include <array>

namespace Vesk::DataModel::GUIWidgets {

class CColorGradient {
public:
    struct SHSV {
        double h = 0.0;
        double s = 0.0;
        double v = 0.0;
    };
    // Red, green and blue from 0 to 1.
    using Fractions = std::array<double, 3>;

    void SetLowColor(const Core::CColor& color) { m_low = ToHSV(color); }
    void SetHighColor(const Core::CColor& color) { m_high = ToHSV(color); }
    // The colour at t (clamped to 0..1, not-a-number as 0), each component truncated.
    [[nodiscard]] Core::CColor GetColorAt(double t) const;
    // The colour at t (clamped likewise), each component divided by 255.
    [[nodiscard]] Fractions GetFractionsAt(double t) const;

    [[nodiscard]] static SHSV ToHSV(const Core::CColor& color);
    [[nodiscard]] static Core::CColor ToRGB(const SHSV& hsv);

private:
    // The components of 0 to 255 before rounding: the six-sector rule.
    [[nodiscard]] static std::array<double, 3> ToRGBValues(const SHSV& hsv);
    [[nodiscard]] SHSV HSVAt(double t) const;

    SHSV m_low{0.0, 0.0, 0.0};
    SHSV m_high{0.0, 0.0, 255.0};
};

} // namespace Vesk::DataModel::GUIWidgets
