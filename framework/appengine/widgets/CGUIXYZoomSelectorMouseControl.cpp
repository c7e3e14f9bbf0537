/*
 * Turns a left drag into new zoom and offset values for two axes. The press opens a capture on the
 * four parameters, drag events only update the drawn rectangle and the tracked coordinates, and
 * the release computes and writes the values before closing the capture. m_dragging links the
 * three steps, so a release without a drag start changes nothing here. Resets use the same capture
 * calls.
 */
#include "framework/appengine/widgets/CGUIXYZoomSelectorMouseControl.h"
#include <algorithm>
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

namespace {

// The integer part of v + 0.5.
int RoundUp(double value)
{
    // Truncation goes towards zero, so 2.5 gives 3, -1.2 gives 0 and -1.6 gives -1.
    return static_cast<int>(std::trunc(value + 0.5));
}

// Writes a value to the control's parameter and answers what the parameter kept (its range may
// limit it); the value itself without a parameter.
double WriteParam(Controls::IParamControl& control, double value)
{
    ICaptureParam* param = control.GetParam();
    if (param == nullptr)
        return value;
    param->SetValue(value);
    return param->GetValue();
}

} // namespace

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* forward, CGUIXYZoomSelectorGraphics& graphics,
                                                               Controls::IParamControl& x, Controls::IParamControl& y,
                                                               const SZoomControls& zoom)
    : CMouseCoordinatesMouseControl(forward, graphics, x, y), m_graphics(graphics), m_zoom(zoom)
{
}

CGUIXYZoomSelectorMouseControl::~CGUIXYZoomSelectorMouseControl()
{
    // The four zoom controls must still exist here; EndCapture is called whether or not a gesture
    // is open.
    EndCaptures();
}

Core::C2DRectangle CGUIXYZoomSelectorMouseControl::SpannedRectangle(const Core::C2DPoint& start, const Core::C2DPoint& end)
{
    // From x 10 to 14 the width is 5, pixels 10 to 14. From 10 to 6 it is -3, which the flip below
    // turns into x 7, width 3, pixels 7 to 9.
    Core::C2DRectangle r(start.x, start.y, end.x - start.x + 1, end.y - start.y + 1);
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

void CGUIXYZoomSelectorMouseControl::BeginCaptures()
{
    m_zoom.xZoom.BeginCapture();
    m_zoom.yZoom.BeginCapture();
    m_zoom.xOffset.BeginCapture();
    m_zoom.yOffset.BeginCapture();
}

void CGUIXYZoomSelectorMouseControl::EndCaptures()
{
    m_zoom.xZoom.EndCapture();
    m_zoom.yZoom.EndCapture();
    m_zoom.xOffset.EndCapture();
    m_zoom.yOffset.EndCapture();
}

void CGUIXYZoomSelectorMouseControl::ResetAll()
{
    m_zoom.xZoom.ResetToDefault();
    m_zoom.yZoom.ResetToDefault();
    m_zoom.xOffset.ResetToDefault();
    m_zoom.yOffset.ResetToDefault();
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    // The reset is complete within the press: m_dragging stays false, so the matching release
    // applies no selection.
    if (event.IsModifierDown(m_resetModifier)) {
        BeginCaptures();
        ResetAll();
        EndCaptures();
    } else {
        m_dragging = true;
        m_dragStart = event.GetPosition();
        m_graphics.SetSelection({m_dragStart, Core::C2DSize(1, 1)});
        BeginCaptures();
    }
    CMouseTarget::OnLeftButtonDown(event);
}

bool CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    (void)CMouseTarget::OnMouseDrag(event);
    if (m_dragging) {
        // The rectangle follows the raw pointer here; only the release limits it to the axis
        // range.
        m_graphics.SetSelection(SpannedRectangle(m_dragStart, event.GetPosition()));
        Track(event.GetPosition());
    }
    // No system drag and drop starts from the selector.
    return true;
}

