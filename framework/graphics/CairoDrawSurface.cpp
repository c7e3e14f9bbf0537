/*
 * Carries out drawing calls on a cairo context: state, transforms, clipping, fonts, text and
 * patterns. Callers choose a source, build a path through the path object, then stroke, fill or
 * clip, and all of this acts on one shared cairo context. The mask is the exception: cairo has no
 * current mask, so the surface keeps the pattern until PaintWithMask uses it. Patterns from the
 * New methods and PopGroup are wrapped in new objects that the surface does not keep.
 * ReleaseContext ends the work by putting an inert context in place of the real one.
 */
#include "framework/graphics/CairoDrawSurface.h"

#include "framework/graphics/CFont.h"
#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/CairoBridge.h"
#include "framework/graphics/CairoGradientPattern.h"
#include "framework/graphics/CairoRectanglesIterator.h"
#include "framework/graphics/CairoText.h"
#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IFont.h"
#include "framework/graphics/TextNormalization.h"

#include <cmath>
#include <cstring>

namespace Vesk::Graphics {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// cairo antialias for the font qualities default, anti-alias, cleartype, no anti-alias.
constexpr cairo_antialias_t kQualityAntialias[] = {CAIRO_ANTIALIAS_SUBPIXEL, CAIRO_ANTIALIAS_GRAY, CAIRO_ANTIALIAS_SUBPIXEL,
                                                   CAIRO_ANTIALIAS_NONE};

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
}

} // namespace

CairoDrawSurface::CairoDrawSurface(cairo_t* context)
    : m_context(cairo_reference(context)), m_path(context), m_maskSelector(*this), m_sourceSelector(context)
{
}

CairoDrawSurface::~CairoDrawSurface()
{
    ReleaseContext();
}

// Every face switches to cairo's inert context, on which every call does nothing.
void CairoDrawSurface::ReleaseContext()
{
    if (m_released)
        return;
    // Set first so that a second call, such as the destructor's after an early release, returns at
    // once.
    m_released = true;
    SetMaskPattern(nullptr);
    // The target bitmap goes while the context still holds the target it was made from.
    m_targetBitmap.reset();
    cairo_destroy(m_context);
    m_context = cairo_create(nullptr);
    m_path.Release();
    m_sourceSelector.Release();
}

void* CairoDrawSurface::GetMember(const char* id)
{
    if (!id || m_released)
        return nullptr;
    if (std::strcmp(id, kCairoContextId) == 0)
        return m_context;
    if (std::strcmp(id, kNativeContextId) == 0)
        return GetNativeContext(m_context);
    // The bitmap is made at the first request and then kept, so later calls return the same
    // pointer; it belongs to this surface and ends with ReleaseContext.
    if (std::strcmp(id, kTargetBitmapId) == 0) {
        if (!m_targetBitmap)
            m_targetBitmap.reset(GetTargetBitmap(m_context));
        return m_targetBitmap.get();
    }
    return nullptr;
}

const void* CairoDrawSurface::GetMember(const char* id) const
{
    return const_cast<CairoDrawSurface*>(this)->GetMember(id);
}

void CairoDrawSurface::Paint()
{
    cairo_paint(m_context);
}

void CairoDrawSurface::PaintWithAlpha(double alpha)
{
    cairo_paint_with_alpha(m_context, alpha);
}

void CairoDrawSurface::PaintWithMask()
{
    if (m_mask)
        cairo_mask(m_context, m_mask);
    else
        cairo_paint(m_context);
}

void CairoDrawSurface::StrokePath()
{
    // The path survives stroking, filling and clipping, so one path can be filled and then
    // stroked; callers clear it through the path object before starting another.
    cairo_stroke_preserve(m_context);
}

void CairoDrawSurface::FillPath()
{
    cairo_fill_preserve(m_context);
}

void CairoDrawSurface::ClipWithPath()
{
    cairo_clip_preserve(m_context);
}

