/*
 * Wraps a bitmap context in a cairo surface scaled to points, and hands the context back on
 * Detach. Both Detach and the destructor finish pending drawing first, unless the context was
 * already detached.
 */
#include "framework/graphics/CAdaptedCairoSurface.h"

#include <algorithm>

namespace Vesk::Graphics {

CAdaptedCairoSurface::~CAdaptedCairoSurface()
{
    if (m_platformContext)
        BeginNativeDraw();
}

void* CAdaptedCairoSurface::Detach()
{
    CBitmapContext* platform = m_platformContext;
    if (platform) {
        BeginNativeDraw();
        ReleaseContext();
    }
    m_platformContext = nullptr;
    return platform;
}

IAdaptedDrawSurface* CreateAdaptedDrawSurface(CBitmapContext* context, int width, int height, double scale)
{
    if (!context || scale <= 0)
        return nullptr;
    cairo_surface_t* surface = context->CreateCairoSurface();
    if (!surface)
        return nullptr;
    // Adding 0.5 rounds to the nearest pixel: 101 points at scale 1.5 give 151.5, so 152 pixels.
    int const pixelsWide = width >= 0 ? static_cast<int>(width * scale + 0.5) : context->GetWidth();
    int const pixelsHigh = height >= 0 ? static_cast<int>(height * scale + 0.5) : context->GetHeight();
    cairo_surface_t* view = cairo_surface_create_for_rectangle(surface, 0, 0, std::min(pixelsWide, context->GetWidth()),
                                                               std::min(pixelsHigh, context->GetHeight()));
    // The view keeps its own reference to the parent surface, so ours can go.
    cairo_surface_destroy(surface);
    cairo_surface_set_device_scale(view, scale, scale);
    cairo_t* cairo = cairo_create(view);
    cairo_surface_destroy(view);
    // Cairo passes errors on from surface to context, so this one check also covers a failed view.
    if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cairo);
        return nullptr;
    }
    auto* adapted = new CAdaptedCairoSurface(cairo, context);
    cairo_destroy(cairo);
    return adapted;
}

} // namespace Vesk::Graphics
