#pragma once

namespace Vesk::Graphics {

class IDrawSurface;

// A parsed SVG image. Used by one thread at a time.
class IConstSVGImage {
public:
    // In pixels; 0 without an image.
    virtual double GetWidth() const = 0;
    virtual double GetHeight() const = 0;
    // Renders the image in its own pixel coordinates.
    virtual void Draw(IDrawSurface& surface) const = 0;
    virtual ~IConstSVGImage() = default;
};

} // namespace Vesk::Graphics
