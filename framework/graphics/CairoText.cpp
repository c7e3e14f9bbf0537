#include "framework/graphics/CairoText.h"

#include "framework/graphics/CTextLayoutCache.h"

#include <algorithm>
#include <pango/pangocairo.h>

namespace Vesk::Graphics {

namespace {

Geometry::Rectangle<double> ToUser(const PangoRectangle& r)
{
    constexpr double kUnit = 1.0 / PANGO_SCALE;
    return {r.x * kUnit, r.y * kUnit, r.width * kUnit, r.height * kUnit};
}

PangoLayoutLine* LineOf(cairo_t* cr, const char* text, std::size_t bytes)
{
    PangoLayout* layout = CTextLayoutCache::ForThisThread().Get(cr, text, bytes);
    return layout ? pango_layout_get_line_readonly(layout, 0) : nullptr;
}

// The start of the character after the one whose lead byte is at `at`, stepped as GLib steps it
// (a continuation or invalid byte is one byte long). Our own table: GLib's is data, which would
// keep its library loaded with every plug-in module that defers it.
const char* NextCharacter(const char* at)
{
    const auto lead = static_cast<unsigned char>(*at);
    if (lead < 0xC0 || lead >= 0xFE)
        return at + 1;
    return at + (lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6);
}

// The extents kept with the layout of a text, or else the line of that layout to measure (neither:
// nothing to lay out with).
struct LineToMeasure {
    PangoLayoutLine* line = nullptr;
    const TextLineExtents* kept = nullptr;
};

LineToMeasure FindLine(CTextLayoutCache& cache, cairo_t* cr, const char* text, std::size_t bytes)
{
    PangoLayout* layout = cache.Get(cr, text, bytes);
    if (!layout)
        return {};
    if (const TextLineExtents* kept = cache.KeptExtentsOfLastGet())
        return {nullptr, kept};
    return {pango_layout_get_line_readonly(layout, 0), nullptr};
}

// The extents of the line of the last layout got and of its font's typographic line.
TextLineExtents MeasureLine(cairo_t* cr, CTextLayoutCache& cache, PangoLayoutLine* line)
{
    PangoRectangle ink{};
    PangoRectangle logical{};
    pango_layout_line_get_extents(line, &ink, &logical);
    TextLineExtents extents{ToUser(ink), ToUser(logical)};
    double ascent = 0.0;
    double descent = 0.0;
    if (cache.GetFontExtentsOfLastGet(cr, ascent, descent)) {
        extents.logical.y = -ascent;
        extents.logical.height = ascent + descent;
    }
    return extents;
}

} // namespace

TextLineExtents GetTextLineExtents(cairo_t* cr, const char* text, std::size_t bytes)
{
    CTextLayoutCache& cache = CTextLayoutCache::ForThisThread();
    LineToMeasure found = FindLine(cache, cr, text, bytes);
    if (!found.line && !found.kept)
        found = FindLine(cache, cr, "", 0);
    if (found.kept)
        return *found.kept;
    if (!found.line)
        return {};
    TextLineExtents const extents = MeasureLine(cr, cache, found.line);
    cache.KeepExtentsOfLastGet(extents);
    return extents;
}

// Draws the line, or adds its outlines to the path, at the current point, then moves the current
// point along the advance.
template <void (*Render)(cairo_t*, PangoLayoutLine*)>
void RenderTextLine(cairo_t* cr, const char* text, std::size_t bytes)
{
    if (!text || bytes == 0)
        return;
    PangoLayoutLine* line = LineOf(cr, text, bytes);
    if (!line)
        return;
    double x = 0.0;
    double y = 0.0;
    if (cairo_has_current_point(cr))
        cairo_get_current_point(cr, &x, &y);
    else
        cairo_move_to(cr, x, y);
    Render(cr, line);
    PangoRectangle logical{};
    pango_layout_line_get_extents(line, nullptr, &logical);
    cairo_move_to(cr, x + static_cast<double>(logical.width) / PANGO_SCALE, y);
}

void ShowTextLine(cairo_t* cr, const char* text, std::size_t bytes)
{
    RenderTextLine<pango_cairo_show_layout_line>(cr, text, bytes);
}

void AppendTextLinePath(cairo_t* cr, const char* text, std::size_t bytes)
{
    RenderTextLine<pango_cairo_layout_line_path>(cr, text, bytes);
}

double GetTextCaretX(cairo_t* cr, const char* text, std::size_t bytes, std::size_t offset)
{
    PangoLayout* layout = CTextLayoutCache::ForThisThread().Get(cr, text, bytes);
    if (!layout)
        return 0.0;
    PangoRectangle strong{};
    pango_layout_get_cursor_pos(layout, static_cast<int>(std::min(offset, bytes)), &strong, nullptr);
    return static_cast<double>(strong.x) / PANGO_SCALE;
}

std::size_t GetTextOffsetAtX(cairo_t* cr, const char* text, std::size_t bytes, double x)
{
    PangoLayout* layout = CTextLayoutCache::ForThisThread().Get(cr, text, bytes);
    if (!layout || bytes == 0)
        return 0;
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(layout, static_cast<int>(x * PANGO_SCALE), 0, &index, &trailing);
    const char* at = text + index;
    for (; trailing > 0 && at < text + bytes; --trailing)
        at = NextCharacter(at);
    return static_cast<std::size_t>(std::min(at, text + bytes) - text);
}

} // namespace Vesk::Graphics
