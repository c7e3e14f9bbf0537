/*
 * Draws the element's resource, whole or in part, through the shared image functions, with 1.0 as
 * their last argument. The resource is dereferenced unchecked, so an element made with null must
 * not be drawn.
 */
#include "framework/graphics/CNormalImageElement.h"

#include "framework/graphics/ImageFunctions.h"

namespace Vesk::Graphics {

void CNormalImageElement::DrawAt(IDrawSurface& surface, const Core::C2DPoint& point)
{
    DrawImageAt(*m_resource, surface, point, 1.0);
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& point)
{
    DrawImagePart(*m_resource, surface, source, point, 1.0);
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Geometry::Rectangle<double>& source, double x, double y)
{
    DrawImagePart(*m_resource, surface, source, x, y, 1.0);
}

} // namespace Vesk::Graphics
