/*
 * Paints the image in slot 0 of a one-slot catalogue into the widget's area. Draw snaps the area,
 * clips to it, moves the origin to its corner and hands over to the helper for the render mode.
 * Direct mode draws the resource itself; the tiled and stretched modes first bring m_cache up to
 * date at device resolution and then paint that bitmap. Both share the one cache, and m_cacheDirty
 * forces its contents to be redrawn.
 */
#include "framework/graphics/CImageGraphics.h"

#include "framework/graphics/CEmptyResource.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/ISharedBitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Vesk::Graphics {

namespace {

int RoundHalfAway(double v)
{
    // The cast cuts toward zero, so the half is added with the sign of the value: 2.5 gives 3 and
    // -2.5 gives -3.
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

bool IsFractional(double v)
{
    return v != std::floor(v);
}

} // namespace

CImageGraphics::CImageGraphics()
{
    // Slot 0 holds a resource from the start, so the drawing code can use it without a null check.
    m_catalog.SetImageElement(0, new CEmptyResource, nullptr);
}

template <class T>
void CImageGraphics::SetAndInvalidate(T& member, T value)
{
    if (member == value)
        return;
    // For settings that act only when the image or cache is painted; the cache contents do not
    // depend on them, so m_cacheDirty stays as it is.
    member = value;
    InvalidateAll();
}

void CImageGraphics::SetImage(ISharedImageResource* resource, I2DDrawer* hitShape)
{
    m_catalog.SetImageElement(0, resource, hitShape);
    // The cache updates compare only sizes and scale, so without the flag a new image of equal
    // size would leave the old picture in the cache.
    m_cacheDirty = true;
}

void CImageGraphics::SetRenderMode(int mode)
{
    if (mode == m_renderMode)
        return;
    m_renderMode = mode;
    // Tiled and stretched modes fill the same bitmap differently, so what one mode left there must
    // not be shown by the other.
    m_cacheDirty = true;
    InvalidateAll();
}

void CImageGraphics::SetSnapEdges(int flags)
{
    SetAndInvalidate(m_snapFlags, flags);
}

void CImageGraphics::SetStretchHorizontally(bool stretch)
{
    SetAndInvalidate(m_stretchHorizontally, stretch);
}

void CImageGraphics::SetStretchVertically(bool stretch)
{
    SetAndInvalidate(m_stretchVertically, stretch);
}

CImageGraphics::Area CImageGraphics::SnapArea(IDrawSurface& surface) const
{
    double const W = GetSize().width;
    double const H = GetSize().height;
    Area area{0, 0, W, H};
    auto const [sx, sy] = surface.GetDeviceScale();
    // Snapping needs a fractional scale on both axes: 1.5 by 1.5 qualifies, 2 by 1.5 does not.
    if (m_snapFlags == 0 || !IsFractional(sx) || !IsFractional(sy))
        return area;
    double x1 = 0, y1 = 0, x2 = W, y2 = H;
    surface.SnapToDevicePixel(x1, y1);
    surface.SnapToDevicePixel(x2, y2);
    double const top = (m_snapFlags & kSnapTop) ? y1 : 0;
    double const left = (m_snapFlags & kSnapLeft) ? x1 : 0;
    double const bottom = (m_snapFlags & kSnapBottom) ? y2 : H;
    double const right = (m_snapFlags & kSnapRight) ? x2 : W;
    // The size follows from the edges, so moving one edge changes it: a left edge snapped to 0.5
    // with the right one kept at 100 gives a width of 99.5.
    return {left, top, right - left, bottom - top};
}

void CImageGraphics::Draw(IDrawSurface& surface)
{
    Core::C2DSize const image = GetImageSize();
    // The helpers divide by the image's and the widget's sides, so a zero must stop here.
    if (image.width == 0 || image.height == 0 || GetSize().width == 0 || GetSize().height == 0)
        return;
    Area const area = SnapArea(surface);
    surface.SaveState();
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(area.x0, area.y0, area.w, area.h);
    surface.ClipWithPath();
    // An empty clip shows nothing, and skipping it also spares a cache update.
    if (!IsClipEmpty(surface)) {
        // From here the helpers draw from (0, 0) and need only the area's width and height.
        // RestoreState undoes this shift, their scaling and the clip.
        surface.GetTransform().Translate(area.x0, area.y0);
        if (m_renderMode == kRenderDirect)
            DrawDirect(surface, area);
        else if (m_renderMode == kRenderTiled)
            DrawTiled(surface, area);
        else if (m_renderMode == kRenderStretched)
            DrawStretched(surface, area);
    }
    surface.RestoreState();
}

void CImageGraphics::DrawDirect(IDrawSurface& surface, const Area& area)
{
    Core::C2DSize const image = GetImageSize();
    ISharedImageResource* resource = m_catalog.GetImageResource(0);
    // An image 50 wide in an area 100 wide is scaled by 2. An axis that is not stretched keeps the
    // image's own size, and the clip set in Draw cuts off any excess.
    if (m_stretchHorizontally)
        surface.GetTransform().Scale(area.w / image.width, 1);
    if (m_stretchVertically)
        surface.GetTransform().Scale(1, area.h / image.height);
    bool const stretched = m_stretchHorizontally || m_stretchVertically;
    // The resource is told of the scaling for this one draw only; left set, the flag would carry
    // over to a later unstretched draw.
    if (stretched)
        resource->SetStretched(true);
    resource->Draw(surface);
    if (stretched)
        resource->SetStretched(false);
}

void CImageGraphics::DrawTiled(IDrawSurface& surface, Area area)
{
    auto const [sx, sy] = surface.GetDeviceScale();
    UpdateTiledCache(sx, sy);
    Core::C2DSize const cache = m_cache.GetSize();
    if (cache.width == 0 || cache.height == 0)
        return;
    double const W = GetSize().width;
    double const H = GetSize().height;
    // Widget units for each cache pixel: a widget 100 wide with a cache of 150 pixels gives 2/3,
    // so the cache pixels shrink back to the widget's size.
    double const kx = W / cache.width;
    double const ky = H / cache.height;
    surface.GetTransform().Scale(kx, ky);
    // With a snapped width of 98 for that widget, stretching scales by 0.98 and shows all 150
    // cache pixels. Without it the path below ends at 98 / (2/3) = 147 pixels, so the tiles keep
    // their size and the last one is cut. Resetting area.w to W keeps the snap from being applied
    // twice.
    if (m_stretchHorizontally) {
        surface.GetTransform().Scale(area.w / W, 1);
        area.w = W;
    }
    if (m_stretchVertically) {
        surface.GetTransform().Scale(1, area.h / H);
        area.h = H;
    }
    surface.GetSource().SetBitmap(m_cache, kExtendNone, kFilterBilinear, 0, 0);
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(0, 0, area.w / kx, area.h / ky);
    surface.ClipWithPath();
    if (m_opacity == 1.0)
        surface.Paint();
    else
        surface.PaintWithAlpha(m_opacity);
}

void CImageGraphics::DrawStretched(IDrawSurface& surface, const Area& area)
{
    auto const [sx, sy] = surface.GetDeviceScale();
    UpdateStretchedCache(sx, sy);
    Core::C2DSize const cache = m_cache.GetSize();
    if (cache.width == 0 || cache.height == 0)
        return;
    surface.GetTransform().Scale(area.w / cache.width, area.h / cache.height);
    surface.GetSource().SetBitmap(m_cache, kExtendNone, kFilterBilinear, 0, 0);
    surface.GetPath().Rectangle(0, 0, cache.width, cache.height);
    surface.ClipWithPath();
    surface.PaintWithAlpha(m_opacity);
}

void CImageGraphics::UpdateTiledCache(double sx, double sy)
{
    // One scale serves both axes; the larger keeps the tile from being too coarse on either.
    double const s = std::max(sx, sy);
    if (s == m_cachedScale && !m_cacheDirty)
        return;
    m_cachedScale = s;
    Core::C2DSize const image = GetImageSize();
    std::unique_ptr<ISharedBitmap> tile(m_catalog.GetImageResource(0)->CreateScaledBitmap(s));
    if (tile && image.width != 0 && image.height != 0) {
        Core::C2DSize const b = tile->GetSize();
        // Uses the tile's real size, not the scale, so that tiles keep their proportion to the
        // widget: an image 10 wide with a tile of 15 pixels makes the cache of a widget 100 wide
        // 150 pixels wide.
        Core::C2DSize const target(RoundHalfAway(GetSize().width * double(b.width) / image.width),
                                   RoundHalfAway(GetSize().height * double(b.height) / image.height));
        if (target.Differs(m_cache.GetSize())) {
            m_cache.SetSize(target);
            m_cacheDirty = true;
        }
    }
    if (!m_cacheDirty)
        return;
    m_cache.Clear();
    if (std::unique_ptr<IDrawSurface> surface{m_cache.CreateSurface()}) {
        if (tile)
            surface->GetSource().SetBitmap(*tile, kExtendRepeat, kFilterBilinear, 0, 0);
        surface->Paint();
    }
    m_cacheDirty = false;
}

void CImageGraphics::UpdateStretchedCache(double sx, double sy)
{
    // The widget's size in device pixels: 33 units at scale 1.5 are 49.5, rounded to 50.
    Core::C2DSize const target(RoundHalfAway(GetSize().width * sx), RoundHalfAway(GetSize().height * sy));
    if (target.Differs(m_cache.GetSize())) {
        m_cache.SetSize(target);
        m_cacheDirty = true;
    } else if (!m_cacheDirty) {
        return;
    }
    m_cacheDirty = false;
    m_cache.Clear();
    std::unique_ptr<IDrawSurface> surface(m_cache.CreateSurface());
    Core::C2DSize const image = GetImageSize();
    if (!surface || image.width == 0 || image.height == 0)
        return;
    Core::C2DSize const cache = m_cache.GetSize();
    ISharedImageResource* resource = m_catalog.GetImageResource(0);
    // Scales by the rounded cache size, not the device scale, so the picture reaches the last
    // pixel: an image 33 wide fills 50 pixels at 50/33, where 1.5 would stop at 49.5.
    surface->GetTransform().Scale(double(cache.width) / image.width, double(cache.height) / image.height);
    resource->SetStretched(true);
    resource->Draw(*surface);
    resource->SetStretched(false);
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point)
{
    Core::C2DSize const image = GetImageSize();
    Core::C2DSize const size = GetSize();
    Core::C2DPoint p = point;
    if (m_renderMode == kRenderStretched) {
        if (size.width == 0 || size.height == 0)
            return false;
        double const kx = double(image.width) / size.width;
        double const ky = double(image.height) / size.height;
        // Maps the point back into the image: with an image 50 wide in a widget 200 wide, x 100
        // becomes 25.
        if (kx != 0 && ky != 0)
            p = Core::C2DPoint(RoundHalfAway(p.x * kx), RoundHalfAway(p.y * ky));
    } else if (m_renderMode == kRenderTiled) {
        if (image.width == 0 || image.height == 0)
            return false;
        // Every tile answers like the first: with an image 50 wide, x 130 becomes 30.
        p = Core::C2DPoint(p.x % image.width, p.y % image.height);
    }
    return m_catalog.HitTestImage(0, p, Core::C2DPoint(0, 0));
}

bool CImageGraphics::SetOpacity(double opacity)
{
    // In direct mode the resource has to apply the opacity itself and may refuse, which resets
    // m_opacity to 1. The cached modes do not ask it, as they paint the cache with m_opacity.
    if (m_renderMode != kRenderDirect || m_catalog.SetImageOpacity(0, opacity)) {
        m_opacity = opacity;
        return true;
    }
    m_opacity = 1.0;
    return false;
}

bool CImageGraphics::IsTransparent()
{
    bool const transparent = m_catalog.IsImageTransparent(0);
    if (m_renderMode != kRenderDirect)
        return transparent;
    Core::C2DSize const image = GetImageSize();
    // Direct mode may leave part of the widget unpainted, so even an opaque image counts as
    // transparent when it is smaller: 50 wide in a widget 100 wide, for example.
    return transparent || image.width < GetSize().width || image.height < GetSize().height;
}

} // namespace Vesk::Graphics
