/*
 * Lends a cairo image surface's own pixel memory to the bitmap interface, with no copy in between.
 * Raw access through GetBits and drawing through CreateSurface reach the same memory, so Clear and
 * CreatePixelAccess flush cairo before the pixels are touched. A null surface is allowed and gives
 * an empty size, depth 0, null bits and no draw surface.
 */
#include "framework/graphics/CCairoBitmap.h"

#include "framework/graphics/CairoDrawSurface.h"
#include "framework/graphics/TDIBPixelAccess.h"

#include <cstring>

namespace Vesk::Graphics {

// The caller keeps its own reference; the one added here is dropped by the destructor.
CCairoBitmap::CCairoBitmap(cairo_surface_t* surface) : m_surface(surface ? cairo_surface_reference(surface) : nullptr) {}

CCairoBitmap::~CCairoBitmap()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

Core::C2DSize CCairoBitmap::GetSize() const
{
    if (!m_surface)
        return {};
    return {cairo_image_surface_get_width(m_surface), cairo_image_surface_get_height(m_surface)};
}

int CCairoBitmap::GetBitsPerPixel() const
{
    if (!m_surface)
        return 0;
    switch (cairo_image_surface_get_format(m_surface)) {
    case CAIRO_FORMAT_ARGB32: return 32;
    case CAIRO_FORMAT_RGB24:
    case CAIRO_FORMAT_RGB30: return 24;
    case CAIRO_FORMAT_A8: return 8;
    case CAIRO_FORMAT_A1: return 1;
    case CAIRO_FORMAT_RGB16_565: return 16;
    default: return 0;
    }
}

bool CCairoBitmap::HasWidePixels() const
{
    return GetBitsPerPixel() == 24;
}

const void* CCairoBitmap::GetBits() const
{
    return m_surface ? cairo_image_surface_get_data(m_surface) : nullptr;
}

void* CCairoBitmap::GetBits()
{
    return m_surface ? cairo_image_surface_get_data(m_surface) : nullptr;
}

IDrawSurface* CCairoBitmap::CreateSurface()
{
    if (!m_surface)
        return nullptr;
    cairo_t* cairo = cairo_create(m_surface);
    // cairo_create reports failure through a context in an error state, not through null, so a
    // failed context still has to be destroyed.
    if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cairo);
        return nullptr;
    }
    auto* surface = new CairoDrawSurface(cairo);
    cairo_destroy(cairo);
    return surface;
}

IDrawSurface* CCairoBitmap::CreateSurface() const
{
    return const_cast<CCairoBitmap*>(this)->CreateSurface();
}

void CCairoBitmap::Clear()
{
    void* bits = GetBits();
    if (!bits)
        return;
    // The flush completes pending drawing, which could otherwise land on top of the zeros; marking
    // the surface dirty afterwards tells cairo that its memory changed.
    cairo_surface_flush(m_surface);
    std::size_t count = GetDIBByteCount(GetBitsPerPixel(), GetSize());
    // At four bytes per pixel a count made from 24 bits would stop short; a stride of 40 and a
    // height of 5 clear 200 bytes.
    if (HasWidePixels())
        count = static_cast<std::size_t>(cairo_image_surface_get_stride(m_surface)) * static_cast<std::size_t>(GetSize().height);
    if (count > 0) {
        std::memset(bits, 0, count);
        cairo_surface_mark_dirty(m_surface);
    }
}

IRGBPixelAccess* CCairoBitmap::CreatePixelAccess()
{
    if (m_surface)
        cairo_surface_flush(m_surface);
    return CreateDIBPixelAccess(GetBits(), HasWidePixels() ? 32 : GetBitsPerPixel(), GetSize());
}

IRGBPixelAccess* CCairoBitmap::CreatePixelAccess() const
{
    return const_cast<CCairoBitmap*>(this)->CreatePixelAccess();
}

} // namespace Vesk::Graphics
