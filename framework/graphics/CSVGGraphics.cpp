/*
 * Scales an image to the graphics' size, either onto the caller's surface or into a private bitmap
 * that answers hit tests and the transparency query. That bitmap is refreshed on demand, when a
 * new image was set or the size changed.
 */
#include "framework/graphics/CSVGGraphics.h"

#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/ImageFunctions.h"
#include "framework/graphics/SVGRasterizer.h"

#include <memory>

namespace Vesk::Graphics {

bool IsHitColor(const Core::CColor& color)
{
    // The shift drops the fraction: a grey level of 51 misses, 52 hits.
    return ((color.r + 2 * color.g + color.b) >> 2) / 255.0 > static_cast<double>(0.2f);
}

void CSVGGraphics::ScaleToSize(IDrawSurface& surface) const
{
    // Callers check for a null image first. An image without a positive size is left unscaled,
    // which avoids dividing by zero. The scale stays on the surface afterwards.
    const IConstSVGImage* image = m_image.Get();
    if (image->GetWidth() > 0 && image->GetHeight() > 0)
        surface.GetTransform().Scale(GetSize().width / image->GetWidth(), GetSize().height / image->GetHeight());
}

void CSVGGraphics::Draw(IDrawSurface& surface)
{
    if (!m_image.Get())
        return;
    ScaleToSize(surface);
    m_image.Get()->Draw(surface);
}

void CSVGGraphics::SetImage(IConstSVGImage* image, bool owned)
{
    m_image.Set(image, owned);
    m_renderNeeded = true;
}

void CSVGGraphics::UpdateHitBitmap()
{
    if (!m_renderNeeded && !m_hitBitmap.GetSize().Differs(GetSize()))
        return;
    m_hitBitmap.SetSize(GetSize());
    m_hitBitmap.Clear();
    std::unique_ptr<IDrawSurface> surface(m_hitBitmap.CreateSurface());
    if (surface && m_image.Get()) {
        ScaleToSize(*surface);
        m_image.Get()->Draw(*surface);
    }
    // The surface is gone before the bits are read.
    surface.reset();
    m_renderNeeded = false;
    Core::C2DSize const size = m_hitBitmap.GetSize();
    m_transparent = HasTranslucentPixel(m_hitBitmap.GetBits(), size.width, size.height);
}

bool CSVGGraphics::HitTest(const Core::C2DPoint& point)
{
    UpdateHitBitmap();
    Core::C2DSize const size = GetSize();
    if (point.x < 0 || point.x >= size.width || point.y < 0 || point.y >= size.height)
        return false;
    return IsHitColor(GetBitmapPixel(m_hitBitmap, point));
}

bool CSVGGraphics::IsTransparent()
{
    UpdateHitBitmap();
    return m_transparent;
}

} // namespace Vesk::Graphics
