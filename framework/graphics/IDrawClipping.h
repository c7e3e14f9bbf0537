#pragma once

#include "framework/core/containers/IConstIterator.h"
#include "framework/graphics/Rectangle.h"

namespace Vesk::Graphics {

// The clip of a draw surface, in user space.
class IDrawClipping {
public:
    virtual Geometry::Rectangle<double> GetClipExtents() = 0;
    // A new iterator owned by the caller, or null when the clip is not a list of rectangles.
    [[nodiscard]] virtual Containers::IConstIterator<Geometry::Rectangle<double>>* GetClipRectangles() = 0;
    virtual bool IsInClip(double x, double y) = 0;
    virtual ~IDrawClipping() = default;
};

} // namespace Vesk::Graphics
