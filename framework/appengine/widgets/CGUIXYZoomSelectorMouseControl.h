#pragma once
// The zoom selector's mouse: it tracks x and y as the mouse-coordinates control does, and a left
// drag draws a rubber-band rectangle; at the release it sets the zoom and offset parameters of both
// axes so that the rectangle fills the view (a click re-centres a zoomed view on the point), all
// in one capture of the four. The reset modifier with a press, or the right button, resets the
// four. Main thread.
#include "framework/appengine/widgets/CGUIXYZoomSelectorGraphics.h"
#include "framework/appengine/widgets/CMouseCoordinatesMouseControl.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl {
public:
    // The zoom and offset controls of both axes.
    struct SZoomControls {
        Controls::IParamControl& xZoom;
        Controls::IParamControl& yZoom;
        Controls::IParamControl& xOffset;
        Controls::IParamControl& yOffset;
    };

    // Everything but forward (may be null) must outlive the control.
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* forward, CGUIXYZoomSelectorGraphics& graphics, Controls::IParamControl& x,
                                   Controls::IParamControl& y, const SZoomControls& zoom);
    // Ends an open gesture.
    ~CGUIXYZoomSelectorMouseControl() override;
    CGUIXYZoomSelectorMouseControl(const CGUIXYZoomSelectorMouseControl&) = delete;
    CGUIXYZoomSelectorMouseControl& operator=(const CGUIXYZoomSelectorMouseControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    bool OnMouseDrag(const GUI::IMouseEvent& event) override;

    // A modifier index (0 Option, 3 Control).
    void SetResetModifier(int modifier) { m_resetModifier = modifier; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    // The rectangle of pixels from start to end, both included; dragged towards smaller
    // coordinates it covers the pixels strictly between the two.
    [[nodiscard]] static Core::C2DRectangle SpannedRectangle(const Core::C2DPoint& start, const Core::C2DPoint& end);

private:
    void BeginCaptures();
    void EndCaptures();
    void ResetAll();
    // The zooms and offsets that make the rectangle from the drag start to end fill the view.
    void ApplySelection(const Core::C2DPoint& end);
    // The pointer limited to the part of the widget that shows the view's whole range.
    [[nodiscard]] Core::C2DPoint ClampToRange(const Core::C2DPoint& point);

    CGUIXYZoomSelectorGraphics& m_graphics;
    SZoomControls m_zoom;
    Core::C2DPoint m_dragStart;
    bool m_dragging = false;
    int m_resetModifier = 0;
};

} // namespace Vesk::DataModel::GUIWidgets
