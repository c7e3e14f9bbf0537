/*
 * Draws the surface as strips of quads, each strip joining two neighbouring columns along X. Each
 * draw first reduces the two axis configurations to a grid, then samples heights and colours one
 * column at a time into a pair of buffers that swap roles after each strip, so a column shared by
 * two strips is sampled once. The setters and the viewer's change event do no sampling; they lead
 * to a redraw, and DrawObject reads the current state again.
 */
#include "framework/appengine/widgets/C3DColorSurface.h"

#include <GL/gl.h>

#include <algorithm>

namespace Vesk::DataModel::GUIWidgets {

namespace {

// The axis's positions count (128 without one), at most the cap.
int AxisCount(const Controls::CParamViewerConfig& config)
{
    const int count = config.GetPositionsCount();
    return count <= 0 ? C3DColorSurface::kDefaultPositions : std::min(count, C3DColorSurface::kMaxPositions);
}

// The step between two positions: over the visible positions when there are more than one.
double AxisStep(const Controls::CParamViewerConfig& config, int count)
{
    // The count says how many positions are drawn, the visible count how far apart they lie: 9
    // positions with 5 visible are 0.25 apart and reach 2.0 beyond the start. The fallback divides
    // by count - 1, so callers must pass a count of at least 2.
    const double visible = config.GetVisiblePositionsCount();
    return visible > 1.0 ? 1.0 / (visible - 1.0) : 1.0 / (count - 1);
}

std::uint32_t PolygonModeOf(std::int32_t style)
{
    if (style == k3DDrawPoints)
        return GL_POINT;
    return style == k3DDrawWireframe ? GL_LINE : GL_FILL;
}

} // namespace

C3DColorSurface::C3DColorSurface()
{
    // The setters ignore a colour equal to the stored one, so the defaults have to reach the
    // gradient here.
    m_gradient.SetLowColor(m_low);
    m_gradient.SetHighColor(m_high);
    m_viewer.GetChangedEvent().AddListenerRef(InvalidateCommand());
}

C3DColorSurface::~C3DColorSurface()
{
    m_viewer.GetChangedEvent().RemoveListenerRef(InvalidateCommand());
}

void C3DColorSurface::SetLowColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const Core::CColor color{red, green, blue};
    if (color == m_low)
        return;
    m_low = color;
    m_gradient.SetLowColor(color);
    Invalidate();
}

void C3DColorSurface::SetHighColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const Core::CColor color{red, green, blue};
    if (color == m_high)
        return;
    m_high = color;
    m_gradient.SetHighColor(color);
    Invalidate();
}

void C3DColorSurface::SetDrawStyle(std::int32_t style)
{
    if (style == m_drawStyle)
        return;
    m_drawStyle = style;
    Invalidate();
}

C3DColorSurface::SGrid C3DColorSurface::MakeGrid() const
{
    const Controls::CParamViewerConfig& x = m_viewer.GetXViewerConfig();
    const Controls::CParamViewerConfig& y = m_viewer.GetYViewerConfig();
    SGrid grid{AxisCount(x), AxisCount(y), 0.0, 0.0, x.GetRangeStartPosition(false), y.GetRangeStartPosition(false)};
    // With fewer than two positions on either axis both steps stay 0, which keeps AxisStep from
    // dividing by zero; DrawObject makes the same test and draws nothing.
    if (grid.nx >= 2 && grid.ny >= 2) {
        grid.dx = AxisStep(x, grid.nx);
        grid.dy = AxisStep(y, grid.ny);
    }
    return grid;
}

void C3DColorSurface::SampleColumn(const SGrid& grid, double x, std::vector<double>& values,
                                   std::vector<std::array<double, 3>>& colors)
{
    values.resize(static_cast<size_t>(grid.ny));
    colors.resize(static_cast<size_t>(grid.ny));
    for (int k = 0; k < grid.ny; ++k) {
        // The row's y is computed from k, not summed up, by the same expression as in DrawObject,
        // so a vertex stands exactly where its height was sampled.
        const double v = m_viewer.GetZPositionAt(false, x, grid.y0 + k * grid.dy);
        values[static_cast<size_t>(k)] = v;
        colors[static_cast<size_t>(k)] = m_gradient.GetFractionsAt(v);
    }
}

void C3DColorSurface::EmitVertex(double x, double y, double value, const std::array<double, 3>& color)
{
    GL().Color(static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2]), GetOpacity());
    GL().Vertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(value));
}

void C3DColorSurface::DrawObject()
{
    const SGrid grid = MakeGrid();
    if (grid.nx < 2 || grid.ny < 2)
        return;
    // OpenGL does not accept a change of polygon mode between Begin and End, so it is set first.
    GL().PolygonMode(GL_FRONT_AND_BACK, PolygonModeOf(m_drawStyle));
    GL().Begin(GL_QUADS);
    double x0 = grid.x0;
    SampleColumn(grid, x0, m_values, m_colors);
    for (int column = 1; column < grid.nx; ++column) {
        // This x becomes the next strip's x0 unchanged, so neighbouring strips share their edge
        // without gaps.
        const double x1 = x0 + grid.dx;
        SampleColumn(grid, x1, m_nextValues, m_nextColors);
        for (int k = 0; k + 1 < grid.ny; ++k) {
            const auto i = static_cast<size_t>(k);
            const double y0 = grid.y0 + k * grid.dy;
            const double y1 = grid.y0 + (k + 1) * grid.dy;
            // The corners go round the quad's edge, as GL_QUADS expects; another order would make
            // the sides cross.
            EmitVertex(x0, y0, m_values[i], m_colors[i]);
            EmitVertex(x1, y0, m_nextValues[i], m_nextColors[i]);
            EmitVertex(x1, y1, m_nextValues[i + 1], m_nextColors[i + 1]);
            EmitVertex(x0, y1, m_values[i + 1], m_colors[i + 1]);
        }
        // The right column becomes the next strip's left one without copying, and the old left
        // buffers are overwritten by the next SampleColumn.
        m_values.swap(m_nextValues);
        m_colors.swap(m_nextColors);
        x0 = x1;
    }
    GL().End();
}

} // namespace Vesk::DataModel::GUIWidgets
