/*
 * Gives a bitmap context drawing surfaces, pixel access and images, all working on the same
 * memory. The context sits in a share-counted holder: the bitmap owns one share and each image
 * made from it takes another, so the pixels outlive the bitmap while an image still needs them.
 */
#include "framework/graphics/CBitmap.h"

#include "framework/graphics/CSharedImage.h"
#include "framework/graphics/CairoDrawSurface.h"
#include "framework/graphics/TDIBPixelAccess.h"

#include <cstring>

namespace Vesk::Graphics {

IDrawSurface* CreateSurfaceForContext(CBitmapContext* context)
{
    if (!context)
        return nullptr;
    cairo_surface_t* surface = context->CreateCairoSurface();
    if (!surface)
        return nullptr;
    cairo_t* cairo = cairo_create(surface);
    // The cairo context holds its own reference to the surface, so this one is dropped before the
    // status check and no exit path leaks it.
    cairo_surface_destroy(surface);
    if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cairo);
        return nullptr;
    }
    auto* result = new CairoDrawSurface(cairo);
    // Gives up the local reference; the draw surface must hold its own by now.
    cairo_destroy(cairo);
    return result;
}

CBitmap::CBitmap(CBitmapContext* context) : m_holder(new CSharedCGObject<CBitmapContext>(context)) {}

CBitmap::~CBitmap()
{
    m_holder->Release();
}

Core::C2DSize CBitmap::GetSize() const
{
    CBitmapContext* context = GetNativeBitmap();
    return context ? Core::C2DSize(context->GetWidth(), context->GetHeight()) : Core::C2DSize();
}

int CBitmap::GetBitsPerPixel() const
{
    CBitmapContext* context = GetNativeBitmap();
    return context ? context->GetBitsPerPixel() : 0;
}

const void* CBitmap::GetBits() const
{
    CBitmapContext* context = GetNativeBitmap();
    return context ? context->GetData() : nullptr;
}

void* CBitmap::GetBits()
{
    CBitmapContext* context = GetNativeBitmap();
    return context ? context->GetData() : nullptr;
}

IDrawSurface* CBitmap::CreateSurface()
{
    return CreateSurfaceForContext(GetNativeBitmap());
}

IDrawSurface* CBitmap::CreateSurface() const
{
    return CreateSurfaceForContext(GetNativeBitmap());
}

void CBitmap::Clear()
{
    void* bits = GetBits();
    // The count is 0 without a context, since depth and size then both come back empty.
    std::size_t const count = GetDIBByteCount(GetBitsPerPixel(), GetSize());
    if (bits && count > 0)
        std::memset(bits, 0, count);
}

ISharedImage* CBitmap::CreateImage()
{
    CBitmapContext* context = GetNativeBitmap();
    if (!context)
        return new CSharedImage(static_cast<CNativeImage*>(nullptr));
    // The lambda captures the holder itself, not this: the bitmap may be destroyed or given
    // another context before the image lets go.
    CSharedCGObject<CBitmapContext>* holder = m_holder;
    // The share is taken before the image exists, to match the Release in its callback.
    holder->AddShare();
    auto* image = new CNativeImage(context->GetWidth(), context->GetHeight(), context->GetBitsPerComponent(),
                                   context->GetBitsPerPixel(), context->GetBytesPerRow(), context->GetBitmapInfo(),
                                   context->GetData(), [holder] { holder->Release(); });
    return new CSharedImage(image);
}

IRGBPixelAccess* CBitmap::CreatePixelAccess()
{
    return CreateDIBPixelAccess(GetBits(), GetBitsPerPixel(), GetSize());
}

IRGBPixelAccess* CBitmap::CreatePixelAccess() const
{
    return CreateDIBPixelAccess(const_cast<void*>(GetBits()), GetBitsPerPixel(), GetSize());
}

void CBitmap::SetNativeBitmap(CBitmapContext* context)
{
    auto* holder = new CSharedCGObject<CBitmapContext>(context);
    // Drops only the bitmap's share; images made earlier keep the old holder and its context
    // alive.
    m_holder->Release();
    m_holder = holder;
}

} // namespace Vesk::Graphics
