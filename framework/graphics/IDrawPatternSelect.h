#pragma once

namespace Vesk::Graphics {

class IBitmap;

// Selects the source or the mask pattern of a draw surface.
class IDrawPatternSelect {
public:
    virtual void SetRGB(double r, double g, double b) = 0;
    virtual void SetRGBA(double r, double g, double b, double a) = 0;
    // The bitmap's point (x, y) lies at the user-space origin.
    virtual void SetBitmap(const IBitmap& bitmap, int extend, int filter, double x, double y) = 0;
    virtual ~IDrawPatternSelect() = default;
};

} // namespace Vesk::Graphics
