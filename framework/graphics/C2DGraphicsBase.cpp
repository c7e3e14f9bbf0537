/*
 * Keeps the size of a graphics object and reports size and repaint changes through its two event
 * providers.
 */
#include "framework/graphics/C2DGraphicsBase.h"

#include "framework/graphics/DrawingFunctions.h"

#include <algorithm>

namespace Vesk::Graphics {

void C2DGraphicsBase::ExcludeFromClip(IDrawSurface& surface, const Core::C2DPoint& position, const Core::C2DRectangle& clip)
{
    // A transparent object leaves the clip alone, so whatever lies behind it can still be painted.
    if (IsTransparent())
        return;
    Core::C2DRectangle const r = Core::C2DRectangle(position, m_size).Intersect(clip);
    if (r.width > 0 && r.height > 0)
        ExcludeRectangleFromClip(surface, r);
}

void C2DGraphicsBase::SetSize(const Core::C2DSize& size)
{
    if (!size.Differs(m_size))
        return;
    // Negative members are stored as 0: a request of -5 by 10 becomes 0 by 10.
    m_size.Set(std::max(size.width, 0), std::max(size.height, 0));
    m_sizeChanged.Notify();
}

void C2DGraphicsBase::InvalidateAll()
{
    Core::C2DRectangle const all(Core::C2DPoint(0, 0), m_size);
    m_invalidate.Notify(all);
}

} // namespace Vesk::Graphics
