#pragma once
// The drawer of the zoom selector: the one-pixel outline of the selection rectangle (white unless
// set), nothing while the selection is empty. The whole drawer takes the mouse. Main thread.
#include "framework/core/events/TArgCommand.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/C2DRectangleGraphics.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase {
public:
    CGUIXYZoomSelectorGraphics();
    ~CGUIXYZoomSelectorGraphics() override;
    CGUIXYZoomSelectorGraphics(const CGUIXYZoomSelectorGraphics&) = delete;
    CGUIXYZoomSelectorGraphics& operator=(const CGUIXYZoomSelectorGraphics&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override { return m_rectangle.SetOpacity(opacity); }
    bool IsTransparent() override { return true; }

    // Negative size components become 0; a change redraws the old and the new rectangle.
    void SetSelection(const Core::C2DRectangle& selection);
    [[nodiscard]] Core::C2DRectangle GetSelection() const { return {m_origin, m_rectangle.GetSize()}; }
    [[nodiscard]] Graphics::C2DRectangleGraphics& GetRectangle() { return m_rectangle; }

private:
    // The rectangle's own redraws, moved to where it is drawn.
    void OnRectangleInvalidated(const Core::C2DRectangle& rect);

    Graphics::C2DRectangleGraphics m_rectangle;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> m_relay{
        this, &CGUIXYZoomSelectorGraphics::OnRectangleInvalidated};
    Core::C2DPoint m_origin;
};

} // namespace Vesk::DataModel::GUIWidgets
