/*
 * Records a curve as coloured cells in a ring and paints the ring unrolled. Tick fits the cell
 * counts to the size through CheckSize, then Advance turns the elapsed time into whole cells and
 * writes them. Draw also calls CheckSize, so a paused picture still follows a resize. m_writeIndex
 * is the newest time cell, or -1 after Reset, and m_accounted is the time already turned into
 * cells. Both count from m_startTick, so Reset sets all three together.
 */
#include "framework/appengine/widgets/CGUICurveOverTimeColorMapDrawer.h"

#include <algorithm>
#include <cmath>

#include "framework/appengine/widgets/GraphPositions.h"
#include "framework/graphics/IDrawSurface.h"

namespace Vesk::DataModel::GUIWidgets {

namespace {

int CappedCells(double cells)
{
    return CountOf(cells, CGUICurveOverTimeColorMapDrawer::kMaxCells);
}

} // namespace

CGUICurveOverTimeColorMapDrawer::CGUICurveOverTimeColorMapDrawer(Controls::ICurveViewer& viewer, const IHostClock* clock)
    : m_viewer(viewer), m_clock(clock != nullptr ? *clock : CHostClock::Get())
{
    // Size and zoom are the two inputs of the extra pixel counts, so a change of either is
    // announced.
    m_listeners.Add(GetSizeChangedEvent(), [this] { m_extraPixels.Notify(); });
    m_listeners.Add(viewer.GetZoomChangedEvent(), [this] { m_extraPixels.Notify(); });
    Reset();
}

CGUICurveOverTimeColorMapDrawer::~CGUICurveOverTimeColorMapDrawer() = default;

bool CGUICurveOverTimeColorMapDrawer::SetOpacity(double opacity)
{
    m_opacity = opacity;
    return true;
}

void CGUICurveOverTimeColorMapDrawer::SetLowColor(const Core::CColor& color)
{
    if (color == m_low)
        return;
    // Cells store finished colours, not positions, so those already recorded keep the old colour
    // and only later ones use the new.
    m_low = color;
    m_gradient.SetLowColor(color);
    m_settingsChanged.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetHighColor(const Core::CColor& color)
{
    if (color == m_high)
        return;
    m_high = color;
    m_gradient.SetHighColor(color);
    m_settingsChanged.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetSampleRate(float rate)
{
    if (rate == m_sampleRate)
        return;
    // Takes effect at the next CheckSize, which derives the cell counts from it.
    m_sampleRate = rate;
    m_settingsChanged.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetAntiAlias(bool on)
{
    if (on == m_antiAlias)
        return;
    m_antiAlias = on;
    m_settingsChanged.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetVertical(bool vertical)
{
    const int orientation = vertical ? 1 : 0;
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    Reset();
    InvalidateAll();
}

void CGUICurveOverTimeColorMapDrawer::SetDuration(std::int32_t milliseconds)
{
    if (milliseconds == m_duration)
        return;
    // One cell stands for duration / time cells, so cells recorded under the old duration would no
    // longer fit the time scale.
    m_duration = milliseconds;
    Reset();
    InvalidateAll();
}

void CGUICurveOverTimeColorMapDrawer::SetPaused(bool paused)
{
    if (paused == !m_running)
        return;
    m_running = !paused;
    // Restarts the clock too; otherwise the whole pause would count as elapsed time at the next
    // tick.
    if (m_running)
        Reset();
    m_pausedChanged.Notify();
}

std::int32_t CGUICurveOverTimeColorMapDrawer::GetXExtraPixels() const
{
    return ExtraPixels(m_viewer.GetXViewerConfig().GetZoom(), GetSize().width);
}

std::int32_t CGUICurveOverTimeColorMapDrawer::GetYExtraPixels() const
{
    return ExtraPixels(m_viewer.GetYViewerConfig().GetZoom(), GetSize().height);
}

std::uint32_t CGUICurveOverTimeColorMapDrawer::GetHistoryCell(int time, int curve) const
{
    // Reads the cell as stored: when horizontal, curve index 0 is the top row, which holds the end
    // of the curve.
    return m_orientation == 0 ? m_history.GetCell(time, curve) : m_history.GetCell(curve, time);
}

void CGUICurveOverTimeColorMapDrawer::Reset()
{
    m_startTick = m_clock.Now();
    m_history.Clear();
    std::fill(m_samples.begin(), m_samples.end(), std::array<double, 2>{0.0, 0.0});
    m_slot = 0;
    m_accounted = 0.0;
    m_writeIndex = -1;
}

double CGUICurveOverTimeColorMapDrawer::ElapsedMilliseconds() const
{
    const std::uint64_t ticks = m_clock.Now() - m_startTick;
    // Numer / denom turns ticks into nanoseconds: 24,000,000 ticks at 125 / 3 are 1,000,000,000
    // ns, so 1000 ms.
    return static_cast<double>(ticks) * m_clock.GetNumer() / m_clock.GetDenom() / 1000000.0;
}

// Stretches the newest samples linearly to a new count, so the next interpolation has a previous
// curve of the right length. Samples 0 and 1 stretched to four become 0, 0.5, 1, 1, the last one
// held at the end.
void CGUICurveOverTimeColorMapDrawer::ResampleSamples(int count)
{
    const std::vector<std::array<double, 2>> old = std::move(m_samples);
    m_samples.assign(static_cast<std::size_t>(count), {0.0, 0.0});
    if (old.empty())
        return;
    const int oldCount = static_cast<int>(old.size());
    for (int i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * oldCount / count;
        const int floor = std::min(static_cast<int>(at), oldCount - 1);
        const int next = std::min(floor + 1, oldCount - 1);
        const double a = old[floor][m_slot];
        const double value = a + (old[next][m_slot] - a) * (at - floor);
        // Both slots get the value, so it does not matter which of them Advance overwrites next.
        m_samples[i] = {value, value};
    }
}

void CGUICurveOverTimeColorMapDrawer::CheckSize()
{
    const Core::C2DSize size = GetSize();
    const bool vertical = m_orientation != 0;
    const int along = vertical ? size.height : size.width;
    const int across = vertical ? size.width : size.height;
    const int timeCells = CappedCells(std::trunc(static_cast<float>(along) * m_sampleRate));
    int curveCells = CappedCells(std::trunc(static_cast<float>(across) * m_sampleRate));
    // A count of zero or more replaces the pixel-based one, giving one curve cell per visible
    // position; a negative count leaves the size in charge.
    const double count = m_viewer.GetXViewerConfig().GetVisiblePositionsCount();
    if (count >= 0.0)
        curveCells = CappedCells(std::trunc(count + 0.5));
    if (timeCells == m_timeCells && curveCells == m_curveCells)
        return;
    m_history.ResizeScaled(vertical ? Core::C2DSize(curveCells, timeCells) : Core::C2DSize(timeCells, curveCells));
    // Moves the newest cell along with the scaled picture: index 50 of 100 cells becomes 100 of
    // 200. The result stays below the new count.
    if (m_timeCells > 0 && m_writeIndex >= 0)
        m_writeIndex = static_cast<int>(static_cast<std::int64_t>(m_writeIndex) * timeCells / m_timeCells);
    const bool hadSamples = !m_samples.empty();
    ResampleSamples(curveCells);
    m_timeCells = timeCells;
    m_curveCells = curveCells;
    // With no samples before, recording starts now, so the time that passed without cells is not
    // counted.
    if (!hadSamples)
        Reset();
}

void CGUICurveOverTimeColorMapDrawer::Tick()
{
    if (!m_running)
        return;
    CheckSize();
    // Advance divides by the curve cells less one, by the time cells and by the duration, so these
    // bounds must hold before it runs.
    if (m_timeCells >= 2 && m_curveCells >= 2 && m_duration >= 1)
        Advance();
    InvalidateAll();
}

void CGUICurveOverTimeColorMapDrawer::WriteCell(int time, int curve, double position)
{
    // Row 0 is drawn at the top, so the horizontal picture is flipped to put the start of the
    // curve at the bottom.
    const int row = m_orientation == 0 ? m_curveCells - 1 - curve : curve;
    const Core::CColor color = m_gradient.GetColorAt(position);
    if (m_orientation == 0)
        m_history.SetCell(time, row, color);
    else
        m_history.SetCell(row, time, color);
    ++m_writtenCells;
}

void CGUICurveOverTimeColorMapDrawer::Advance()
{
    const std::int64_t timeCells = m_timeCells;
    const int curveCells = m_curveCells;
    if (m_writeIndex == -1)
        m_writeIndex = 0;
    // Rounds to the nearest whole cell. With 200 cells over 5000 ms a cell is 25 ms, so 60 ms
    // gives 2.4 and writes 2.
    const double advance = std::trunc((ElapsedMilliseconds() - m_accounted) * timeCells / m_duration + 0.5);
    // A clock that went back gives nothing to write.
    if (!(advance > 0.0))
        return;
    // Whole durations (a long stall) need not be counted cell by cell.
    const std::int64_t cells = static_cast<std::int64_t>(std::min(advance, 9.0e15));
    // Adds the time of the whole cells, not the time measured, so rounding errors do not build up:
    // after 60 ms it holds 50, and the other 10 count at the next tick.
    m_accounted += static_cast<double>(m_duration) * static_cast<double>(cells) / static_cast<double>(timeCells);
    const std::int64_t write = m_writeIndex;
    const std::int64_t next = write + cells;
    const int newest = static_cast<int>(next % timeCells);
    if (newest == m_writeIndex)
        return;
    // Swaps the roles of the two slots without copying: m_slot takes the new samples and the other
    // keeps those of the last written tick, which are zeros after Reset.
    m_slot = 1 - m_slot;
    for (int i = 0; i < curveCells; ++i) {
        const double position = std::clamp(m_viewer.GetYPositionAt(true, static_cast<double>(i) / (curveCells - 1)), 0.0, 1.0);
        // A position that is not a number is recorded as 0, so it cannot spread into the
        // interpolated cells.
        m_samples[i][m_slot] = std::isnan(position) ? 0.0 : position;
        WriteCell(newest, i, m_samples[i][m_slot]);
    }
    // The skipped cells, at most one duration of them after a stall: the newest cell and the
    // time cells - 1 before it.
    const std::int64_t firstSkipped = std::max(write + 1, next - timeCells + 1);
    // k runs on past the end of the ring and wraps only when it becomes a cell. With 200 cells,
    // write 198 and next 203, it fills cells 199, 0, 1 and 2 at fractions 0.2 to 0.8, and cell 3
    // is the newest.
    for (std::int64_t k = firstSkipped; k < next; ++k) {
        const double fraction = static_cast<double>(k - write) / static_cast<double>(next - write);
        const int cell = static_cast<int>(k % timeCells);
        for (int i = 0; i < curveCells; ++i) {
            const double previous = m_samples[i][1 - m_slot];
            WriteCell(cell, i, previous + (m_samples[i][m_slot] - previous) * fraction);
        }
    }
    m_writeIndex = newest;
}

void CGUICurveOverTimeColorMapDrawer::Draw(Graphics::IDrawSurface& surface)
{
    CheckSize();
    if (m_writeIndex < 0 || m_timeCells < 1)
        return;
    const Core::C2DSize size = GetSize();
    const bool vertical = m_orientation != 0;
    const int along = vertical ? size.height : size.width;
    const int across = vertical ? size.width : size.height;
    const int newestCells = m_writeIndex + 1;
    const int olderCells = m_timeCells - newestCells;
    // The only rounded boundary; both parts use it, so they meet without a gap or an overlap.
    const int newestPixels = static_cast<int>(std::trunc(static_cast<double>(newestCells) * along / m_timeCells + 0.5));
    const auto part = [&](int firstCell, int cells, int firstPixel, int pixels) {
        if (cells <= 0 || pixels <= 0)
            return;
        if (vertical)
            m_history.Draw(surface, {0, firstCell, m_curveCells, cells}, {0, firstPixel, across, pixels}, m_opacity);
        else
            m_history.Draw(surface, {firstCell, 0, cells, m_curveCells}, {firstPixel, 0, pixels, across}, m_opacity);
    };
    // Cells up to the newest go to the far end and the older rest before them. With index 49 of
    // 200 cells on 400 pixels, cells 0 to 49 take pixels 300 to 399 and cells 50 to 199 take 0 to
    // 299.
    part(0, newestCells, along - newestPixels, newestPixels);
    part(newestCells, olderCells, 0, along - newestPixels);
}

} // namespace Vesk::DataModel::GUIWidgets
