/*
 * Turns bitmaps into cairo surfaces and cairo targets back into bitmaps, and writes PNG files. A
 * bitmap with a 32-bit context hands out that context's surface; otherwise WrapMemory is tried on
 * the raw pixels, and the context is the last resort. Each surface made here carries a reference
 * that must be destroyed after use, as SaveBitmapAsPNG does.
 */
#include "framework/graphics/CairoBridge.h"

#include "framework/graphics/CBitmapAdapter.h"
#include "framework/graphics/CCairoBitmap.h"
#include "framework/graphics/IBitmap.h"
#include "framework/graphics/native/BitmapFormat.h"

namespace Vesk::Graphics {

namespace {

cairo_surface_t* WrapMemory(const IBitmap& bitmap)
{
    int const bits = bitmap.GetBitsPerPixel();
    const void* memory = bitmap.GetBits();
    CBitmapContext* native = bitmap.GetNativeBitmap();
    // Memory made for depth 24 ignores its fourth byte: only its context reads it as opaque.
    if (!memory || (native && native->GetBitmapInfo() == kBitmapInfoSkipFirst32))
        return nullptr;
    cairo_format_t format = CAIRO_FORMAT_INVALID;
    if (bits == 1)
        format = CAIRO_FORMAT_A1;
    else if (bits == 8)
        format = CAIRO_FORMAT_A8;
    else if (bits == 32)
        format = CAIRO_FORMAT_ARGB32;
    else
        return nullptr;
    Core::C2DSize const size = bitmap.GetSize();
    // The row length is cairo's own for this width, so the bitmap's memory must use it too: an
    // 8-bit row of 5 pixels takes 8 bytes. Cairo only points at this memory, which must outlive
    // the surface.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(const_cast<void*>(memory)), format, size.width,
                                            size.height, cairo_format_stride_for_width(format, size.width));
    // Cairo reports failure with an error surface, not null, so the status decides.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

} // namespace

cairo_surface_t* CreateCairoSurfaceForBitmap(const IBitmap& bitmap, cairo_surface_t* /*target*/)
{
    // A 32-bit context keeps one cairo surface for its memory: reused rather than made per use.
    CBitmapContext* context = bitmap.GetNativeBitmap();
    if (context && context->GetBitsPerPixel() == 32)
        return context->CreateCairoSurface();
    if (cairo_surface_t* surface = WrapMemory(bitmap))
        return surface;
    // Reached for depths that WrapMemory turns down, such as 24 bits, and for memory it cannot
    // use.
    if (CBitmapContext* native = bitmap.GetNativeBitmap())
        return native->CreateCairoSurface();
    return nullptr;
}

CBitmapContext* GetNativeContext(cairo_t* context)
{
    if (!context)
        return nullptr;
    return CBitmapContext::GetContextOf(cairo_get_target(context));
}

IBitmap* GetTargetBitmap(cairo_t* context)
{
    if (!context)
        return nullptr;
    cairo_surface_t* target = cairo_get_target(context);
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    CBitmapContext* native = CBitmapContext::GetContextOf(target);
    // A target that belongs to a bitmap context is reached through it while it has pixel data;
    // other image targets get a bitmap on the cairo surface itself.
    if (native && native->GetData()) {
        auto* adapter = new CBitmapAdapter(native);
        adapter->Disown();
        return adapter;
    }
    return new CCairoBitmap(target);
}

bool SaveBitmapAsPNG(const IBitmap& bitmap, const char* path)
{
    if (!path)
        return false;
    cairo_surface_t* surface = CreateCairoSurfaceForBitmap(bitmap, nullptr);
    if (!surface)
        return false;
    bool const written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace Vesk::Graphics
