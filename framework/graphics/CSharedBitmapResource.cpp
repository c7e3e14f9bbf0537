/*
 * Draws a shared bitmap at a logical size, which is the bitmap's size times scale and factor. Draw
 * asks PickBitmap for the pixels that suit the surface: the bitmap itself or a cached copy at
 * device resolution, made by CreateScaledBitmap. Copies of a resource share the bitmap and the
 * name but start with no device copy of their own. Hit tests read the original bitmap, whichever
 * one was drawn.
 */
#include "framework/graphics/CSharedBitmapResource.h"

#include "framework/graphics/CSVGGraphics.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/IGraphicResourcesManager.h"
#include "framework/graphics/ImageFunctions.h"

#include <cmath>
#include <utility>

namespace Vesk::Graphics {

namespace {

int RoundHalfAway(double v)
{
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

bool IsWhole(double v)
{
    return v == std::floor(v);
}

} // namespace

// Wraps the bitmap and name for sharing; a null name becomes an empty string.
CSharedBitmapResource::CSharedBitmapResource(ISharedBitmap* bitmap, bool transparent, IGraphicResourcesManager* manager,
                                             const char* name, double factor)
    : CSharedBitmapResource(std::shared_ptr<ISharedBitmap>(bitmap), transparent, manager,
                            std::make_shared<const std::string>(name ? name : ""), factor)
{
}

CSharedBitmapResource::CSharedBitmapResource(std::shared_ptr<ISharedBitmap> bitmap, bool transparent,
                                             IGraphicResourcesManager* manager, std::shared_ptr<const std::string> name,
                                             double factor)
    : m_bitmap(std::move(bitmap)), m_factor(factor), m_manager(manager), m_name(std::move(name)), m_transparent(transparent)
{
}

ISharedImageResource* CSharedBitmapResource::CreateCopy() const
{
    return CopyState(new CSharedBitmapResource(m_bitmap, m_transparent, m_manager, m_name, m_factor));
}

ISharedImageResource* CSharedBitmapResource::CreateCopy(CImageCopyRoom& room) const
{
    // The room argument selects the class's own operator new, which places the copy in the room.
    return CopyState(new (room) CSharedBitmapResource(m_bitmap, m_transparent, m_manager, m_name, m_factor));
}

// What a copy takes of its original: how the picture was made, none of its drawing state.
CSharedBitmapResource* CSharedBitmapResource::CopyState(CSharedBitmapResource* copy) const
{
    copy->m_scale = m_scale;
    copy->m_fromMaskCache = m_fromMaskCache;
    return copy;
}

Core::C2DSize CSharedBitmapResource::GetSize() const
{
    Core::C2DSize const size = m_bitmap->GetSize();
    // Each side is rounded by itself: 101 by 50 at a factor of 0.5 gives 51 by 25.
    return {RoundHalfAway(size.width * m_scale * m_factor), RoundHalfAway(size.height * m_scale * m_factor)};
}

const IBitmap& CSharedBitmapResource::PickBitmap(IDrawSurface& surface)
{
    auto const [sx, sy] = surface.GetDeviceScale();
    Core::C2DSize const size = GetSize();
    // A device copy needs one scale for both axes and whole device pixels; otherwise the original
    // is drawn and any cached copy is kept.
    if (sx != sy || !IsWhole(size.width * sx) || !IsWhole(size.height * sx))
        return *m_bitmap;
    Core::C2DSize const target(RoundHalfAway(size.width * sx), RoundHalfAway(size.height * sx));
    // At 1:1 the bitmap itself is the device copy.
    if (!target.Differs(m_bitmap->GetSize())) {
        m_deviceCache.reset();
        return *m_bitmap;
    }
    if (m_deviceCache && m_deviceCache->GetSize().Differs(target))
        m_deviceCache.reset();
    if (!m_deviceCache) {
        // The draw that makes the copy still uses the original; the next one at this scale gets
        // the copy. If none could be made, the cache stays null and the next draw tries again.
        m_deviceCache.reset(CreateScaledBitmap(sx));
        return *m_bitmap;
    }
    return *m_deviceCache;
}

void CSharedBitmapResource::Draw(IDrawSurface& surface)
{
    const IBitmap& bitmap = PickBitmap(surface);
    Core::C2DSize const b = bitmap.GetSize();
    // Returns before the state is saved, and keeps the divisions below from having a zero divisor.
    if (b.width == 0 || b.height == 0)
        return;
    Core::C2DSize const size = GetSize();
    surface.SaveState();
    // Maps bitmap pixels to the logical size: a 100 pixel copy for size 50 is scaled by 0.5, which
    // a device scale of 2 cancels.
    surface.GetTransform().Scale(double(size.width) / b.width, double(size.height) / b.height);
    surface.GetSource().SetBitmap(bitmap, kExtendNone, kFilterBilinear, 0, 0);
    // The caller's clip already bounds the part it wants; a fresh path keeps the clip a rectangle
    // (a union with the caller's path would need a mask).
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(0, 0, b.width, b.height);
    surface.ClipWithPath();
    if (m_opacity == 1.0)
        surface.Paint();
    else
        surface.PaintWithAlpha(m_opacity);
    surface.RestoreState();
}

bool CSharedBitmapResource::HitTest(const Core::C2DPoint& point)
{
    Core::C2DPoint p = point;
    // Takes the point back to bitmap pixels: with a factor of 0.5, x 10 reads pixel 20. A factor
    // of 0 is left out of the division.
    if (m_factor != 1 && m_factor != 0)
        p = Core::C2DPoint(RoundHalfAway(p.x / m_factor), RoundHalfAway(p.y / m_factor));
    Core::C2DSize const size = m_bitmap->GetSize();
    if (p.x < 0 || p.x >= size.width || p.y < 0 || p.y >= size.height)
        return false;
    return IsHitColor(GetBitmapPixel(*m_bitmap, p));
}

ISharedBitmap* CSharedBitmapResource::CreateScaledBitmap(double scale)
{
    double k = m_scale * m_factor * scale;
    Core::C2DSize const size = GetSize();
    Core::C2DSize const b = m_bitmap->GetSize();
    if (size.width != 0 && size.height != 0 && b.width != 0 && b.height != 0) {
        Core::C2DSize const target(RoundHalfAway(size.width * scale), RoundHalfAway(size.height * scale));
        // Rounding the logical size first can miss the target by a pixel. For 101 by 50, factor
        // 0.5 and scale 2, k is 1 and gives 101, but the target is 2 * 51 = 102. So k becomes 102
        // / 101, taken from the longer side, and PickBitmap finds the size it expects.
        if (RoundHalfAway(k * b.width) != target.width || RoundHalfAway(k * b.height) != target.height)
            k = b.width > b.height ? double(target.width) / b.width : double(target.height) / b.height;
    }
    // The manager is asked by name and mask flag; without one the copy is scaled from this bitmap.
    if (m_manager)
        return m_manager->GetScaledBitmap(m_name->c_str(), m_fromMaskCache, k);
    return CreateScaledCopy(*m_bitmap, k);
}

} // namespace Vesk::Graphics
