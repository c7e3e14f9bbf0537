/*
 * Samples both viewers at evenly spaced parameters and turns each pair of values into a pixel
 * position during Draw, so nothing computed for one drawing is kept for the next. Most setters go
 * through a compare, store and invalidate sequence, so setting an unchanged value costs no redraw.
 * A viewer's display change invalidates the whole drawing, while a zoom or size change notifies
 * the extra-pixels event, whose listeners can then ask for the new amounts.
 */
#include "framework/appengine/widgets/CXYCurvesGraphics.h"

#include "framework/appengine/widgets/GraphPositions.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"

namespace Vesk::DataModel::GUIWidgets {

namespace {

// Passed to the surface while antialiasing is off, whatever mode is stored.
constexpr int kNoAntiAlias = 1;

} // namespace

CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer)
    : m_xViewer(xViewer), m_yViewer(yViewer)
{
    // The extra pixels depend on the size as well as on the zooms, so both kinds of change notify.
    m_listeners.Add(GetSizeChangedEvent(), [this] { m_extraPixels.Notify(); });
    for (Controls::ICurveViewer* viewer : {&xViewer, &yViewer}) {
        m_listeners.Add(viewer->GetZoomChangedEvent(), [this] { m_extraPixels.Notify(); });
        m_listeners.Add(viewer->GetDisplayChangedEvent(), [this] { InvalidateAll(); });
    }
}

CXYCurvesGraphics::~CXYCurvesGraphics() = default;

template <class T>
void CXYCurvesGraphics::Store(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    InvalidateAll();
}

void CXYCurvesGraphics::SetColor(const Core::CColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    InvalidateAll();
}

void CXYCurvesGraphics::SetPenStyle(int style)
{
    Store(m_penStyle, style);
}

void CXYCurvesGraphics::SetGraphStyle(std::int32_t style)
{
    Store(m_graphStyle, style);
}

void CXYCurvesGraphics::SetPositionsCount(std::int32_t count)
{
    Store(m_positionsCount, count);
}

void CXYCurvesGraphics::SetAntiAlias(bool on)
{
    Store(m_antiAlias, on);
}

void CXYCurvesGraphics::SetAntiAliasMode(int mode)
{
    // A nonzero mode set after 0 counts as a change and redraws, even if it was the mode in use
    // before the 0.
    if (mode == 0) {
        m_antiAliasMode = 0;
        return;
    }
    Store(m_antiAliasMode, mode);
}

void CXYCurvesGraphics::SetLineWidth(double width)
{
    Store(m_lineWidth, width);
}

bool CXYCurvesGraphics::SetOpacity(double opacity)
{
    m_opacity = opacity;
    return true;
}

// The x viewer's values run horizontally here, so its own vertical zoom is what stretches the
// width: zoom 2.5 on a width of 200 gives 300, and zoom 1 or less gives 0.
std::int32_t CXYCurvesGraphics::GetXExtraPixels() const
{
    return ExtraPixels(m_xViewer.GetYViewerConfig().GetZoom(), GetSize().width);
}

std::int32_t CXYCurvesGraphics::GetYExtraPixels() const
{
    return ExtraPixels(m_yViewer.GetYViewerConfig().GetZoom(), GetSize().height);
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface)
{
    const std::int32_t count = m_positionsCount;
    // One position would make the division by count - 1 below a division by zero.
    if (count < 2)
        return;
    const Core::C2DSize size = GetSize();
    surface.SaveState();
    Graphics::SetSourceColor(surface, m_color, m_opacity);
    surface.GetSettings().SetLineWidth(m_lineWidth);
    surface.GetSettings().SetAntialias(m_antiAlias ? m_antiAliasMode : kNoAntiAlias);
    // Points are computed as they are drawn: the count is a skin's number and gets no array.
    const auto point = [&](std::int32_t i, float& x, float& y) {
        // Runs from exactly 0 to exactly 1: with 5 positions, i = 2 gives 0.5.
        const double t = static_cast<double>(i) / (count - 1);
        x = static_cast<float>(m_xViewer.GetYPositionAt(false, t) * (size.width - 1));
        // Surface y grows downwards, so the value is subtracted from the bottom row: at height
        // 101, 0.25 lands on 75 and 1.0 on 0.
        y = static_cast<float>((size.height - 1) - m_yViewer.GetYPositionAt(false, t) * (size.height - 1));
    };
    Graphics::IDrawPath& path = surface.GetPath();
    path.Clear();
    float x = 0.0f;
    float y = 0.0f;
    point(0, x, y);
    if (m_graphStyle == kCurve) {
        for (std::int32_t i = 1; i < count; ++i) {
            float nextX = 0.0f;
            float nextY = 0.0f;
            point(i, nextX, nextY);
            // Keeps the segments already stroked out of this stroke.
            path.Clear();
            path.MoveTo(x, y);
            path.LineTo(nextX, nextY);
            surface.StrokePath();
            x = nextX;
            y = nextY;
        }
    } else {
        // Centres each square on its point: width 4 at x = 25 spans 23 to 27.
        const double half = m_lineWidth / 2.0;
        for (std::int32_t i = 0; i < count; ++i) {
            // Point 0 was computed before the branch.
            if (i > 0)
                point(i, x, y);
            path.Rectangle(x - half, y - half, m_lineWidth, m_lineWidth);
        }
        surface.FillPath();
    }
    surface.RestoreState();
}

} // namespace Vesk::DataModel::GUIWidgets
