#pragma once

#include "framework/core/core/C2DSize.h"
#include "framework/graphics/native/CBitmapContext.h"

namespace Vesk::Graphics {

class IDrawSurface;
class IRGBPixelAccess;
class ISharedImage;

// A bitmap: pixel memory of one of the formats of GetBitmapFormat (32-bit pixels are
// little-endian words A << 24 | R << 16 | G << 8 | B, premultiplied), rows top to bottom.
// Objects returned by the Create operations are new and owned by the caller; surfaces and pixel
// access must be deleted before the memory goes. Used by one thread at a time.
class IBitmap {
public:
    // The bitmap context, or null (always null for a cairo bitmap).
    virtual CBitmapContext* GetNativeBitmap() const = 0;
    virtual Core::C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual const void* GetBits() const = 0;
    virtual void* GetBits() = 0;
    [[nodiscard]] virtual IDrawSurface* CreateSurface() = 0;
    [[nodiscard]] virtual IDrawSurface* CreateSurface() const = 0;
    // Zeroes every byte of the pixel memory.
    virtual void Clear() = 0;
    // An image sharing the memory; null for a cairo bitmap.
    [[nodiscard]] virtual ISharedImage* CreateImage() = 0;
    [[nodiscard]] virtual IRGBPixelAccess* CreatePixelAccess() = 0;
    [[nodiscard]] virtual IRGBPixelAccess* CreatePixelAccess() const = 0;
    virtual ~IBitmap() = default;
};

} // namespace Vesk::Graphics
