/*
 * Draws a cached SVG item as vectors, and answers hit and transparency queries from a bitmap made
 * at the first query. A resource owns one reference on the item: the constructor takes it over,
 * CreateCopy adds one for the copy, and the destructor releases it. Bitmaps come from the manager
 * if it has one to give, otherwise from rasterizing the item here.
 */
#include "framework/graphics/CSharedSVGResource.h"

#include "framework/graphics/CSVGGraphics.h"
#include "framework/graphics/CSharedBitmap.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/ImageFunctions.h"
#include "framework/graphics/SVGRasterizer.h"

namespace Vesk::Graphics {

namespace {

int RoundHalfAway(double v)
{
    // The cast drops the fraction, so the half is added away from zero: 22.5 gives 23 and -22.5
    // gives -23.
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

// Changes the item's count under the manager's lock (when there is a manager): the manager's
// cache keeps its own count of the item under it.
template <class TChange>
void UnderManagerLock(IGraphicResourcesManager* manager, TChange change)
{
    if (manager == nullptr) {
        change();
        return;
    }
    manager->Lock();
    change();
    manager->Unlock();
}

} // namespace

CSharedSVGResource::CSharedSVGResource(SVGCacheItem* item, IGraphicResourcesManager* manager, const char* name, double scale)
    : m_item(item), m_scale(scale), m_manager(manager), m_name(name ? name : "")
{
    const IConstSVGImage& image = m_item->GetConst();
    m_size = Core::C2DSize(RoundHalfAway(image.GetWidth() * scale), RoundHalfAway(image.GetHeight() * scale));
}

CSharedSVGResource::~CSharedSVGResource()
{
    UnderManagerLock(m_manager, [this] { m_item->Release(); });
}

ISharedImageResource* CSharedSVGResource::CreateCopy() const
{
    UnderManagerLock(m_manager, [this] { m_item->AddRef(); });
    return new CSharedSVGResource(m_item, m_manager, m_name.c_str(), m_scale);
}

void CSharedSVGResource::Draw(IDrawSurface& surface)
{
    const IConstSVGImage& image = m_item->GetConst();
    // An image with no width or height would divide by zero, so it is drawn unscaled.
    if (image.GetWidth() > 0 && image.GetHeight() > 0)
        surface.GetTransform().Scale(m_size.width / image.GetWidth(), m_size.height / image.GetHeight());
    image.Draw(surface);
}

ISharedBitmap* CSharedSVGResource::CreateScaledBitmap(double scale)
{
    if (m_manager) {
        // A null from the manager is no failure: the item is then rasterized at the same combined
        // scale, such as 2 * 1.5 = 3.
        if (ISharedBitmap* bitmap = m_manager->GetScaledBitmap(m_name.c_str(), false, m_scale * scale))
            return bitmap;
    }
    CBitmapContext* context = RasterizeSVG(m_item->GetConst(), nullptr, scale * m_scale);
    return context ? new CSharedBitmap(context) : nullptr;
}

void CSharedSVGResource::MakeHitBitmap()
{
    if (m_hitBitmapMade)
        return;
    // Set before the attempt, so a bitmap that cannot be made is not tried again; the resource
    // then stays transparent and no point hits.
    m_hitBitmapMade = true;
    m_hitBitmap.reset(CreateScaledBitmap(1.0));
    m_transparent = true;
    if (m_hitBitmap && m_hitBitmap->GetBits()) {
        Core::C2DSize const size = m_hitBitmap->GetSize();
        m_transparent = HasTranslucentPixel(m_hitBitmap->GetBits(), size.width, size.height);
    }
}

bool CSharedSVGResource::HitTest(const Core::C2DPoint& point)
{
    // Points outside the fixed size are turned away before the bitmap is made or a pixel read.
    if (point.x < 0 || point.x >= m_size.width || point.y < 0 || point.y >= m_size.height)
        return false;
    MakeHitBitmap();
    return m_hitBitmap && IsHitColor(GetBitmapPixel(*m_hitBitmap, point));
}

bool CSharedSVGResource::IsTransparent()
{
    MakeHitBitmap();
    return m_transparent;
}

} // namespace Vesk::Graphics
