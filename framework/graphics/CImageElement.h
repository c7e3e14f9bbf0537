#pragma once

#include "framework/core/core/C2DRectangle.h"
#include "framework/graphics/Rectangle.h"

namespace Vesk::Graphics {

class IDrawSurface;

// An element of an image catalogue. Main thread.
class CImageElement {
public:
    virtual ~CImageElement() = default;
    // The whole image with its top-left corner at the point.
    virtual void DrawAt(IDrawSurface& surface, const Core::C2DPoint& point) = 0;
    // The source rectangle of the image with its top-left corner at the point.
    virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& point) = 0;
    virtual void DrawPart(IDrawSurface& surface, const Geometry::Rectangle<double>& source, double x, double y) = 0;
};

} // namespace Vesk::Graphics
