/*
 * Turns two axis configurations into grid lines. For each shown axis, Draw has ComputeAxis fill an
 * SAxis, DrawPass walk the main lines outwards from the origin in both directions, and
 * DrawSubdivisions fill the intervals. Pixels count along the axis, upwards for y, until
 * DrawLineAt clips them and converts them to surface rows. Style setters request a redraw only
 * when the value changes.
 */
#include "framework/appengine/widgets/CGridGraphics.h"

#include <cmath>

#include "framework/appengine/widgets/GraphPositions.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"

namespace Vesk::DataModel::GUIWidgets {

CGridGraphics::CGridGraphics(Controls::CParamViewerConfig& xConfig, Controls::CParamViewerConfig& yConfig)
    : m_xConfig(xConfig), m_yConfig(yConfig)
{
    // The extra pixel counts derive from size and zoom, so both raise that event, while a mapping
    // change moves the lines and needs a redraw. The callbacks use this object; m_listeners is
    // declared last and so is destroyed before the other members.
    m_listeners.Add(GetSizeChangedEvent(), [this] { m_extraPixels.Notify(); });
    for (Controls::CParamViewerConfig* config : {&xConfig, &yConfig}) {
        m_listeners.Add(config->GetZoomChangedEvent(), [this] { m_extraPixels.Notify(); });
        m_listeners.Add(config->GetMappingChangedEvent(), [this] { InvalidateAll(); });
    }
}

CGridGraphics::~CGridGraphics() = default;

template <class T>
void CGridGraphics::Store(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    InvalidateAll();
}

void CGridGraphics::SetStyleColor(SStyle& style, const Core::CColor& color)
{
    if (style.color == color)
        return;
    style.color = color;
    InvalidateAll();
}

void CGridGraphics::SetShowXLines(bool show)
{
    Store(m_showX, show);
}
void CGridGraphics::SetShowYLines(bool show)
{
    Store(m_showY, show);
}
void CGridGraphics::SetColor(const Core::CColor& color)
{
    SetStyleColor(m_main, color);
}
void CGridGraphics::SetPenStyle(int style)
{
    Store(m_main.penStyle, style);
}
void CGridGraphics::SetLineWidth(double width)
{
    Store(m_main.width, width);
}
void CGridGraphics::SetOriginColor(const Core::CColor& color)
{
    SetStyleColor(m_origin, color);
}
void CGridGraphics::SetOriginPenStyle(int style)
{
    Store(m_origin.penStyle, style);
}
void CGridGraphics::SetOriginLineWidth(double width)
{
    Store(m_origin.width, width);
}
void CGridGraphics::SetSubdivColor(const Core::CColor& color)
{
    SetStyleColor(m_subdiv, color);
}
void CGridGraphics::SetSubdivPenStyle(int style)
{
    Store(m_subdiv.penStyle, style);
}
void CGridGraphics::SetSubdivLineWidth(double width)
{
    Store(m_subdiv.width, width);
}
void CGridGraphics::SetXSubdivCount(std::int32_t count)
{
    Store(m_xSubdivCount, count);
}
void CGridGraphics::SetYSubdivCount(std::int32_t count)
{
    Store(m_ySubdivCount, count);
}

bool CGridGraphics::SetOpacity(double opacity)
{
    m_opacity = opacity;
    return true;
}

std::int32_t CGridGraphics::GetXExtraPixels() const
{
    return ExtraPixels(m_xConfig.GetZoom(), GetSize().width);
}

std::int32_t CGridGraphics::GetYExtraPixels() const
{
    return ExtraPixels(m_yConfig.GetZoom(), GetSize().height);
}

int CGridGraphics::PixelOf(const SAxis& axis, double position)
{
    // Position 0 is the first pixel and 1 the last: with extent 101, 0.25 gives 25. Truncation
    // towards zero also puts -0.01 on pixel 0.
    return static_cast<int>(std::trunc(position * (axis.extent - 1) + 0.5));
}

bool CGridGraphics::ComputeAxis(const Controls::CParamViewerConfig& config, int extent, int subdivisions, SAxis& axis)
{
    double count = config.GetVisiblePositionsCount();
    // A negative count is replaced by one position per pixel.
    if (count < 0.0)
        count = extent;
    // Extent and origin are set before the early return, because Draw still places the origin line
    // when there are no main lines.
    axis.extent = extent;
    axis.subdivisions = subdivisions;
    axis.origin = config.GetDefaultPosition(false);
    // Written as a negation so that a NaN count is rejected too.
    if (!(count > 1.0))
        return false;
    // A count of 11 over extent 101 gives step 0.1 and spacing 10 pixels.
    axis.step = 1.0 / (count - 1.0);
    axis.spacing = axis.step * (extent - 1);
    return true;
}

void CGridGraphics::UseStyle(Graphics::IDrawSurface& surface, const SStyle& style) const
{
    Graphics::SetSourceColor(surface, style.color, m_opacity);
    // Every pen style is drawn solid by the graphics layer.
    surface.GetSettings().SetLineWidth(style.width);
}

// Pixels count along the axis (upwards for the horizontal lines of the y axis).
void CGridGraphics::DrawLineAt(Graphics::IDrawSurface& surface, const SAxis& axis, int pixel) const
{
    if (pixel < 0 || pixel >= axis.extent)
        return;
    if (axis.vertical) {
        Graphics::DrawLine(surface, {pixel, 0}, {pixel, m_height});
    } else {
        // With height 100, pixel 0 is the bottom row 99.
        const int y = m_height - 1 - pixel;
        Graphics::DrawLine(surface, {0, y}, {m_width, y});
    }
}

void CGridGraphics::DrawSubdivisions(Graphics::IDrawSurface& surface, const SAxis& axis, int mainPixel, int direction, bool main)
{
    if (axis.subdivisions <= 0)
        return;
    UseStyle(surface, m_subdiv);
    const float parts = static_cast<float>(axis.subdivisions + 1);
    for (int k = 1; k <= axis.subdivisions; ++k) {
        // Spacing 10 with 4 subdivisions gives offsets 2, 4, 6 and 8. Each is rounded from the
        // main line itself, so rounding errors do not add up.
        const int offset = static_cast<int>(std::trunc(static_cast<float>(k) * axis.spacing / parts + 0.5));
        DrawLineAt(surface, axis, mainPixel + direction * offset);
    }
    // The caller draws its main line next and needs the main style back.
    if (main)
        UseStyle(surface, m_main);
}

// Main lines from the origin towards larger positions (direction 1) or smaller ones (-1), each
// with the subdivisions of the interval on the origin's side, then the partial interval beyond.
void CGridGraphics::DrawPass(Graphics::IDrawSurface& surface, const SAxis& axis, int direction)
{
    // Starts one step away because Draw places the origin line separately. When the origin lies
    // far outside, whole steps are skipped: origin -2.35 with step 0.1 skips 23 steps and starts
    // at -0.05.
    double position = axis.origin + direction * axis.step;
    // An origin far outside the drawer: start at the last whole step before it.
    if (direction > 0 && position < 0.0)
        position = axis.origin + std::max(1.0, std::floor(-axis.origin / axis.step)) * axis.step;
    else if (direction < 0 && position > 1.0)
        position = axis.origin - std::max(1.0, std::floor((axis.origin - 1.0) / axis.step)) * axis.step;
    // Tests only the edge being walked towards; a start before the near edge stays in the loop and
    // DrawLineAt drops its line.
    const auto inside = [&](int pixel) { return direction > 0 ? pixel < axis.extent : pixel >= 0; };
    UseStyle(surface, m_main);
    for (int pixel = PixelOf(axis, position); inside(pixel); pixel = PixelOf(axis, position)) {
        // Drawn before the main line, so the main line ends up on top where they share a pixel.
        DrawSubdivisions(surface, axis, pixel, -direction, true);
        DrawLineAt(surface, axis, pixel);
        position += direction * axis.step;
    }
    // This main line is already outside, but subdivisions on its inner side may still be visible.
    DrawSubdivisions(surface, axis, PixelOf(axis, position), -direction, false);
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface)
{
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    // DrawLineAt reads these two, so they must be set before any line is drawn.
    m_width = size.width;
    m_height = size.height;
    surface.SaveState();
    surface.GetSettings().SetLineWidth(1.0);
    SAxis x;
    x.vertical = true;
    const bool xLines = m_showX && ComputeAxis(m_xConfig, size.width, m_xSubdivCount, x);
    // With an extent of 1 every position maps to pixel 0, and the loop in DrawPass would never
    // end.
    if (xLines && size.width > 1) {
        DrawPass(surface, x, 1);
        DrawPass(surface, x, -1);
    }
    SAxis y;
    if (m_showY) {
        const bool yLines = ComputeAxis(m_yConfig, size.height, m_ySubdivCount, y);
        UseStyle(surface, m_origin);
        DrawLineAt(surface, y, PixelOf(y, y.origin));
        if (yLines && size.height > 1) {
            DrawPass(surface, y, 1);
            DrawPass(surface, y, -1);
        }
    }
    // The vertical origin line comes last, so it lies over the horizontal lines it crosses.
    if (m_showX) {
        UseStyle(surface, m_origin);
        DrawLineAt(surface, x, PixelOf(x, x.origin));
    }
    surface.RestoreState();
}

} // namespace Vesk::DataModel::GUIWidgets