void CairoDrawSurface::WriteText(const char* text)
{
    // m_text is a scratch buffer shared with the measuring calls, so its content lasts only until
    // the next of them.
    if (NormalizeText(text, m_text) && !m_text.empty())
        ShowTextLine(m_context, m_text.data(), m_text.size());
}

void CairoDrawSurface::SaveState()
{
    cairo_save(m_context);
}

void CairoDrawSurface::RestoreState()
{
    cairo_restore(m_context);
}

void CairoDrawSurface::PushGroup()
{
    cairo_push_group(m_context);
}

IDrawPattern* CairoDrawSurface::PopGroup()
{
    return WrapPattern(cairo_pop_group(m_context));
}

void CairoDrawSurface::ShowPage()
{
    cairo_show_page(m_context);
}

void CairoDrawSurface::BeginNativeDraw()
{
    // Pending cairo drawing must reach the target before other code touches its pixels;
    // EndNativeDraw then tells cairo that they changed, so the two calls belong around the native
    // drawing. A released context is not asked, as cairo would answer with an error surface
    // instead of null.
    if (cairo_surface_t* target = m_released ? nullptr : cairo_get_target(m_context))
        cairo_surface_flush(target);
}

void CairoDrawSurface::EndNativeDraw()
{
    if (cairo_surface_t* target = m_released ? nullptr : cairo_get_target(m_context))
        cairo_surface_mark_dirty(target);
}

std::pair<double, double> CairoDrawSurface::GetDeviceScale()
{
    cairo_surface_t* target = m_released ? nullptr : cairo_get_target(m_context);
    if (!target)
        return {0.0, 0.0};
    double dx = 1.0;
    double dy = 1.0;
    // The transform's scale is combined with the target's own: a transform of 2 on a target with
    // device scale 2 gives 4.
    cairo_user_to_device_distance(m_context, &dx, &dy);
    double sx = 1.0;
    double sy = 1.0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    return {dx * sx, dy * sy};
}

void CairoDrawSurface::SnapToDevicePixel(double& x, double& y)
{
    // Rounding happens in the target's physical pixels, after its device scale and offset, and the
    // steps are then undone in reverse order. With an identity transform, scale 2 and offset 0, x
    // = 10.3 becomes 20.6, rounds to 21 and returns as 10.5.
    cairo_user_to_device(m_context, &x, &y);
    double dsx = 1.0;
    double dsy = 1.0;
    double ox = 0.0;
    double oy = 0.0;
    if (cairo_surface_t* target = cairo_get_target(m_context)) {
        cairo_surface_get_device_scale(target, &dsx, &dsy);
        cairo_surface_get_device_offset(target, &ox, &oy);
    }
    if (dsx == 0)
        dsx = 1.0;
    if (dsy == 0)
        dsy = 1.0;
    x = (RoundHalfAway(x * dsx + ox) - ox) / dsx;
    y = (RoundHalfAway(y * dsy + oy) - oy) / dsy;
    cairo_device_to_user(m_context, &x, &y);
}

bool CairoDrawSurface::HasError()
{
    // The inert context carries an error status of its own, which does not count as a drawing
    // failure.
    if (m_released)
        return false;
    if (cairo_status(m_context) != CAIRO_STATUS_SUCCESS)
        return true;
    cairo_surface_t* target = cairo_get_target(m_context);
    return target && cairo_surface_status(target) != CAIRO_STATUS_SUCCESS;
}

void CairoDrawSurface::SetAntialias(int mode)
{
    cairo_set_antialias(m_context, static_cast<cairo_antialias_t>(mode));
}

void CairoDrawSurface::SetOperator(int op)
{
    cairo_set_operator(m_context, static_cast<cairo_operator_t>(op));
}

void CairoDrawSurface::SetFillRule(int rule)
{
    cairo_set_fill_rule(m_context, static_cast<cairo_fill_rule_t>(rule));
}

void CairoDrawSurface::SetTolerance(double tolerance)
{
    cairo_set_tolerance(m_context, tolerance);
}

