#pragma once

#include "framework/graphics/native/CBitmapContext.h"

namespace Vesk::Graphics {

class IConstSVGImage;

// Rasterizers of SVG images into new 32-bit bitmap contexts (owned by the caller), scaled by
// scale; null when the scaled size rounds below 1 x 1 or exceeds the bitmap cap. transparent
// (may be null) is false when every pixel is opaque. The calling thread.
[[nodiscard]] CBitmapContext* RasterizeSVGFile(const char* path, bool* transparent, double scale);
[[nodiscard]] CBitmapContext* RasterizeSVG(const IConstSVGImage& image, bool* transparent, double scale);
// True when the 32-bit memory has a pixel whose alpha is below 255 (true without memory).
bool HasTranslucentPixel(const void* bits, int width, int height);

} // namespace Vesk::Graphics
