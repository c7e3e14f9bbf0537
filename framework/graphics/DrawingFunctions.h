#pragma once

#include "framework/core/core/C2DRectangle.h"
#include "framework/core/core/CColor.h"

namespace Vesk::Graphics {

class IBitmap;
class IDrawSurface;

// The drawing functions every graphics object uses, with their pixel conventions. They run on
// the thread that draws on the surface.

// An opaque colour at opacity >= 1, else a translucent one.
void SetSourceColor(IDrawSurface& surface, const Core::CColor& color, double opacity);
// Through pixel centres; a horizontal line starts at the pixel's left edge.
void DrawLine(IDrawSurface& surface, const Core::C2DPoint& from, const Core::C2DPoint& to);
void FillRectangle(IDrawSurface& surface, const Core::C2DRectangle& r);
// With a line width of 1 the frame covers exactly the outermost pixel ring of r.
void DrawRectangle(IDrawSurface& surface, const Core::C2DRectangle& r);
// Narrows the caller's clip; the caller brackets with SaveState/RestoreState.
void ClipRectangle(IDrawSurface& surface, const Core::C2DRectangle& r);
// Cuts r out of the clip (winding rule; the path and the rule stay set).
void ExcludeRectangleFromClip(IDrawSurface& surface, const Core::C2DRectangle& r);
[[nodiscard]] bool IsClipEmpty(IDrawSurface& surface);
void DrawBitmapPart(IDrawSurface& surface, const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size);
void DrawBitmap(IDrawSurface& surface, const IBitmap& bitmap, const Core::C2DRectangle& source,
                const Core::C2DRectangle& destination, int filter, double opacity);

} // namespace Vesk::Graphics
