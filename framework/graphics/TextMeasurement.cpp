/*
 * Measures a line of text on the caller's surface or on a shared one, and turns extents into whole
 * box sizes with a margin. Calls without a surface go through one lock, which also protects the
 * renewal of the shared surface.
 */
#include "framework/graphics/TextMeasurement.h"

#include "framework/core/system/CCriticalSection.h"
#include "framework/graphics/CTextMeasuringBitmap.h"
#include "framework/graphics/IDrawSurface.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Vesk::Graphics {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kTextMargin = 3.0;

std::int32_t RoundToSize(double v)
{
    // The cast truncates toward zero, so the half takes the sign of the value: 2.5 gives 3 and
    // -2.5 gives -3.
    return static_cast<std::int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

Geometry::Rectangle<double> MeasureOn(IDrawSurface& surface, const char* text, const IFont* font, double scale)
{
    // The scale and font set below must not remain on the surface, which later measurements or the
    // caller's drawing use again.
    surface.SaveState();
    surface.GetTransform().Scale(scale, scale);
    if (font)
        surface.GetFont().SetFont(font);
    Geometry::Rectangle<double> const extents = surface.GetFont().GetTextExtents(text, kTextAsTypographicLine);
    surface.RestoreState();
    return extents;
}

} // namespace

Geometry::Rectangle<double> MeasureText(const char* text, const IFont* font, IDrawSurface* surface, double scale)
{
    if (surface)
        return MeasureOn(*surface, text, font, scale);
    static System::CCriticalSection measuringLock;
    // Held until the measurement returns, not just while the surface is fetched, because measuring
    // changes the surface's state.
    std::lock_guard guard(measuringLock);
    IDrawSurface* shared = GetMeasuringSurface();
    if (!shared)
        return {};
    return MeasureOn(*shared, text, font, scale);
}

Core::C2DSize MeasureTextSize(const char* text, const IFont* font, IDrawSurface* surface, double scale)
{
    Geometry::Rectangle<double> const r = MeasureText(text, font, surface, scale);
    return {RoundToSize(r.width + kTextMargin), RoundToSize(r.height + kTextMargin)};
}

Core::C2DSize GetRotatedBoxSize(const std::pair<double, double>& size, const TextPlacement& placement)
{
    std::int32_t const w = RoundToSize(size.first + kTextMargin);
    std::int32_t const h = RoundToSize(size.second + kTextMargin);
    if (placement.angle == 0)
        return {w, h};
    double const a = placement.angle * kRadiansPerDegree;
    // Absolute values make the box the same for turns in either direction. A 100 x 20 text becomes
    // 103 x 23 with the margin, and 23 x 103 at 90 degrees.
    double const c = std::fabs(std::cos(a));
    double const s = std::fabs(std::sin(a));
    return {static_cast<std::int32_t>(c * w + s * h + 0.5), static_cast<std::int32_t>(s * w + c * h + 0.5)};
}

Core::C2DSize ComputeTextBoxSize(const Geometry::Rectangle<double>& extents, const TextPlacement& placement)
{
    return GetRotatedBoxSize({extents.width, extents.height}, placement);
}

IDrawSurface* GetMeasuringSurface()
{
    static std::unique_ptr<CTextMeasuringBitmap> record(new CTextMeasuringBitmap);
    IDrawSurface* surface = record->GetSurface();
    // The kept surface is reused only while it is free of errors and still offers its native
    // context; otherwise it is renewed.
    if (surface && !surface->HasError() && surface->QueryInterface(kNativeContextId))
        return surface;
    return record->RenewSurface();
}

} // namespace Vesk::Graphics
