/*
 * Adds colour stops to the cairo gradient held by the base class; offsets run from 0 to 1 along
 * the gradient.
 */
#include "framework/graphics/CairoGradientPattern.h"

namespace Vesk::Graphics {

void CairoGradientPattern::AddColorStopRGB(double offset, double r, double g, double b)
{
    cairo_pattern_add_color_stop_rgb(GetPattern(), offset, r, g, b);
}

void CairoGradientPattern::AddColorStopRGBA(double offset, double r, double g, double b, double a)
{
    cairo_pattern_add_color_stop_rgba(GetPattern(), offset, r, g, b, a);
}

} // namespace Vesk::Graphics
