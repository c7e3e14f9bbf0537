#pragma once

#include "framework/graphics/IDrawSurface.h"

namespace Vesk::Graphics {

// A surface made over a platform context lent for one paint pass.
class IAdaptedDrawSurface : public virtual IDrawSurface {
public:
    // Ends drawing and returns the platform context; the surface draws nothing afterwards.
    virtual void* Detach() = 0;
};

} // namespace Vesk::Graphics