void CairoDrawSurface::SetLineWidth(double width)
{
    cairo_set_line_width(m_context, width);
}

void CairoDrawSurface::SetLineCap(int cap)
{
    cairo_set_line_cap(m_context, static_cast<cairo_line_cap_t>(cap));
}

void CairoDrawSurface::SetLineJoin(int join)
{
    cairo_set_line_join(m_context, static_cast<cairo_line_join_t>(join));
}

void CairoDrawSurface::SetDash(const double* dashes, int count, double offset)
{
    cairo_set_dash(m_context, count > 0 ? dashes : nullptr, count > 0 ? count : 0, offset);
}

void CairoDrawSurface::Translate(double tx, double ty)
{
    cairo_translate(m_context, tx, ty);
}

void CairoDrawSurface::Scale(double sx, double sy)
{
    cairo_scale(m_context, sx, sy);
}

void CairoDrawSurface::Rotate(double degrees)
{
    // Angles are brought into one turn first, so -90 and 270 take the same branch and 450 becomes
    // 90.
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    if (a == 0)
        return;
    cairo_matrix_t m;
    // Quarter turns get exact matrices: the sine and cosine of a converted 90 degrees leave tiny
    // remainders that would put straight edges slightly off the axes.
    if (a == 90)
        cairo_matrix_init(&m, 0, 1, -1, 0, 0, 0);
    else if (a == 180)
        cairo_matrix_init(&m, -1, 0, 0, -1, 0, 0);
    else if (a == 270)
        cairo_matrix_init(&m, 0, -1, 1, 0, 0, 0);
    else
        cairo_matrix_init_rotate(&m, a * kRadiansPerDegree);
    cairo_transform(m_context, &m);
}

