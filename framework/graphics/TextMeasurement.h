#pragma once

#include "framework/core/core/C2DSize.h"
#include "framework/graphics/Rectangle.h"
#include "framework/graphics/TextPlacement.h"

#include <utility>

namespace Vesk::Graphics {

class IDrawSurface;
class IFont;

// Measurement of one-line texts. With a surface the measurement runs on it and leaves its drawing
// state as it was (the caller is responsible for the surface); without one it runs on the
// process-wide measuring surface under the process-wide measuring lock, so any thread may measure.

// The typographic-line extents of the text (x, y from the baseline origin; y = -ascent). The
// scale sets the resolution of the metrics, not the size of the result. Any thread without a
// surface; the surface's thread with one.
Geometry::Rectangle<double> MeasureText(const char* text, const IFont* font, IDrawSurface* surface, double scale);
// N(width + 3) x N(height + 3) of MeasureText, N rounding halves away from zero. Same threads.
Core::C2DSize MeasureTextSize(const char* text, const IFont* font, IDrawSurface* surface, double scale);
// The upright box that holds a measured text of the size, with the 3-unit margin, turned by the
// placement's angle. Any thread.
Core::C2DSize GetRotatedBoxSize(const std::pair<double, double>& size, const TextPlacement& placement);
// GetRotatedBoxSize of the extents' width and height. Any thread.
Core::C2DSize ComputeTextBoxSize(const Geometry::Rectangle<double>& extents, const TextPlacement& placement);
// The process-wide measuring surface, made again after an error; null when none can be made.
// Only MeasureText calls it, holding the measuring lock.
IDrawSurface* GetMeasuringSurface();

} // namespace Vesk::Graphics
