#pragma once
// The drawer of a surface colour map: the surface value of every cell of a grid over its x and y
// axes (the positions counts, or the widget's pixels times the sample rate along a continuous
// axis) as the gradient's colour, computed into a picture and drawn stretched over the widget.
// Vertical maps run the surface's x axis up the widget. Main thread.
#include <cstdint>

#include "framework/appengine/widgets/CColorCellBitmap.h"
#include "framework/appengine/widgets/CColorGradient.h"
#include "framework/appengine/widgets/CListenerSet.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/controls/IFunctionViewers.h"
#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase {
public:
    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer);
    ~CGUISurfaceColorMapDrawer() override;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override;
    // Opaque while it paints its whole area: a grid of at least 2 x 2 cells at full opacity.
    bool IsTransparent() override;

    // Each setter notifies the settings-changed event when the value changes.
    void SetLowColor(const Core::CColor& color);
    void SetHighColor(const Core::CColor& color);
    void SetSampleRate(float rate);
    void SetAntiAlias(bool on);
    void SetVertical(bool vertical);
    [[nodiscard]] bool GetAntiAlias() const { return m_antiAlias; }
    [[nodiscard]] float GetSampleRate() const { return m_sampleRate; }
    [[nodiscard]] bool IsVertical() const { return m_orientation != 0; }
    [[nodiscard]] Core::IEventProvider& GetSettingsChangedEvent() { return m_settingsChanged; }
    // The cells of the last draw.
    [[nodiscard]] const CColorCellBitmap& GetCells() const { return m_cells; }

    [[nodiscard]] std::int32_t GetXExtraPixels() const;
    [[nodiscard]] std::int32_t GetYExtraPixels() const;
    [[nodiscard]] Core::IEventProvider& GetExtraPixelsEvent() { return m_extraPixels; }

private:
    [[nodiscard]] int CellCount(const Controls::CParamViewerConfig& config, int extent) const;

    Controls::ISurfaceViewer& m_viewer;
    Core::CColor m_low{0, 0, 0};
    Core::CColor m_high{255, 255, 255};
    Core::CEventProvider m_settingsChanged;
    Core::CEventProvider m_extraPixels;
    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    CColorCellBitmap m_cells;
    CColorGradient m_gradient;
    int m_orientation = 0;
    double m_opacity = 1.0;
    CListenerSet m_listeners;
};

} // namespace Vesk::DataModel::GUIWidgets
