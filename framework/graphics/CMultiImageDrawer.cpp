/*
 * Draws the current catalogue image from its top-left corner, cut to the widget's size, and
 * measures the slots so that the widget can be made large enough for each image.
 */
#include "framework/graphics/CMultiImageDrawer.h"

#include <algorithm>

namespace Vesk::Graphics {

Core::C2DSize GetLargestImageSize(const CImageCatalog& catalog)
{
    Core::C2DSize largest;
    for (int i = 0; i < catalog.GetCount(); ++i) {
        Core::C2DSize const size = catalog.GetImageSize(i);
        // Slots of 40 by 10 and 20 by 30 give 40 by 30, a size neither image has.
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    return largest;
}

void CMultiImageDrawer::Draw(IDrawSurface& surface)
{
    m_catalog.DrawImagePart(m_current, surface, Core::C2DRectangle(Core::C2DPoint(0, 0), GetSize()), Core::C2DPoint(0, 0));
}

void CMultiImageDrawer::SetCurrentImage(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    InvalidateAll();
}

Core::C2DSize CMultiImageDrawer::GetMaxImageSize() const
{
    return GetLargestImageSize(m_catalog);
}

} // namespace Vesk::Graphics
