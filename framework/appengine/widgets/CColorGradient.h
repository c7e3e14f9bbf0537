#pragma once
// The colour gradient of colour scales and colour maps: a low and a high colour kept in HSV form
// (hue in sixths 0 <= h < 6, saturation 0..1, value 0..255), interpolated component by component,
// the hue without wrapping round. A new gradient runs from black to white. Plain value; any thread
// that owns it.
#include "framework/core/core/CColor.h"

namespace Vesk::DataModel::GUIWidgets {

class CColorGradient {
public:
    struct SHSV {
        double h = 0.0;
        double s = 0.0;
        double v = 0.0;
    };

    void SetLowColor(const Core::CColor& color) { m_low = ToHSV(color); }
    void SetHighColor(const Core::CColor& color) { m_high = ToHSV(color); }
    // The colour at t (clamped to 0..1, not-a-number as 0), each component truncated.
    [[nodiscard]] Core::CColor GetColorAt(double t) const;

    [[nodiscard]] static SHSV ToHSV(const Core::CColor& color);
    [[nodiscard]] static Core::CColor ToRGB(const SHSV& hsv);

private:
    SHSV m_low{0.0, 0.0, 0.0};
    SHSV m_high{0.0, 0.0, 255.0};
};

} // namespace Vesk::DataModel::GUIWidgets
