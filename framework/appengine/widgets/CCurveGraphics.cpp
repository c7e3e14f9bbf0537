/*
 * Samples a curve viewer and draws the result as a line, an area or bars. Draw first settles the
 * number and spacing of samples, then moves the surface into a space where x runs along the
 * curve's axis and y grows with the value, and then narrows the samples to the clip window. This
 * order matters, because the window is compared with sample positions in the transformed space.
 * SSampling carries the results to the drawing methods, which expect a positive step and at least
 * two samples.
 */
#include "framework/appengine/widgets/CCurveGraphics.h"

#include <algorithm>
#include <cmath>

#include "framework/appengine/widgets/GraphPositions.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"

namespace Vesk::DataModel::GUIWidgets {

namespace {

// cairo's anti-alias mode without anti-aliasing.
constexpr int kNoAntiAlias = 1;

} // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer) : m_viewer(viewer)
{
    // The extra pixels are derived from both zoom and size, so a change of either is announced.
    m_listeners.Add(viewer.GetZoomChangedEvent(), [this] { m_extraPixels.Notify(); });
    m_listeners.Add(GetSizeChangedEvent(), [this] { m_extraPixels.Notify(); });
    m_listeners.Add(viewer.GetDisplayChangedEvent(), [this] { InvalidateAll(); });
}

CCurveGraphics::~CCurveGraphics() = default;

template <class T>
void CCurveGraphics::Store(T& field, T value)
{
    // Setting the same value again must not cause a redraw.
    if (field == value)
        return;
    field = value;
    InvalidateAll();
}

void CCurveGraphics::SetColor(const Core::CColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    InvalidateAll();
}

void CCurveGraphics::SetPenStyle(int style)
{
    Store(m_penStyle, style);
}

void CCurveGraphics::SetGraphStyle(int style)
{
    Store(m_graphStyle, style);
}

void CCurveGraphics::SetSampleRate(float rate)
{
    Store(m_sampleRate, rate);
}

void CCurveGraphics::SetAntiAlias(bool on)
{
    Store(m_antiAlias, on);
}

void CCurveGraphics::SetAntiAliasMode(int mode)
{
    if (mode == 0) {
        m_antiAliasMode = 0;
        return;
    }
    Store(m_antiAliasMode, mode);
}

void CCurveGraphics::SetLineWidth(double width)
{
    Store(m_lineWidth, width);
}

void CCurveGraphics::SetHighDensityMode(bool on)
{
    Store(m_highDensity, on);
}

bool CCurveGraphics::SetOpacity(double opacity)
{
    m_opacity = opacity;
    return true;
}

std::int32_t CCurveGraphics::GetXExtraPixels() const
{
    return ExtraPixels(m_viewer.GetXViewerConfig().GetZoom(), GetSize().width);
}

std::int32_t CCurveGraphics::GetYExtraPixels() const
{
    return ExtraPixels(m_viewer.GetYViewerConfig().GetZoom(), GetSize().height);
}

// Fills in the counts, lengths and step, and returns false when the curve can't be sampled. The
// window fields are left to FindWindow.
bool CCurveGraphics::ComputeSampling(SSampling& sampling) const
{
    const Core::C2DSize size = GetSize();
    const bool vertical = m_viewer.IsVertical();
    sampling.length = vertical ? size.height : size.width;
    sampling.valueLength = vertical ? size.width : size.height;
    const double count = m_viewer.GetXViewerConfig().GetVisiblePositionsCount();
    // A negative count means a continuous axis, sampled at m_sampleRate samples per pixel: a rate
    // of 0.5 gives a step of 2 pixels. A rate of 0 gives step 0, which the final test rejects.
    if (count < 0.0) {
        sampling.count = CountOf(static_cast<float>(sampling.length) * m_sampleRate + 0.5f);
        sampling.step = m_sampleRate != 0.0f ? 1.0 / m_sampleRate : 0.0;
    } else {
        sampling.count = CountOf(count);
        if (sampling.count < 2)
            return false;
        // The first and last positions fall on the first and last pixel: 5 positions over 101
        // pixels are 25 apart, at 0, 25, 50, 75 and 100. Fewer than two positions would divide by
        // zero, hence the return above.
        sampling.step = static_cast<double>(sampling.length - 1) / (sampling.count - 1);
    }
    return sampling.step > 0.0 && std::isfinite(sampling.step) && sampling.count >= 2;
}

void CCurveGraphics::ApplyPenAndSpace(Graphics::IDrawSurface& surface)
{
    Graphics::SetSourceColor(surface, m_color, m_opacity);
    surface.GetSettings().SetLineWidth(m_lineWidth);
    surface.GetSettings().SetAntialias(m_antiAlias ? m_antiAliasMode : kNoAntiAlias);
    Graphics::IDrawTransform& transform = surface.GetTransform();
    // The rotation makes x run down the widget; otherwise the origin moves to the bottom edge. The
    // flip after it makes values grow to the right or upwards.
    if (m_viewer.IsVertical())
        transform.Rotate(90.0);
    else
        transform.Translate(0.0, GetSize().height);
    transform.Scale(1.0, -1.0);
    // Whole coordinates now hit pixel centres, so a line one pixel wide covers one row or column
    // instead of straddling two.
    transform.Translate(0.5, 0.5);
}

void CCurveGraphics::FindWindow(Graphics::IDrawSurface& surface, SSampling& sampling) const
{
    const Geometry::Rectangle<double> clip = surface.GetClipping().GetClipExtents();
    // One step of margin brings in the sample before the clip, so the segment that crosses its
    // edge is drawn. With step 2.5 and a clip starting at 10, the first index is 3, at 7.5.
    const double start = clip.x - sampling.step;
    int first = 0;
    while (first < sampling.count && first * sampling.step < start)
        ++first;
    sampling.first = first;
    // An exclusive limit for x, one step past the clip but never beyond the axis.
    sampling.end = std::min(std::ceil(clip.x + clip.width + sampling.step), static_cast<double>(sampling.length));
}

double CCurveGraphics::ValueAt(const SSampling& sampling, double x) const
{
    // Pixel x becomes a position from 0 to 1, and the curve's position becomes a pixel height; the
    // last pixel is length - 1 in both directions.
    const double position = m_viewer.GetYPositionAt(false, x / (sampling.length - 1));
    return CleanCurvePosition(position) * (sampling.valueLength - 1);
}

double CCurveGraphics::BaseValue(const SSampling& sampling) const
{
    return CleanCurvePosition(m_viewer.GetYViewerConfig().GetDefaultPosition(false)) * (sampling.valueLength - 1);
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface)
{
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    SSampling sampling;
    if (!ComputeSampling(sampling))
        return;
    // The early returns come before this, so each SaveState is matched by the RestoreState at the
    // end.
    surface.SaveState();
    ApplyPenAndSpace(surface);
    FindWindow(surface, sampling);
    if (m_graphStyle == kBargraph) {
        DrawBars(surface, sampling);
    } else if (m_graphStyle == kFilled) {
        DrawPlainLine(surface, sampling, true);
    } else if (m_highDensity && sampling.count > 2 * size.width) {
        // A partial redraw must give each pixel column the segment and zig-zag turn of a whole
        // draw: the columns are grouped and counted from the first sample on, and the window
        // ends two columns after the clip so that the last column inside it joins a whole one.
        sampling.first = 0;
        const Geometry::Rectangle<double> clip = surface.GetClipping().GetClipExtents();
        sampling.end = std::min(std::ceil(clip.x + clip.width) + 2.0, static_cast<double>(sampling.length));
        DrawHighDensityLine(surface, sampling);
    } else {
        DrawPlainLine(surface, sampling, false);
    }
    surface.RestoreState();
}

void CCurveGraphics::DrawPlainLine(Graphics::IDrawSurface& surface, const SSampling& sampling, bool filled)
{
    // The clip begins beyond the last sample, so nothing is drawn.
    if (sampling.first >= sampling.count)
        return;
    Graphics::IDrawPath& path = surface.GetPath();
    path.Clear();
    const double base = filled ? BaseValue(sampling) : 0.0;
    int index = sampling.first;
    double x = index * sampling.step;
    if (filled) {
        path.MoveTo(x, base);
        path.LineTo(x, ValueAt(sampling, x));
    } else {
        path.MoveTo(x, ValueAt(sampling, x));
    }
    // Remembers the last point drawn, so that a filled area drops to the base straight below it.
    double last = x;
    for (++index; index < sampling.count; ++index) {
        x = index * sampling.step;
        if (x >= sampling.end)
            break;
        path.LineTo(x, ValueAt(sampling, x));
        last = x;
    }
    // The samples ran out inside the window before the end of the axis: close on its last pixel.
    const double axisEnd = sampling.length - 1;
    if (index >= sampling.count && index * sampling.step < sampling.end && last < axisEnd) {
        path.LineTo(axisEnd, CleanCurvePosition(m_viewer.GetYPositionAt(false, 1.0)) * (sampling.valueLength - 1));
        last = axisEnd;
    }
    if (filled) {
        path.LineTo(last, base);
        path.Close();
        surface.FillPath();
    } else {
        surface.StrokePath();
    }
}

// Draws many samples per pixel without losing peaks: the samples of a column are reduced to their
// lowest and highest value, and one vertical segment joins the two. It relies on starting at
// sample 0, because the column count starts at 0 too.
void CCurveGraphics::DrawHighDensityLine(Graphics::IDrawSurface& surface, const SSampling& sampling)
{
    Graphics::IDrawPath& path = surface.GetPath();
    path.Clear();
    int index = sampling.first;
    int column = 0;
    int groups = 0;
    bool open = false;
    double low = 0.0;
    double high = 0.0;
    // Segments alternate in direction, so neighbours connect at similar ends. Columns with ranges
    // 2..5, 3..9 and 1..4 give the heights 2, 5, 9, 3, 1, 4.
    const auto emit = [&](int at) {
        if (groups == 0) {
            path.MoveTo(at, low);
            path.LineTo(at, high);
        } else if (groups % 2 == 0) {
            path.LineTo(at, low);
            path.LineTo(at, high);
        } else {
            path.LineTo(at, high);
            path.LineTo(at, low);
        }
        ++groups;
        open = false;
    };
    for (; index < sampling.count; ++index) {
        const double x = index * sampling.step;
        if (x >= sampling.end)
            break;
        const double y = ValueAt(sampling, x);
        if (!open) {
            low = high = y;
            open = true;
        } else {
            low = std::min(low, y);
            high = std::max(high, y);
        }
        // The column of the next sample; when it differs, the current group is complete. With step
        // 0.25 the sample at 0.75 closes column 0.
        const int next = static_cast<int>(x + sampling.step);
        if (next != column) {
            emit(column);
            column = next;
        }
    }
    // The group still open when the window ends is the last pixel column: it is drawn too.
    if (open)
        emit(column);
    if (groups > 0)
        surface.StrokePath();
}

void CCurveGraphics::DrawBars(Graphics::IDrawSurface& surface, const SSampling& sampling)
{
    const double base = BaseValue(sampling);
    Graphics::IDrawPath& path = surface.GetPath();
    // The loop has no count limit: it ends because the step is positive and sampling.end is
    // finite.
    for (int index = sampling.first;; ++index) {
        const double x = index * sampling.step;
        if (x >= sampling.end)
            break;
        const double y = ValueAt(sampling, x);
        // A bar of no length is skipped.
        if (y == base)
            continue;
        path.Clear();
        path.MoveTo(x, base);
        path.LineTo(x, y);
        surface.StrokePath();
    }
}

bool CCurveGraphics::HitTest(const Core::C2DPoint& point)
{
    const Core::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return false;
    const double position = size.width > 1 ? static_cast<double>(point.x) / (size.width - 1) : 0.0;
    const double curve = CleanCurvePosition(m_viewer.GetYPositionAt(false, position));
    // Rows count downwards, so the position is inverted: 0.25 in a height of 101 gives row 75, and
    // the line test then accepts rows 73 to 76.
    const int row = static_cast<int>((size.height - 1) * (1.0 - curve) + 0.5);
    if (m_graphStyle == kLine)
        return point.y >= row - 2 && point.y < row + 2;
    const double base = CleanCurvePosition(m_viewer.GetYViewerConfig().GetDefaultPosition(false));
    const int baseRow = static_cast<int>((size.height - 1) * (1.0 - base) + 0.5);
    // The first half covers a curve above the base, the second one below it. With the base at row
    // 100 and the curve at row 75, rows 75 to 99 hit.
    return (point.y < baseRow && point.y >= row) || (point.y >= baseRow && point.y <= row);
}

} // namespace Vesk::DataModel::GUIWidgets
