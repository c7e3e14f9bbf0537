#pragma once

#include "framework/graphics/native/CBitmapContext.h"

#include <cairo.h>

namespace Vesk::Graphics {

class IBitmap;

// Bridges between bitmaps and cairo. Used on the thread that owns the bitmap.

// A cairo surface over the bitmap's memory (owned by the caller), or null. 1-, 8- and 32-bit
// memory is wrapped directly; other bitmaps draw through their bitmap context. target may be null.
[[nodiscard]] cairo_surface_t* CreateCairoSurfaceForBitmap(const IBitmap& bitmap, cairo_surface_t* target);
// The bitmap context the context's target draws into, or null.
CBitmapContext* GetNativeContext(cairo_t* context);
// A new bitmap over the context's target (owned by the caller), or null when the target has no
// accessible pixels.
[[nodiscard]] IBitmap* GetTargetBitmap(cairo_t* context);
// Writes the bitmap as a PNG file; false when no surface can be made or the write fails.
[[nodiscard]] bool SaveBitmapAsPNG(const IBitmap& bitmap, const char* path);

} // namespace Vesk::Graphics
