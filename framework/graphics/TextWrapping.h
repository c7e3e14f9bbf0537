#pragma once
// Breaking text into lines that fit a width, for boxes that grow to their text (message boxes,
// tooltips). The thread that uses the context.
#include <cairo.h>
#include <string>

namespace Vesk::Graphics {

// The text with its lines ("\n") broken further at blanks so that none is wider than the width
// in the context's font and size; a word wider than a line breaks after a '/' (a path) or else at
// a character. A break at a blank takes the blank; nothing else of the text changes.
[[nodiscard]] std::string WrapTextLines(cairo_t* cr, const std::string& text, double width);

} // namespace Vesk::Graphics