Geometry::Rectangle<double> CairoDrawSurface::GetClipExtents()
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Cairo reports two corners and the result needs a size: (10, 20) and (110, 70) give width 100
    // and height 50.
    cairo_clip_extents(m_context, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

Containers::IConstIterator<Geometry::Rectangle<double>>* CairoDrawSurface::GetClipRectangles()
{
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(m_context);
    if (!list)
        return nullptr;
    // Cairo gives an error list when the clip cannot be expressed as rectangles in user space, and
    // that list must be destroyed too. On success the iterator is handed the list.
    if (list->status != CAIRO_STATUS_SUCCESS) {
        cairo_rectangle_list_destroy(list);
        return nullptr;
    }
    return new CairoRectanglesIterator(list);
}

bool CairoDrawSurface::IsInClip(double x, double y)
{
    return cairo_in_clip(m_context, x, y) != 0;
}

Geometry::Rectangle<double> CairoDrawSurface::GetTextExtents(const char* text, int mode)
{
    // Text that cannot be normalised is measured as an empty line, not as whatever an earlier call
    // left in the buffer.
    if (!NormalizeText(text, m_text))
        m_text.clear();
    TextLineExtents const line = GetTextLineExtents(m_context, m_text.data(), m_text.size());
    // Ink that starts left of the origin widens the box: with ink.x -2 and a logical width of 50
    // the box starts at -2 and is 52 wide, while ink.x 3 gives 0 and 50. The mode changes only the
    // vertical part, taken from the logical line or from the ink.
    if (mode == kTextAsTypographicLine)
        return {std::min(line.ink.x, 0.0), line.logical.y, std::max(-line.ink.x, 0.0) + line.logical.width, line.logical.height};
    return {std::min(line.ink.x, 0.0), line.ink.y, std::max(-line.ink.x, 0.0) + line.logical.width, line.ink.height};
}

std::pair<double, double> CairoDrawSurface::GetTextSize(const char* text, int mode)
{
    Geometry::Rectangle<double> const r = GetTextExtents(text, mode);
    return {r.width, r.height};
}

void CairoDrawSurface::SelectFontFace(const char* family, int slant, int weight)
{
    cairo_select_font_face(m_context, family ? family : "", static_cast<cairo_font_slant_t>(slant),
                           static_cast<cairo_font_weight_t>(weight));
}

void CairoDrawSurface::SetFontSize(double size)
{
    cairo_set_font_size(m_context, size);
}

void CairoDrawSurface::SetNativeFont(NativeFontRef font)
{
    if (!font) {
        cairo_set_font_face(m_context, nullptr);
        return;
    }
    // The description is filled from the font so that ApplyFont can read a quality from it, as it
    // does for an IFont.
    CFontDescription description;
    DescribeNativeFont(font, description);
    ApplyFont(font, description);
}

void CairoDrawSurface::SetFont(const IFont* font)
{
    if (!font) {
        cairo_set_font_face(m_context, nullptr);
        return;
    }
    ApplyFont(font->GetNativeFont(), font->GetConstDescription());
}

void CairoDrawSurface::ApplyFont(NativeFontRef font, const IFontDescription& description)
{
    int const quality = description.GetQuality();
    // The range matches the four table entries; any other quality leaves the context's font
    // options as they are.
    if (quality >= 0 && quality <= 3) {
        if (!m_fontOptions)
            m_fontOptions.reset(cairo_font_options_create());
        cairo_font_options_t* options = m_fontOptions.get();
        // Starting from the context's current options changes the antialiasing alone and keeps
        // hinting and the rest.
        cairo_get_font_options(m_context, options);
        cairo_font_options_set_antialias(options, kQualityAntialias[quality]);
        cairo_set_font_options(m_context, options);
    }
    // A native font sets both face and size. Without one the face is chosen by name, the size set
    // earlier stays, and weights above 400 count as bold, so 500 is bold and 400 is not.
    if (font) {
        cairo_set_font_face(m_context, font->GetFace());
        cairo_set_font_size(m_context, font->GetSize());
        return;
    }
    cairo_select_font_face(m_context, description.GetFaceName(),
                           description.IsItalic() ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           description.GetWeight() > 400 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

IDrawPattern* CairoDrawSurface::WrapPattern(cairo_pattern_t* pattern)
{
    if (!pattern)
        return nullptr;
    // Cairo signals failure with an error pattern, not null. The reference passed in is taken over
    // either way: destroyed here or handed to the wrapper.
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return nullptr;
    }
    return new CairoPattern(*this, pattern);
}

IGradientDrawPattern* CairoDrawSurface::WrapGradient(cairo_pattern_t* pattern)
{
    if (!pattern)
        return nullptr;
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return nullptr;
    }
    return new CairoGradientPattern(*this, pattern);
}

IDrawPattern* CairoDrawSurface::NewRGB(double r, double g, double b)
{
    return WrapPattern(cairo_pattern_create_rgb(r, g, b));
}

IDrawPattern* CairoDrawSurface::NewRGBA(double r, double g, double b, double a)
{
    return WrapPattern(cairo_pattern_create_rgba(r, g, b, a));
}

IDrawPattern* CairoDrawSurface::NewBitmap(const IBitmap& bitmap, double x, double y)
{
    cairo_surface_t* surface = CreateCairoSurfaceForBitmap(bitmap, m_context ? cairo_get_target(m_context) : nullptr);
    if (!surface)
        return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_matrix_t m;
    // A pattern matrix maps user space to pattern space, hence the minus signs: with x = 10, user
    // x 10 reads bitmap column 0, so the bitmap's corner lands on (x, y).
    cairo_matrix_init_translate(&m, -x, -y);
    cairo_pattern_set_matrix(pattern, &m);
    return WrapPattern(pattern);
}

IGradientDrawPattern* CairoDrawSurface::NewLinearGradient(double x0, double y0, double x1, double y1)
{
    return WrapGradient(cairo_pattern_create_linear(x0, y0, x1, y1));
}

IGradientDrawPattern* CairoDrawSurface::NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                                          double radius1)
{
    return WrapGradient(cairo_pattern_create_radial(cx0, cy0, radius0, cx1, cy1, radius1));
}

