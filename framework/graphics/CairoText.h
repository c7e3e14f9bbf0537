#pragma once

#include "framework/graphics/Rectangle.h"

#include <cairo.h>
#include <cstddef>

namespace Vesk::Graphics {

// One line of text on a cairo context, laid out by Pango in the font selected into the context
// (face and size, as cairo_set_font_face / cairo_select_font_face and cairo_set_font_size leave
// them): font fallback for every script, shaping and bidirectional order. Measuring and drawing
// use the same layout (CTextLayoutCache), so what is measured is what is drawn. Text that is not
// valid UTF-8 measures empty and draws nothing. The thread that uses the context.

// The ink and logical boxes of the line, in user units relative to its baseline origin. The
// logical box spans the typographic line of the selected font (its ascent and descent, the same
// for every text in that font, whatever fonts stand in for characters it lacks); its width is the
// advance.
struct TextLineExtents {
    Geometry::Rectangle<double> ink;
    Geometry::Rectangle<double> logical;
};

[[nodiscard]] TextLineExtents GetTextLineExtents(cairo_t* cr, const char* text, std::size_t bytes);
// Draws the line with its baseline origin at the current point ((0, 0) without one) and moves the
// current point along the advance, as cairo's simple text drawing does.
void ShowTextLine(cairo_t* cr, const char* text, std::size_t bytes);
// Adds the outlines of the line's glyphs to the current path, from the current point as
// ShowTextLine draws them, and moves the current point along the advance.
void AppendTextLinePath(cairo_t* cr, const char* text, std::size_t bytes);
// Where the caret stands before the byte offset of the line (the strong caret for mixed
// directions), in user units from the line's origin.
[[nodiscard]] double GetTextCaretX(cairo_t* cr, const char* text, std::size_t bytes, std::size_t offset);
// The byte offset of the character boundary nearest to x along the line.
[[nodiscard]] std::size_t GetTextOffsetAtX(cairo_t* cr, const char* text, std::size_t bytes, double x);

} // namespace Vesk::Graphics
