#pragma once

#include "framework/graphics/CairoDrawSurface.h"
#include "framework/graphics/IAdaptedDrawSurface.h"
#include "framework/graphics/native/CBitmapContext.h"

namespace Vesk::Graphics {

// A draw surface over a platform context lent for one paint pass: here a bitmap context (the
// offscreen window memory of the GUI), drawn at a device scale so that user space stays in points.
// Used on the thread that paints.
class CAdaptedCairoSurface : public CairoDrawSurface, public virtual IAdaptedDrawSurface {
public:
    CAdaptedCairoSurface(cairo_t* context, CBitmapContext* platformContext)
        : CairoDrawSurface(context), m_platformContext(platformContext)
    {
    }
    ~CAdaptedCairoSurface() override;
    // Flushes the drawing, drops the context and returns the platform context.
    void* Detach() override;
    bool HasError() override { return m_platformContext ? CairoDrawSurface::HasError() : false; }

private:
    CBitmapContext* m_platformContext;
};

// A surface over the context for a view of width x height points at the device scale (the
// context holds width x scale by height x scale pixels); a negative dimension takes the context's
// own. Null for a null context or one cairo cannot draw into. The caller owns the result.
[[nodiscard]] IAdaptedDrawSurface* CreateAdaptedDrawSurface(CBitmapContext* context, int width, int height, double scale);

} // namespace Vesk::Graphics