Core::C2DPoint CGUIXYZoomSelectorMouseControl::ClampToRange(const Core::C2DPoint& point)
{
    const Core::C2DSize size = GetAreaSize();
    const Controls::IParamControl& x = GetX();
    const Controls::IParamControl& y = GetY();
    const double zx = std::max(1.0, x.GetZoom());
    const double zy = std::max(1.0, y.GetZoom());
    const double w = size.width - 1;
    const double h = size.height - 1;
    // cx is the part of the range hidden left of the view, in view widths. With width 101, zoom 2
    // and offset 0.5 it is 0.5, so x may run from -49 to 150, beyond the widget itself.
    const double cx = (zx - 1.0) * x.GetOffset();
    // Pixel rows grow downwards while the offset grows upwards, hence 1 - offset.
    const double cy = (zy - 1.0) * (1.0 - y.GetOffset());
    const int xLow = RoundUp(-cx * w);
    const int xHigh = RoundUp((zx - cx) * w);
    const int yLow = RoundUp(-cy * h);
    const int yHigh = RoundUp((zy - cy) * h);
    // std::clamp requires low <= high, which the min ensures.
    return {std::clamp(point.x, std::min(xLow, xHigh), xHigh), std::clamp(point.y, std::min(yLow, yHigh), yHigh)};
}

void CGUIXYZoomSelectorMouseControl::ApplySelection(const Core::C2DPoint& end)
{
    const Core::C2DSize size = GetAreaSize();
    // The old zooms and offsets are read before any write, because the offset formulas below need
    // the view in which the rectangle was drawn.
    const double zx = std::max(1.0, GetX().GetZoom());
    const double zy = std::max(1.0, GetY().GetZoom());
    const double ox = GetX().GetOffset();
    const double oy = GetY().GetOffset();
    const Core::C2DRectangle selection = SpannedRectangle(m_dragStart, ClampToRange(end));
    m_graphics.SetSelection(selection);
    const double x0 = selection.x;
    const double x1 = x0 + selection.width;
    const double y0 = selection.y;
    const double y1 = y0 + selection.height;
    // A width of 50 in a 200-pixel area gives factor 4, so zoom 2 becomes 8. A click or an empty
    // span keeps factor 1, which leaves the zoom and only moves the centre.
    const double fx = selection.width > 1 ? static_cast<double>(size.width) / selection.width : 1.0;
    const double fy = selection.height > 1 ? static_cast<double>(size.height) / selection.height : 1.0;
    // The offsets are computed from the zoom the parameter kept, not the one requested, since its
    // range may have limited it.
    const double newZx = WriteParam(m_zoom.xZoom, fx * zx);
    const double newZy = WriteParam(m_zoom.yZoom, fy * zy);
    // The point under the rectangle's centre stays at the centre of the zoomed view.
    if (newZx != 1.0 && m_zoom.xOffset.GetParam() != nullptr) {
        // Zoom 1, area width 101, selection x 25 and width 50: the centre is 50, a is 0.5, the new
        // zoom 2.02 and the offset (1.01 - 0.5) / 1.02 = 0.5. A new zoom of 1 is skipped above, as
        // it would divide by zero.
        const double a = ox * (zx - 1.0) + ((x0 + x1) * 0.5) / (size.width - 1);
        (void)WriteParam(m_zoom.xOffset, ((a * newZx) / zx - 0.5) / (newZx - 1.0));
    }
    if (newZy != 1.0 && m_zoom.yOffset.GetParam() != nullptr) {
        const double b = oy * (zy - 1.0) + (1.0 - ((y0 + y1) * 0.5) / (size.height - 1));
        (void)WriteParam(m_zoom.yOffset, ((b * newZy) / zy - 0.5) / (newZy - 1.0));
    }
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (m_dragging) {
        m_dragging = false;
        const Core::C2DSize size = GetAreaSize();
        // ApplySelection divides by size - 1, so an area one pixel wide or high gets no zoom, but
        // its capture is still closed.
        if (size.width > 1 && size.height > 1)
            ApplySelection(event.GetPosition());
        EndCaptures();
        // Nothing is drawn any more.
        m_graphics.SetSelection({event.GetPosition(), Core::C2DSize()});
    }
    CMouseTarget::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightButtonDown(event);
    // The capture stays open until the button is released, where the reset happens inside it.
    BeginCaptures();
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightButtonUp(event);
    ResetAll();
    EndCaptures();
}

} // namespace Vesk::DataModel::GUIWidgets
