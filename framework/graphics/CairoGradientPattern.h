#pragma once

#include "framework/graphics/CairoPattern.h"
#include "framework/graphics/IGradientDrawPattern.h"

namespace Vesk::Graphics {

// A linear or radial cairo gradient made by a draw surface.
class CairoGradientPattern : public CairoPattern, public virtual IGradientDrawPattern {
public:
    CairoGradientPattern(CairoDrawSurface& surface, cairo_pattern_t* pattern) : CairoPattern(surface, pattern) {}
    void AddColorStopRGB(double offset, double r, double g, double b) override;
    void AddColorStopRGBA(double offset, double r, double g, double b, double a) override;
};

} // namespace Vesk::Graphics
