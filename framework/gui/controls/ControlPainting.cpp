/*
 * Paints controls with cairo. CControlCanvas opens a context on the backing image for one paint
 * pass, and the free functions draw boxes, focus rings and text into it. MeasureText and
 * DrawTextLine use the font already in the context, so SelectControlFont comes before them;
 * OffsetAtX selects the font itself in a context of its own and needs no paint pass.
 */
#include "framework/gui/controls/ControlPainting.h"
#include "framework/graphics/CairoText.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/TextNormalization.h"
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/native/CNativeView.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace Vesk::GUI::Widgets {

CControlCanvas::CControlCanvas(const Native::ViewDrawContext& context)
{
    if (!context.backing)
        return;
    m_surface = context.backing->CreateCairoSurface();
    if (!m_surface)
        return;
    m_cr = cairo_create(m_surface);
    // cairo_create reports failure by a context in an error state, not by null. Dropping it here
    // is what makes Get return null; the surface is left to the destructor.
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(m_cr);
        m_cr = nullptr;
        return;
    }
    // Scaling comes before the translation, so the origin counts in points: at scale 2 with
    // originX 10, the view's x 5 lands on pixel 30. The dirty rectangle is then given in the
    // view's own coordinates.
    cairo_scale(m_cr, context.scale, context.scale);
    cairo_translate(m_cr, context.originX, context.originY);
    cairo_rectangle(m_cr, context.dirty.x, context.dirty.y, context.dirty.width, context.dirty.height);
    cairo_clip(m_cr);
}

CControlCanvas::~CControlCanvas()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface) {
        // Flushing finishes any pending drawing, so the pixels are complete in the backing before
        // the surface is let go.
        cairo_surface_flush(m_surface);
        cairo_surface_destroy(m_surface);
    }
}

void SetColor(cairo_t* cr, Core::CColor color)
{
    cairo_set_source_rgb(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0);
}

void DrawBezel(cairo_t* cr, const ControlBox& box, int bezel, Core::CColor fill, Core::CColor border)
{
    // The half unit centres the border line within the edge pixels: for a box 20 wide the path
    // runs from 0.5 to 19.5 and the stroke covers exactly 0 to 20.
    const double x = box.x + 0.5;
    const double y = box.y + 0.5;
    const double w = box.width - 1.0;
    const double h = box.height - 1.0;
    if (w <= 0.0 || h <= 0.0)
        return;
    cairo_new_path(cr);
    if (bezel == kRoundedBezel) {
        // At most half the shorter side, so that opposite corners do not overlap: a path 30 by 6
        // gets radius 3. Cairo joins each arc to the one before with a straight line, which draws
        // the sides.
        const double r = std::min(4.0, std::min(w, h) / 2.0);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * M_PI / 2.0);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, x, y, w, h);
    }
    SetColor(cr, fill);
    // The path is kept because the border strokes the same outline.
    cairo_fill_preserve(cr);
    SetColor(cr, border);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void DrawFocusRing(cairo_t* cr, const ControlBox& box)
{
    // The inset counts on both sides and the line takes 1 more: a box 20 wide gives 13, from 3.5
    // to 16.5.
    const double w = box.width - 2.0 * kFocusRingInset - 1.0;
    const double h = box.height - 2.0 * kFocusRingInset - 1.0;
    if (w <= 0.0 || h <= 0.0)
        return;
    cairo_save(cr);
    // A single length serves for both dash and gap. The save and restore keep this pattern out of
    // later strokes.
    const double dash = 1.0;
    cairo_set_dash(cr, &dash, 1, 0.0);
    cairo_set_line_width(cr, 1.0);
    SetColor(cr, kFocusRing);
    cairo_rectangle(cr, box.x + kFocusRingInset + 0.5, box.y + kFocusRingInset + 0.5, w, h);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void SelectControlFont(cairo_t* cr, const Graphics::IFont* font)
{
    const Graphics::IFont& chosen = font ? *font : Graphics::GetDefaultFont();
    Graphics::NativeFontRef native = chosen.GetNativeFont();
    // Without a native font a generic face at size 13 stands in; a native font whose size is not
    // positive gets 13 too.
    if (!native) {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 13.0);
        return;
    }
    cairo_set_font_face(cr, native->GetFace());
    cairo_set_font_size(cr, native->GetSize() > 0.0 ? native->GetSize() : 13.0);
}

double MeasureText(cairo_t* cr, const char* text, std::size_t bytes)
{
    // Text that is not valid UTF-8 measures empty (cairo would refuse it and stop the context).
    if (!text || bytes == 0 || !Graphics::IsValidText(text, static_cast<std::ptrdiff_t>(bytes)))
        return 0.0;
    return Graphics::GetTextCaretX(cr, text, std::char_traits<char>::length(text), bytes);
}

std::size_t OffsetAtX(const Graphics::IFont* font, const char* text, double x)
{
    if (!text || !*text || x <= 0.0)
        return 0;
    // Only the layout is needed, so one pixel is enough: nothing is drawn on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    SelectControlFont(cr, font);
    const std::size_t offset = Graphics::GetTextOffsetAtX(cr, text, std::char_traits<char>::length(text), x);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return offset;
}

void DrawTextLine(cairo_t* cr, const char* text, const ControlBox& box, int alignment, double scroll)
{
    if (!text || !*text || !Graphics::IsValidText(text))
        return;
    const std::size_t bytes = std::char_traits<char>::length(text);
    const Graphics::TextLineExtents line = Graphics::GetTextLineExtents(cr, text, bytes);
    // The scroll counts for left alignment only, as the other two replace x. With the box at 10,
    // 100 wide, and a line of 40, centred text starts at 40 and right-aligned text at 70.
    double x = box.x - scroll;
    if (alignment == 1)
        x = box.x + (box.width - line.logical.width) / 2.0;
    else if (alignment == 2)
        x = box.x + box.width - line.logical.width;
    const double baseline = box.y + (box.height - line.logical.height) / 2.0 - line.logical.y;
    cairo_save(cr);
    // Long or scrolled text is cut at the box, and the restore lifts this clip again.
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_move_to(cr, x, baseline);
    Graphics::ShowTextLine(cr, text, bytes);
    cairo_restore(cr);
}

} // namespace Vesk::GUI::Widgets
