#pragma once

#include "framework/graphics/IBitmap.h"

#include <cairo.h>

namespace Vesk::Graphics {

// A bitmap over a cairo image surface, which it references from construction to destruction.
// RGB24 and RGB30 surfaces report 24 bits per pixel and keep four bytes per pixel: they are
// cleared by stride and read through the 32-bit pixel access.
class CCairoBitmap : public virtual IBitmap {
public:
    explicit CCairoBitmap(cairo_surface_t* surface);
    ~CCairoBitmap() override;
    CCairoBitmap(const CCairoBitmap&) = delete;
    CCairoBitmap& operator=(const CCairoBitmap&) = delete;

    CBitmapContext* GetNativeBitmap() const override { return nullptr; }
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;
    const void* GetBits() const override;
    void* GetBits() override;
    IDrawSurface* CreateSurface() override;
    IDrawSurface* CreateSurface() const override;
    void Clear() override;
    ISharedImage* CreateImage() override { return nullptr; }
    IRGBPixelAccess* CreatePixelAccess() override;
    IRGBPixelAccess* CreatePixelAccess() const override;

private:
    bool HasWidePixels() const;

    cairo_surface_t* m_surface;
};

} // namespace Vesk::Graphics
