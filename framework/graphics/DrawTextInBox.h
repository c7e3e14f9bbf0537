#pragma once

#include "framework/core/core/C2DRectangle.h"
#include "framework/graphics/Rectangle.h"
#include "framework/graphics/TextPlacement.h"

namespace Vesk::Graphics {

class IDrawSurface;

// Places one line of text in a box by the placement's alignments and rotation, aligning the
// text's typographic box (not its baseline). extents may be null: the text is measured then.
// The surface's thread.
void DrawTextInBox(IDrawSurface& surface, const char* text, const Core::C2DRectangle& box, const TextPlacement& placement,
                   const Geometry::Rectangle<double>* extents);

} // namespace Vesk::Graphics
