#pragma once

#include "framework/core/core/C2DRectangle.h"
#include "framework/core/core/CColor.h"
#include "framework/graphics/Rectangle.h"
#include "framework/graphics/native/CBitmapContext.h"

namespace Vesk::Graphics {

class IBitmap;
class IDrawSurface;
class ISharedBitmap;
class ISharedImageResource;

// Image functions shared by resources and the resource manager. Files are outside input: sizes
// come from their headers and are capped at kMaxBitmapPixels; a hostile file gives null.
// The thread that owns the bitmaps and the surface.

// A 32-bit bitmap context of the file (owned by the caller) or null: ".png" (any case) through
// the PNG reader, ".svg" rasterized at scale 1; other types are not decoded here (null).
[[nodiscard]] CBitmapContext* LoadImageFile(const char* path, bool& transparent);
// The PNG file as premultiplied 32-bit pixels; transparent when some alpha is below 255.
[[nodiscard]] CBitmapContext* ReadPNGFile(const char* path, bool& transparent);
void DrawImageAt(ISharedImageResource& resource, IDrawSurface& surface, const Core::C2DPoint& point, double alpha);
void DrawImagePart(ISharedImageResource& resource, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& point, double alpha);
void DrawImagePart(ISharedImageResource& resource, IDrawSurface& surface, const Geometry::Rectangle<double>& source, double x,
                   double y, double alpha);
void DrawBitmapInto(const IBitmap& source, IBitmap& target);
// Colour with the alpha of the mask's grey levels (a new 32-bit bitmap).
[[nodiscard]] ISharedBitmap* CombineColorAndMask(const IBitmap& color, const IBitmap& mask);
// An 8-bit bitmap whose grey levels are the bitmap's alpha.
[[nodiscard]] ISharedBitmap* CreateAlphaMask(const IBitmap& bitmap);
[[nodiscard]] ISharedBitmap* CreateScaledCopy(const IBitmap& bitmap, double factor);
// (0, 0, 0) outside the bitmap or without pixel access.
Core::CColor GetBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& point);

} // namespace Vesk::Graphics
