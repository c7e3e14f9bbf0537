#pragma once
// The drawer of a grid over one or two axes: a main line at every position of an axis, laid out
// from the axis's default position (where the origin line stands) towards both edges, and evenly
// spaced subdivision lines between main lines. Lines are one-pixel line operations in main,
// origin or subdivision style. Main thread.
#include <cstdint>

#include "framework/appengine/widgets/CListenerSet.h"
#include "framework/core/core/CColor.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"
#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CGridGraphics : public Graphics::C2DGraphicsBase {
public:
    // The configurations outlive the drawer: x gives the vertical lines, y the horizontal ones.
    CGridGraphics(Controls::CParamViewerConfig& xConfig, Controls::CParamViewerConfig& yConfig);
    ~CGridGraphics() override;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return true; }

    void SetShowXLines(bool show);
    void SetShowYLines(bool show);
    void SetColor(const Core::CColor& color);
    void SetPenStyle(int style);
    void SetLineWidth(double width);
    void SetOriginColor(const Core::CColor& color);
    void SetOriginPenStyle(int style);
    void SetOriginLineWidth(double width);
    void SetSubdivColor(const Core::CColor& color);
    void SetSubdivPenStyle(int style);
    void SetSubdivLineWidth(double width);
    void SetXSubdivCount(std::int32_t count);
    void SetYSubdivCount(std::int32_t count);
    [[nodiscard]] std::int32_t GetXSubdivCount() const { return m_xSubdivCount; }
    [[nodiscard]] std::int32_t GetYSubdivCount() const { return m_ySubdivCount; }
    [[nodiscard]] bool GetShowXLines() const { return m_showX; }
    [[nodiscard]] bool GetShowYLines() const { return m_showY; }
    [[nodiscard]] double GetLineWidth() const { return m_main.width; }
    [[nodiscard]] double GetOriginLineWidth() const { return m_origin.width; }
    [[nodiscard]] double GetSubdivLineWidth() const { return m_subdiv.width; }
    [[nodiscard]] const Core::CColor& GetOriginColor() const { return m_origin.color; }
    [[nodiscard]] const Core::CColor& GetSubdivColor() const { return m_subdiv.color; }

    [[nodiscard]] std::int32_t GetXExtraPixels() const;
    [[nodiscard]] std::int32_t GetYExtraPixels() const;
    [[nodiscard]] Core::IEventProvider& GetExtraPixelsEvent() { return m_extraPixels; }

private:
    struct SStyle {
        Core::CColor color;
        int penStyle = 0;
        double width = 1.0;
    };
    // One axis's lines in pixels: where position p lands, and the step between main lines.
    struct SAxis {
        int extent = 0;
        bool vertical = false;
        double step = 0.0;
        double spacing = 0.0;
        double origin = 0.0;
        int subdivisions = 0;
    };
    [[nodiscard]] static int PixelOf(const SAxis& axis, double position);
    [[nodiscard]] static bool ComputeAxis(const Controls::CParamViewerConfig& config, int extent, int subdivisions, SAxis& axis);
    void UseStyle(Graphics::IDrawSurface& surface, const SStyle& style) const;
    void DrawLineAt(Graphics::IDrawSurface& surface, const SAxis& axis, int pixel) const;
    // The subdivisions on one side of a main line (direction +1 towards larger pixels).
    void DrawSubdivisions(Graphics::IDrawSurface& surface, const SAxis& axis, int mainPixel, int direction, bool main);
    void DrawPass(Graphics::IDrawSurface& surface, const SAxis& axis, int direction);
    void SetStyleColor(SStyle& style, const Core::CColor& color);
    template <class T>
    void Store(T& field, T value);

    Controls::CParamViewerConfig& m_xConfig;
    Controls::CParamViewerConfig& m_yConfig;
    bool m_showX = true;
    bool m_showY = true;
    SStyle m_main;
    SStyle m_origin;
    SStyle m_subdiv;
    Core::CEventProvider m_extraPixels;
    std::int32_t m_xSubdivCount = 0;
    std::int32_t m_ySubdivCount = 0;
    double m_opacity = 1.0;
    int m_width = 0;
    int m_height = 0;
    CListenerSet m_listeners;
};

} // namespace Vesk::DataModel::GUIWidgets
