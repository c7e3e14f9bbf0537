/*
 * Draws one line of text in a box, turned and aligned by the placement. A rotation swaps the box
 * for an unrotated one in a turned coordinate system, so the alignment then works as for upright
 * text. The caller's transform is restored at the end.
 */
#include "framework/graphics/DrawTextInBox.h"

#include "framework/graphics/IDrawSurface.h"

#include <cmath>
#include <tuple>

namespace Vesk::Graphics {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// Turns the surface so that an unrotated box of the returned size fills the W x H box.
std::pair<double, double> RotateIntoBox(IDrawSurface& surface, const char* text, double angle, double width, double height)
{
    double const a = angle * kRadiansPerDegree;
    double const s = std::fabs(std::sin(a));
    double const c = std::fabs(std::cos(a));
    double w = 0;
    double h = 0;
    // Near 45 degrees the divisor d below approaches 0, so the height is taken from the text and w
    // follows from c * (w + h) = height.
    if (std::fabs(c - s) < 0.000001) {
        Geometry::Rectangle<double> const e = surface.GetFont().GetTextExtents(text, kTextAsTypographicLine);
        w = height / c - e.height;
        h = e.height;
    } else {
        double const d = std::cos(a) * std::cos(a) - std::sin(a) * std::sin(a);
        // Solves c * w + s * h = width and s * w + c * h = height. At 90 degrees a 20 x 100 box
        // gives w = 100 and h = 20, and the origin goes to the bottom-left corner (0, 100).
        w = (c * width - s * height) / d;
        h = (c * height - s * width) / d;
    }
    double const turned = std::fmod(angle + 360.0, 360.0);
    double cx = 0;
    double cy = 0;
    if (turned <= 90) {
        cy = s * w;
    } else if (turned <= 180) {
        cx = c * w;
        cy = height;
    } else if (turned <= 270) {
        cx = width;
        cy = height - s * w;
    } else if (turned <= 360) {
        cx = width - c * w;
    }
    surface.GetTransform().Translate(cx, cy);
    surface.GetTransform().Rotate(-angle);
    return {w, h};
}

double Align(int alignment, double room, double extent)
{
    if (alignment == 1)
        return (room - extent) / 2;
    if (alignment == 2)
        return room - extent;
    return 0;
}

} // namespace

void DrawTextInBox(IDrawSurface& surface, const char* text, const Core::C2DRectangle& box, const TextPlacement& placement,
                   const Geometry::Rectangle<double>* extents)
{
    surface.SaveState();
    surface.GetTransform().Translate(box.x, box.y);
    double width = box.width;
    double height = box.height;
    if (placement.angle != 0)
        std::tie(width, height) = RotateIntoBox(surface, text, placement.angle, width, height);
    Geometry::Rectangle<double> const e = extents ? *extents : surface.GetFont().GetTextExtents(text, kTextAsTypographicLine);
    // The extents are relative to the baseline origin, so subtracting their corner turns a box
    // position into a baseline position: with room 25, height 15 and e.y -12, centring gives y = 5
    // + 12 = 17.
    double x = Align(placement.horizontalAlignment, width, e.width) - e.x;
    double y = Align(placement.verticalAlignment, height, e.height) - e.y;
    surface.SnapToDevicePixel(x, y);
    surface.GetPath().MoveTo(x, y);
    surface.WriteText(text);
    surface.RestoreState();
}

} // namespace Vesk::Graphics
