/*
 * Draws lines, rectangles and bitmaps by driving the surface's path, source, clip and transform.
 * The shape functions clear the path first, since a leftover path would be stroked, filled or
 * clipped along with the new one. The bitmap functions move the origin to the destination and clip
 * before painting, all between SaveState and RestoreState, while the clip functions leave their
 * change on the surface.
 */
#include "framework/graphics/DrawingFunctions.h"

#include "framework/graphics/IDrawSurface.h"

namespace Vesk::Graphics {

namespace {
constexpr double kByteToUnit = 0.00392156862745098;
}

void SetSourceColor(IDrawSurface& surface, const Core::CColor& color, double opacity)
{
    double const r = color.r * kByteToUnit;
    double const g = color.g * kByteToUnit;
    double const b = color.b * kByteToUnit;
    if (opacity >= 1.0)
        surface.GetSource().SetRGB(r, g, b);
    else
        surface.GetSource().SetRGBA(r, g, b, opacity);
}

void DrawLine(IDrawSurface& surface, const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    IDrawPath& path = surface.GetPath();
    path.Clear();
    path.MoveTo(from.y == to.y ? from.x : from.x + 0.5, from.y + 0.5);
    path.LineTo(to.x + 0.5, to.y + 0.5);
    surface.StrokePath();
}

void FillRectangle(IDrawSurface& surface, const Core::C2DRectangle& r)
{
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(r.x, r.y, r.width, r.height);
    surface.FillPath();
}

void DrawRectangle(IDrawSurface& surface, const Core::C2DRectangle& r)
{
    // Below 1 the path would get a negative size.
    if (r.width < 1 || r.height < 1)
        return;
    surface.GetPath().Clear();
    // Half a pixel in from each edge: for 10 x 6 at (0, 0) the path runs from 0.5 to 9.5 and from
    // 0.5 to 5.5, so a stroke 1 wide covers 0 to 10 and 0 to 6.
    surface.GetPath().Rectangle(r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
    surface.StrokePath();
}

void ClipRectangle(IDrawSurface& surface, const Core::C2DRectangle& r)
{
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(r.x, r.y, r.width, r.height);
    surface.ClipWithPath();
}

void ExcludeRectangleFromClip(IDrawSurface& surface, const Core::C2DRectangle& r)
{
    surface.GetSettings().SetFillRule(0);
    IDrawPath& path = surface.GetPath();
    path.Clear();
    Geometry::Rectangle<double> const clip = surface.GetClipping().GetClipExtents();
    path.Rectangle(clip.x, clip.y, clip.width, clip.height);
    // The negative width runs this rectangle the opposite way round, so where both overlap the
    // windings sum to 0 and the area is cut out. Parts of r outside the clip extents wind to -1,
    // but clipping only narrows, so they stay out.
    path.Rectangle(r.x + r.width, r.y, -r.width, r.height);
    surface.ClipWithPath();
}

bool IsClipEmpty(IDrawSurface& surface)
{
    Geometry::Rectangle<double> const clip = surface.GetClipping().GetClipExtents();
    return clip.width == 0 || clip.height == 0;
}

void DrawBitmapPart(IDrawSurface& surface, const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size)
{
    surface.SaveState();
    surface.GetTransform().Translate(destination.x, destination.y);
    surface.GetSource().SetBitmap(bitmap, 0, 4, source.x, source.y);
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(0, 0, size.width, size.height);
    surface.ClipWithPath();
    surface.Paint();
    surface.RestoreState();
}

void DrawBitmap(IDrawSurface& surface, const IBitmap& bitmap, const Core::C2DRectangle& source,
                const Core::C2DRectangle& destination, int filter, double opacity)
{
    // The scale below divides by these sizes.
    if (source.width == 0 || source.height == 0)
        return;
    surface.SaveState();
    surface.GetTransform().Translate(destination.x, destination.y);
    surface.GetTransform().Scale(static_cast<double>(destination.width) / source.width,
                                 static_cast<double>(destination.height) / source.height);
    surface.GetSource().SetBitmap(bitmap, 0, filter, source.x, source.y);
    surface.GetPath().Clear();
    // In source units: a source 10 wide shown 20 wide is scaled by 2, so a width of 10 covers the
    // destination.
    surface.GetPath().Rectangle(0, 0, source.width, source.height);
    surface.ClipWithPath();
    if (opacity == 1.0)
        surface.Paint();
    else
        surface.PaintWithAlpha(opacity);
    surface.RestoreState();
}

} // namespace Vesk::Graphics
