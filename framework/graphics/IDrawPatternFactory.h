#pragma once

#include "framework/graphics/IGradientDrawPattern.h"

namespace Vesk::Graphics {

class IBitmap;

// Makes patterns; each result is new, owned by the caller, and null when it cannot be made.
class IDrawPatternFactory {
public:
    [[nodiscard]] virtual IDrawPattern* NewRGB(double r, double g, double b) = 0;
    [[nodiscard]] virtual IDrawPattern* NewRGBA(double r, double g, double b, double a) = 0;
    // The bitmap's top-left corner lies at (x, y) in user space.
    [[nodiscard]] virtual IDrawPattern* NewBitmap(const IBitmap& bitmap, double x, double y) = 0;
    [[nodiscard]] virtual IGradientDrawPattern* NewLinearGradient(double x0, double y0, double x1, double y1) = 0;
    [[nodiscard]] virtual IGradientDrawPattern* NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                                                  double radius1) = 0;
    virtual ~IDrawPatternFactory() = default;
};

} // namespace Vesk::Graphics
