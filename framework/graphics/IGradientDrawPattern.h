#pragma once

#include "framework/graphics/IDrawPattern.h"

namespace Vesk::Graphics {

// A linear or radial gradient; offsets run from 0 to 1 along it.
class IGradientDrawPattern : public virtual IDrawPattern {
public:
    virtual void AddColorStopRGB(double offset, double r, double g, double b) = 0;
    virtual void AddColorStopRGBA(double offset, double r, double g, double b, double a) = 0;
};

} // namespace Vesk::Graphics
