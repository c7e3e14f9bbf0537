/*
 * Samples the viewer's surface on a grid, turns each value into a gradient colour in a cell bitmap
 * and stretches that bitmap over the widget. Draw and IsTransparent take their grid size from the
 * same CellCount, so both agree on when a grid is too small to paint. Colour, sample rate and
 * anti-alias setters notify listeners, whereas orientation and display changes invalidate the
 * drawing directly.
 */
#include "framework/appengine/widgets/CGUISurfaceColorMapDrawer.h"

#include <algorithm>
#include <cmath>

#include "framework/appengine/widgets/GraphPositions.h"
#include "framework/graphics/IDrawSurface.h"

namespace Vesk::DataModel::GUIWidgets {

namespace {

// cairo's fast anti-alias mode.
constexpr int kFastAntiAlias = 4;

} // namespace

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer) : m_viewer(viewer)
{
    // Extra pixels are computed from zoom and size, so a change of either is passed on as an
    // extra-pixels change.
    m_listeners.Add(GetSizeChangedEvent(), [this] { m_extraPixels.Notify(); });
    m_listeners.Add(viewer.GetZoomChangedEvent(), [this] { m_extraPixels.Notify(); });
    m_listeners.Add(viewer.GetDisplayChangedEvent(), [this] { InvalidateAll(); });
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer() = default;

bool CGUISurfaceColorMapDrawer::IsTransparent()
{
    const Core::C2DSize size = GetSize();
    // With fewer than two cells along an axis Draw paints nothing, so whatever lies behind must
    // show.
    return m_opacity < 1.0 || CellCount(m_viewer.GetXViewerConfig(), size.width) < 2 ||
           CellCount(m_viewer.GetYViewerConfig(), size.height) < 2;
}

bool CGUISurfaceColorMapDrawer::SetOpacity(double opacity)
{
    m_opacity = opacity;
    return true;
}

void CGUISurfaceColorMapDrawer::SetLowColor(const Core::CColor& color)
{
    if (color == m_low)
        return;
    m_low = color;
    m_gradient.SetLowColor(color);
    m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetHighColor(const Core::CColor& color)
{
    if (color == m_high)
        return;
    m_high = color;
    m_gradient.SetHighColor(color);
    m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float rate)
{
    if (rate == m_sampleRate)
        return;
    m_sampleRate = rate;
    m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool on)
{
    if (on == m_antiAlias)
        return;
    m_antiAlias = on;
    m_settingsChanged.Notify();
}

void CGUISurfaceColorMapDrawer::SetVertical(bool vertical)
{
    m_orientation = vertical ? 1 : 0;
    InvalidateAll();
}

std::int32_t CGUISurfaceColorMapDrawer::GetXExtraPixels() const
{
    return ExtraPixels(m_viewer.GetXViewerConfig().GetZoom(), GetSize().width);
}

std::int32_t CGUISurfaceColorMapDrawer::GetYExtraPixels() const
{
    return ExtraPixels(m_viewer.GetYViewerConfig().GetZoom(), GetSize().height);
}

int CGUISurfaceColorMapDrawer::CellCount(const Controls::CParamViewerConfig& config, int extent) const
{
    const double count = config.GetVisiblePositionsCount();
    // A negative count marks a continuous axis: 300 pixels at rate 0.5 ask for 150 cells. Counted
    // positions get one half added before conversion.
    return CountOf(count >= 0.0 ? count + 0.5 : static_cast<float>(extent) * m_sampleRate);
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface)
{
    const Core::C2DSize size = GetSize();
    const int nx = CellCount(m_viewer.GetXViewerConfig(), size.width);
    const int ny = CellCount(m_viewer.GetYViewerConfig(), size.height);
    const bool vertical = m_orientation != 0;
    // A vertical map swaps the grid's sides, so its columns follow the surface's y axis and its
    // rows the x axis.
    const int columns = vertical ? ny : nx;
    const int rows = vertical ? nx : ny;
    if (columns < 2 || rows < 2)
        return;
    m_cells.SetCellCount(columns, rows);
    // Beyond the graphics layer's pixel cap there is no picture to compute.
    if (m_cells.GetSize().width == 0)
        return;
    // Opacity is rounded to a byte: 0.5 gives 127.5 + 0.5 = 128.
    const auto alpha = static_cast<std::uint8_t>(std::clamp(std::trunc(m_opacity * 255.0 + 0.5), 0.0, 255.0));
    for (int i = 0; i < columns; ++i) {
        // Cells span the axis from end to end, so five columns sample 0, 0.25, 0.5, 0.75 and 1.
        // The early return for fewer than two cells keeps this divisor, and the one for rows,
        // above zero.
        const double u = static_cast<double>(i) / (columns - 1);
        for (int j = 0; j < rows; ++j) {
            const double v = static_cast<double>(j) / (rows - 1);
            // The viewer takes x before y, so the fractions trade places when the columns carry y.
            const double position = vertical ? m_viewer.GetZPositionAt(true, v, u) : m_viewer.GetZPositionAt(true, u, v);
            // Bitmap rows count from the top, so the lowest position goes into the last row: with
            // three rows, j = 0 fills row 2. Values outside 0 to 1 take the gradient's end
            // colours.
            m_cells.SetCell(i, rows - 1 - j, m_gradient.GetColorAt(std::clamp(position, 0.0, 1.0)), alpha);
        }
    }
    surface.SaveState();
    surface.GetSettings().SetAntialias(kFastAntiAlias);
    // Opacity is already in each cell's alpha; passing it here too would apply it twice.
    m_cells.Draw(surface, {0, 0, columns, rows}, {0, 0, size.width, size.height}, 1.0);
    surface.RestoreState();
}

} // namespace Vesk::DataModel::GUIWidgets
