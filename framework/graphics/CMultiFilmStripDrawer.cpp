/*
 * Cuts the current frame out of a strip by moving the source rectangle, and hit tests by moving
 * the point the same distance. The frame count, orientation and frame set that distance, while the
 * widget's size is the size of one frame, which UpdateSize derives from the largest strip.
 */
#include "framework/graphics/CMultiFilmStripDrawer.h"

#include "framework/graphics/CMultiImageDrawer.h"

namespace Vesk::Graphics {

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface)
{
    Core::C2DSize const size = GetSize();
    Core::C2DSize const image = m_catalog.GetImageSize(m_current);
    Geometry::Rectangle<double> source{0, 0, double(size.width), double(size.height)};
    // In a strip 300 high with 10 frames, frame 3 starts at y 90.
    if (m_orientation != 0)
        source.y = double(m_frame) * image.height / m_frameCount;
    else
        source.x = double(m_frame) * image.width / m_frameCount;
    m_catalog.DrawImagePart(m_current, surface, source, 0, 0);
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point)
{
    Core::C2DSize const size = GetSize();
    // Checked before the shift, as a point just past this frame would otherwise land in the next
    // one and count as a hit.
    if (point.x < 0 || point.x >= size.width || point.y < 0 || point.y >= size.height)
        return false;
    Core::C2DSize const image = m_catalog.GetImageSize(m_current);
    Core::C2DPoint moved = point;
    // Multiplies in 64 bits, as height times frame could overflow an int.
    if (m_orientation != 0)
        moved.y += static_cast<int>(static_cast<long long>(image.height) * m_frame / m_frameCount);
    else
        moved.x += static_cast<int>(static_cast<long long>(image.width) * m_frame / m_frameCount);
    return m_catalog.HitTestImage(m_current, moved, Core::C2DPoint(0, 0));
}

void CMultiFilmStripDrawer::SetCurrentImage(int index)
{
    if (index == m_current)
        return;
    // Must come before the assignment, or the new slot would be compared with itself.
    bool const same = m_catalog.IsSameImage(index, m_current);
    m_current = index;
    if (!same)
        InvalidateAll();
}

void CMultiFilmStripDrawer::SetFrame(int frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    InvalidateAll();
}

void CMultiFilmStripDrawer::UpdateSize()
{
    // A largest strip of 40 by 300 with 10 stacked frames gives 40 by 30. SetFrameCount and
    // SetOrientation do not call this, so it has to follow them.
    Core::C2DSize size = GetLargestImageSize(m_catalog);
    if (m_orientation != 0)
        size.height /= m_frameCount;
    else
        size.width /= m_frameCount;
    SetSize(size);
}

} // namespace Vesk::Graphics
