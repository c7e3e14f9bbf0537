/*
 * Sets a plain colour or a bitmap as what a surface draws with, or as its mask, depending on the
 * flag given at construction. Colours go through the surface's own selectors. Bitmaps are first
 * copied into a separate cairo image, then set on the cairo context for the source or handed to
 * the cairo surface class for the mask. The copy is released here after selection, so it lives on
 * only through the pattern that refers to it.
 */
#include "framework/scripting/CScriptPatternSelector.h"

#include "framework/graphics/CairoBridge.h"
#include "framework/graphics/CairoDrawSurface.h"
#include "framework/scripting/BitmapWrapper.h"
#include "framework/scripting/DrawSurfaceWrapper.h"

#include <cairo.h>

namespace Vesk::AngelScriptEngine {

namespace {

// A cairo image that owns a copy of the bitmap's pixels (alpha-only bitmaps stay alpha-only), or
// null when the bitmap has none.
cairo_surface_t* CopyPixels(const Graphics::IBitmap& bitmap)
{
    cairo_surface_t* pixels = Graphics::CreateCairoSurfaceForBitmap(bitmap, nullptr);
    if (!pixels)
        return nullptr;
    const Core::C2DSize size = bitmap.GetSize();
    // Only pure alpha content gets the one-channel format; colour with or without alpha becomes
    // ARGB32.
    const cairo_format_t format =
        cairo_surface_get_content(pixels) == CAIRO_CONTENT_ALPHA ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* copy = cairo_image_surface_create(format, size.width, size.height);
    cairo_t* painter = cairo_create(copy);
    // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(painter, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(painter, pixels, 0, 0);
    cairo_paint(painter);
    cairo_destroy(painter);
    cairo_surface_destroy(pixels);
    // Cairo keeps a failure in the object and turns later calls on it into no-ops, so one check
    // after the painting also covers a failed creation.
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_surface_flush(copy);
    return copy;
}

void SelectSource(Graphics::IDrawSurface& surface, cairo_surface_t* pixels, double x, double y, int extend, int filter)
{
    auto* context = static_cast<cairo_t*>(surface.GetMember(Graphics::kCairoContextId));
    if (!context)
        return;
    // Without pixels the source becomes fully transparent, so the one selected before does not
    // stay in use.
    if (!pixels) {
        cairo_set_source_rgba(context, 0, 0, 0, 0);
        return;
    }
    // The offset places the image's top left corner: with x = 10 and y = 4 it lies at (-10, -4),
    // which puts the image's point (10, 4) on the origin. The call makes a new pattern, so filter
    // and extend have to be set after it.
    cairo_set_source_surface(context, pixels, -x, -y);
    cairo_pattern_t* source = cairo_get_source(context);
    cairo_pattern_set_filter(source, static_cast<cairo_filter_t>(filter));
    cairo_pattern_set_extend(source, static_cast<cairo_extend_t>(extend));
}

void SelectMask(Graphics::IDrawSurface& surface, cairo_surface_t* pixels, double x, double y, int extend, int filter)
{
    // A mask pattern can be set only on the cairo surface class; with another kind of surface the
    // mask stays as it was.
    auto* cairoSurface = dynamic_cast<Graphics::CairoDrawSurface*>(&surface);
    if (!cairoSurface)
        return;
    if (!pixels) {
        cairoSurface->SetMaskPattern(nullptr);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    cairo_matrix_t matrix;
    // A pattern matrix maps user space to pattern space, hence the positive signs: user point (0,
    // 0) reads image point (x, y), the same placement SelectSource gets from negative offsets.
    cairo_matrix_init_translate(&matrix, x, y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, static_cast<cairo_filter_t>(filter));
    cairo_pattern_set_extend(pattern, static_cast<cairo_extend_t>(extend));
    cairoSurface->SetMaskPattern(pattern);
    cairo_pattern_destroy(pattern);
}

} // namespace

void CScriptPatternSelector::SetRGB(double r, double g, double b)
{
    if (Graphics::IDrawSurface* surface = m_owner.GetLiveSurface())
        (m_isMask ? surface->GetMask() : surface->GetSource()).SetRGB(r, g, b);
}

void CScriptPatternSelector::SetRGBA(double r, double g, double b, double a)
{
    if (Graphics::IDrawSurface* surface = m_owner.GetLiveSurface())
        (m_isMask ? surface->GetMask() : surface->GetSource()).SetRGBA(r, g, b, a);
}

void CScriptPatternSelector::SetBitmap(const BitmapWrapper& bitmap, double x, double y, int extend, int filter)
{
    Graphics::IDrawSurface* surface = m_owner.GetLiveSurface();
    if (!surface)
        return;
    cairo_surface_t* pixels = CopyPixels(bitmap.GetBitmap());
    if (m_isMask)
        SelectMask(*surface, pixels, x, y, extend, filter);
    else
        SelectSource(*surface, pixels, x, y, extend, filter);
    // Drops only this method's reference; a cairo pattern made from the surface holds its own.
    if (pixels)
        cairo_surface_destroy(pixels);
}

} // namespace Vesk::AngelScriptEngine
