/*
 * Holds one cairo pattern and makes it the source or the mask of the surface it refers to, so that
 * surface must still exist when the pattern is selected.
 */
#include "framework/graphics/CairoPattern.h"

#include "framework/graphics/CairoDrawSurface.h"

namespace Vesk::Graphics {

CairoPattern::CairoPattern(CairoDrawSurface& surface, cairo_pattern_t* pattern) : m_surface(surface), m_pattern(pattern) {}

// Drops the reference received at construction; a source or mask still using the pattern holds its
// own.
CairoPattern::~CairoPattern()
{
    cairo_pattern_destroy(m_pattern);
}

void CairoPattern::SelectAsSource()
{
    if (m_surface.GetContext())
        cairo_set_source(m_surface.GetContext(), m_pattern);
}

void CairoPattern::SelectAsMask()
{
    m_surface.SetMaskPattern(m_pattern);
}

void CairoPattern::SetExtend(int extend)
{
    cairo_pattern_set_extend(m_pattern, static_cast<cairo_extend_t>(extend));
}

void CairoPattern::SetFilter(int filter)
{
    cairo_pattern_set_filter(m_pattern, static_cast<cairo_filter_t>(filter));
}

} // namespace Vesk::Graphics
