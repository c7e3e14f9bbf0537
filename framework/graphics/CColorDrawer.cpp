/*
 * Paints the whole area from the local origin in one colour at the last opacity set, and
 * invalidates only when SetColor brings a different red, green or blue.
 */
#include "framework/graphics/CColorDrawer.h"

#include "framework/graphics/DrawingFunctions.h"

namespace Vesk::Graphics {

void CColorDrawer::Draw(IDrawSurface& surface)
{
    SetSourceColor(surface, m_color, m_opacity);
    FillRectangle(surface, Core::C2DRectangle(Core::C2DPoint(0, 0), GetSize()));
}

void CColorDrawer::SetColor(const Core::CColor& color)
{
    if (color.r == m_color.r && color.g == m_color.g && color.b == m_color.b)
        return;
    m_color = color;
    InvalidateAll();
}

} // namespace Vesk::Graphics
