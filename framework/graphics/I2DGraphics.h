#pragma once

#include "framework/core/core/C2DRectangle.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/graphics/I2DDrawer.h"
#include "framework/graphics/I2DSize.h"

namespace Vesk::Graphics {

// What a widget shows: a rectangle of a size that draws itself, answers hit tests, tells whether
// it is transparent and announces redraws (a rectangle in its own coordinates) and size changes.
// Main thread.
class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize {
public:
    virtual Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() = 0;
    // False states that the object paints every pixel of its rectangle.
    virtual bool IsTransparent() = 0;
    // Removes from the surface's clip what this object, placed at position, covers opaquely.
    virtual void ExcludeFromClip(IDrawSurface& surface, const Core::C2DPoint& position, const Core::C2DRectangle& clip) = 0;
    virtual void SetBackingScaleFactor(double scale) = 0;
};

} // namespace Vesk::Graphics
