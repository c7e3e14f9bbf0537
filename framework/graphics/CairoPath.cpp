/*
 * Builds the current path of the cairo context that the draw surface strokes, fills and clips
 * with. Coordinates go to cairo as given and pass through the transform in force at each call;
 * only arc angles and text are converted first.
 */
#include "framework/graphics/CairoPath.h"

#include "framework/graphics/CairoText.h"
#include "framework/graphics/TextNormalization.h"

namespace Vesk::Graphics {

namespace {
constexpr double kRadiansPerDegree = 0.017453292519943295;
}

CairoPath::CairoPath(cairo_t* context) : m_context(cairo_reference(context)) {}

CairoPath::~CairoPath()
{
    cairo_destroy(m_context);
}

// The inert context takes the real one's place, so later calls need no null test.
void CairoPath::Release()
{
    cairo_destroy(m_context);
    m_context = cairo_create(nullptr);
}

void CairoPath::MoveTo(double x, double y)
{
    cairo_move_to(m_context, x, y);
}

void CairoPath::LineTo(double x, double y)
{
    cairo_line_to(m_context, x, y);
}

void CairoPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    cairo_curve_to(m_context, x1, y1, x2, y2, x3, y3);
}

void CairoPath::Arc(double xc, double yc, double radius, double angle1, double angle2)
{
    // Callers give degrees and cairo wants radians: 90 becomes about 1.5708.
    cairo_arc(m_context, xc, yc, radius, angle1 * kRadiansPerDegree, angle2 * kRadiansPerDegree);
}

void CairoPath::ArcNegative(double xc, double yc, double radius, double angle1, double angle2)
{
    cairo_arc_negative(m_context, xc, yc, radius, angle1 * kRadiansPerDegree, angle2 * kRadiansPerDegree);
}

void CairoPath::Rectangle(double x, double y, double width, double height)
{
    cairo_rectangle(m_context, x, y, width, height);
}

void CairoPath::RelMoveTo(double dx, double dy)
{
    // Relative steps need a current point; without one cairo puts the context in an error state.
    cairo_rel_move_to(m_context, dx, dy);
}

void CairoPath::RelLineTo(double dx, double dy)
{
    cairo_rel_line_to(m_context, dx, dy);
}

void CairoPath::RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3)
{
    cairo_rel_curve_to(m_context, dx1, dy1, dx2, dy2, dx3, dy3);
}

void CairoPath::Text(const char* text)
{
    // Text that cannot be normalised adds nothing to the path.
    if (NormalizeText(text, m_text))
        AppendTextLinePath(m_context, m_text.data(), m_text.size());
}

void CairoPath::NewSubPath()
{
    // An arc that follows then starts without a line from the previous point.
    cairo_new_sub_path(m_context);
}

void CairoPath::Close()
{
    cairo_close_path(m_context);
}

void CairoPath::Clear()
{
    cairo_new_path(m_context);
}

Geometry::Rectangle<double> CairoPath::GetExtents()
{
    Geometry::Rectangle<double> r;
    cairo_path_extents(m_context, &r.x, &r.y, &r.width, &r.height);
    return r;
}

} // namespace Vesk::Graphics