void CairoDrawSurface::SetMaskPattern(cairo_pattern_t* pattern)
{
    // The new pattern is referenced before the old one is dropped, so setting the pattern already
    // in use cannot free it.
    if (pattern)
        cairo_pattern_reference(pattern);
    if (m_mask)
        cairo_pattern_destroy(m_mask);
    m_mask = pattern;
}

CairoDrawSurface::CairoSourcePatternSelector::CairoSourcePatternSelector(cairo_t* context) : m_context(cairo_reference(context))
{
}

CairoDrawSurface::CairoSourcePatternSelector::~CairoSourcePatternSelector()
{
    cairo_destroy(m_context);
}

void CairoDrawSurface::CairoSourcePatternSelector::Release()
{
    cairo_destroy(m_context);
    m_context = cairo_create(nullptr);
}

void CairoDrawSurface::CairoSourcePatternSelector::SetRGB(double r, double g, double b)
{
    cairo_set_source_rgb(m_context, r, g, b);
}

void CairoDrawSurface::CairoSourcePatternSelector::SetRGBA(double r, double g, double b, double a)
{
    cairo_set_source_rgba(m_context, r, g, b, a);
}

void CairoDrawSurface::CairoSourcePatternSelector::SetBitmap(const IBitmap& bitmap, int extend, int filter, double x, double y)
{
    cairo_surface_t* surface = CreateCairoSurfaceForBitmap(bitmap, cairo_get_target(m_context));
    if (!surface) {
        // A transparent source replaces the earlier one, which the next paint would otherwise use.
        cairo_set_source_rgba(m_context, 0, 0, 0, 0);
        return;
    }
    // The negated offsets make (x, y) the bitmap point that falls on the user origin, as in the
    // mask selector and unlike NewBitmap.
    cairo_set_source_surface(m_context, surface, -x, -y);
    cairo_surface_destroy(surface);
    // Setting a surface source makes a new pattern with default filter and extend, so both must be
    // set after it.
    cairo_pattern_t* source = cairo_get_source(m_context);
    cairo_pattern_set_filter(source, static_cast<cairo_filter_t>(filter));
    cairo_pattern_set_extend(source, static_cast<cairo_extend_t>(extend));
}

void CairoDrawSurface::CairoMaskPatternSelector::SetRGB(double r, double g, double b)
{
    cairo_pattern_t* pattern = cairo_pattern_create_rgb(r, g, b);
    m_surface.SetMaskPattern(pattern);
    // SetMaskPattern took its own reference, so the one from creation is given back.
    cairo_pattern_destroy(pattern);
}

void CairoDrawSurface::CairoMaskPatternSelector::SetRGBA(double r, double g, double b, double a)
{
    cairo_pattern_t* pattern = cairo_pattern_create_rgba(r, g, b, a);
    m_surface.SetMaskPattern(pattern);
    cairo_pattern_destroy(pattern);
}

void CairoDrawSurface::CairoMaskPatternSelector::SetBitmap(const IBitmap& bitmap, int extend, int filter, double x, double y)
{
    cairo_t* context = m_surface.GetContext();
    cairo_surface_t* surface = CreateCairoSurfaceForBitmap(bitmap, context ? cairo_get_target(context) : nullptr);
    if (!surface) {
        // With no mask left, PaintWithMask paints unmasked.
        m_surface.SetMaskPattern(nullptr);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_matrix_t m;
    // This gives the same placement as the source selector: with x = 16, user x 0 reads bitmap
    // column 16.
    cairo_matrix_init_translate(&m, x, y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, static_cast<cairo_filter_t>(filter));
    cairo_pattern_set_extend(pattern, static_cast<cairo_extend_t>(extend));
    m_surface.SetMaskPattern(pattern);
    cairo_pattern_destroy(pattern);
}

} // namespace Vesk::Graphics
