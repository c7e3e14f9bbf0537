#pragma once

#include "framework/core/core/C2DPoint.h"

namespace Vesk::Graphics {

class IDrawSurface;

// Something that draws itself with its top-left corner at the surface's user-space origin.
// Main thread.
class I2DDrawer {
public:
    virtual void Draw(IDrawSurface& surface) = 0;
    // The point is in the object's own coordinates.
    virtual bool HitTest(const Core::C2DPoint& point) = 0;
    // True when the object applies the opacity itself; false asks the caller to apply it.
    virtual bool SetOpacity(double opacity) = 0;
    virtual ~I2DDrawer() = default;
};

} // namespace Vesk::Graphics
