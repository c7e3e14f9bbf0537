#pragma once

#include "framework/graphics/CSharedCGObject.h"
#include "framework/graphics/IBitmap.h"

namespace Vesk::Graphics {

// A bitmap over a bitmap context held in a shared holder. Destruction drops one share; the
// context is released with the last share. Used by one thread at a time; shares may live on others.
class CBitmap : public virtual IBitmap {
public:
    // Makes a new holder owning the context (which may be null).
    explicit CBitmap(CBitmapContext* context);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    CBitmapContext* GetNativeBitmap() const override { return m_holder->GetObject(); }
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;
    const void* GetBits() const override;
    void* GetBits() override;
    IDrawSurface* CreateSurface() override;
    IDrawSurface* CreateSurface() const override;
    void Clear() override;
    ISharedImage* CreateImage() override;
    IRGBPixelAccess* CreatePixelAccess() override;
    IRGBPixelAccess* CreatePixelAccess() const override;
    // Moves to a new holder for the context; earlier shares keep the previous one.
    virtual void SetNativeBitmap(CBitmapContext* context);

protected:
    // Takes over one share of the holder.
    explicit CBitmap(CSharedCGObject<CBitmapContext>* holder) : m_holder(holder) {}
    CSharedCGObject<CBitmapContext>* GetHolder() const { return m_holder; }

private:
    CSharedCGObject<CBitmapContext>* m_holder;
};

// A draw surface over a bitmap context (owned by the caller), or null.
[[nodiscard]] IDrawSurface* CreateSurfaceForContext(CBitmapContext* context);

} // namespace Vesk::Graphics
