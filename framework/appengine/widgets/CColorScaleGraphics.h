#pragma once
// The drawer of a colour scale: the gradient's colour of every position of one axis, computed
// into a one-pixel-wide strip (bottom to top when vertical, left to right otherwise) and drawn
// stretched over the widget. Main thread.
#include "framework/appengine/widgets/CColorCellBitmap.h"
#include "framework/appengine/widgets/CColorGradient.h"
#include "framework/appengine/widgets/CListenerSet.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"
#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CColorScaleGraphics : public Graphics::C2DGraphicsBase {
public:
    // config outlives the drawer.
    explicit CColorScaleGraphics(Controls::CParamViewerConfig& config);
    ~CColorScaleGraphics() override;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override;
    // Opaque while it paints its whole area: with a description and at full opacity.
    bool IsTransparent() override { return m_config.GetParamInfo() == nullptr || m_opacity < 1.0; }

    void SetLowColor(const Core::CColor& color);
    void SetHighColor(const Core::CColor& color);
    void SetVertical(bool vertical);
    [[nodiscard]] bool IsVertical() const { return m_vertical; }
    // The strip of the last draw.
    [[nodiscard]] const CColorCellBitmap& GetCells() const { return m_cells; }

private:
    bool m_vertical = false;
    Controls::CParamViewerConfig& m_config;
    CColorGradient m_gradient;
    CColorCellBitmap m_cells;
    double m_opacity = 1.0;
    CListenerSet m_listeners;
};

} // namespace Vesk::DataModel::GUIWidgets
