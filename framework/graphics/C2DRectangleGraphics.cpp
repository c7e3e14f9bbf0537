/*
 * Strokes the frame with the current color and opacity, and requests a repaint of the whole area
 * when the color changes.
 */
#include "framework/graphics/C2DRectangleGraphics.h"

#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"

namespace Vesk::Graphics {

void C2DRectangleGraphics::Draw(IDrawSurface& surface)
{
    Core::C2DSize const size = GetSize();
    if (size.width == 0 && size.height == 0)
        return;
    SetSourceColor(surface, m_color, m_opacity);
    surface.GetSettings().SetLineWidth(1.0);
    DrawRectangle(surface, Core::C2DRectangle(0, 0, size.width, size.height));
}

void C2DRectangleGraphics::SetColor(const Core::CColor& color)
{
    // Setting the same color again returns here, so repeated calls cost no repaint.
    if (color.r == m_color.r && color.g == m_color.g && color.b == m_color.b)
        return;
    m_color = color;
    InvalidateAll();
}

} // namespace Vesk::Graphics
