#pragma once

#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/IDrawSurface.h"

#include <memory>

namespace Vesk::Graphics {

// The record behind the measuring surface: a 2 x 2 32-bit bitmap and a surface on it. Used under
// the measuring lock only.
class CTextMeasuringBitmap {
public:
    CTextMeasuringBitmap() : m_bitmap(Core::C2DSize(2, 2), 32) { m_surface.reset(m_bitmap.CreateSurface()); }
    IDrawSurface* GetSurface() const { return m_surface.get(); }
    // Makes a new surface on the bitmap (null when that fails) and returns it.
    IDrawSurface* RenewSurface()
    {
        m_surface.reset();
        m_surface.reset(m_bitmap.CreateSurface());
        return m_surface.get();
    }

private:
    CDIBBitmap m_bitmap;
    std::unique_ptr<IDrawSurface> m_surface;
};

} // namespace Vesk::Graphics
