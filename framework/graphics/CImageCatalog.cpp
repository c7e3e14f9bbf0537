/*
 * Keeps image elements in numbered slots and forwards drawing, hit tests and queries to them.
 * Operations that read a slot go through At, which turns a bad index and an empty slot into the
 * same null, so callers need one check. What follows a null differs: drawing is skipped, a hit
 * test fails, and the opacity and transparency calls return true.
 */
#include "framework/graphics/CImageCatalog.h"

namespace Vesk::Graphics {

CNormalImageElement* CImageCatalog::At(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    std::optional<CNormalImageElement>& slot = m_elements[static_cast<std::size_t>(index)];
    return slot ? &*slot : nullptr;
}

const CNormalImageElement* CImageCatalog::At(int index) const
{
    // The cast is harmless because the other At changes nothing; it only finds the slot.
    return const_cast<CImageCatalog*>(this)->At(index);
}

void CImageCatalog::SetImageElement(int index, ISharedImageResource* resource, I2DDrawer* hitShape)
{
    if (index < 0 || index >= GetCount())
        return;
    m_elements[static_cast<std::size_t>(index)] = CNormalImageElement(resource, hitShape);
}

void CImageCatalog::DrawImagePart(int index, IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& point)
{
    if (CNormalImageElement* element = At(index))
        element->DrawPart(surface, source, point);
}

void CImageCatalog::DrawImagePart(int index, IDrawSurface& surface, const Geometry::Rectangle<double>& source, double x, double y)
{
    if (CNormalImageElement* element = At(index))
        element->DrawPart(surface, source, x, y);
}

bool CImageCatalog::HitTestImage(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin)
{
    CNormalImageElement* element = At(index);
    if (!element)
        return false;
    // Shape and bounds are both tested relative to the image's corner: point (15, 12) with origin
    // (10, 10) becomes (5, 2).
    Core::C2DPoint const relative(point.x - origin.x, point.y - origin.y);
    if (I2DDrawer* shape = element->GetHitShape())
        return shape->HitTest(relative);
    Core::C2DSize const size = element->GetResource()->GetSize();
    // The far edges are outside: an image 16 wide is hit at x 0 to 15.
    return relative.x >= 0 && relative.x < size.width && relative.y >= 0 && relative.y < size.height;
}

bool CImageCatalog::IsImageTransparent(int index)
{
    CNormalImageElement* element = At(index);
    return element ? element->GetResource()->IsTransparent() : true;
}

bool CImageCatalog::SetImageOpacity(int index, double opacity)
{
    CNormalImageElement* element = At(index);
    return element ? element->GetResource()->SetOpacity(opacity) : true;
}

Core::C2DSize CImageCatalog::GetImageSize(int index) const
{
    const CNormalImageElement* element = At(index);
    return element ? element->GetResource()->GetSize() : Core::C2DSize();
}

ISharedImageResource* CImageCatalog::GetImageResource(int index) const
{
    const CNormalImageElement* element = At(index);
    return element ? element->GetResource() : nullptr;
}

bool CImageCatalog::IsSameImage(int i, int j) const
{
    const CNormalImageElement* a = At(i);
    const CNormalImageElement* b = At(j);
    // Compares the sources, so two separate resource objects over one source count as the same
    // image. Two empty slots do not.
    return a && b && a->GetResource() && b->GetResource() && a->GetResource()->GetSource() == b->GetResource()->GetSource();
}

} // namespace Vesk::Graphics
