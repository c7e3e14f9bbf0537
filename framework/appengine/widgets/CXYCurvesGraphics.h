#pragma once
// The drawer of two curves plotted against each other: a parameter t runs over both curves' x
// axes, the first curve's value gives the horizontal coordinate and the second's the vertical one.
// The points are drawn as squares of the line width (dots) or joined by segments (curve). Main
// thread.
#include <cstdint>

#include "framework/appengine/widgets/CListenerSet.h"
#include "framework/core/core/CColor.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/controls/IFunctionViewers.h"
#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CXYCurvesGraphics : public Graphics::C2DGraphicsBase {
public:
    static constexpr int kDots = 0;
    static constexpr int kCurve = 1;

    CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer);
    ~CXYCurvesGraphics() override;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return true; }

    void SetColor(const Core::CColor& color);
    void SetPenStyle(int style);
    void SetGraphStyle(std::int32_t style);
    void SetPositionsCount(std::int32_t count);
    void SetAntiAlias(bool on);
    // 0 is stored without a redraw.
    void SetAntiAliasMode(int mode);
    void SetLineWidth(double width);
    [[nodiscard]] std::int32_t GetGraphStyle() const { return m_graphStyle; }
    [[nodiscard]] std::int32_t GetPositionsCount() const { return m_positionsCount; }
    [[nodiscard]] bool GetAntiAlias() const { return m_antiAlias; }
    [[nodiscard]] int GetAntiAliasMode() const { return m_antiAliasMode; }
    [[nodiscard]] double GetLineWidth() const { return m_lineWidth; }
    [[nodiscard]] const Core::CColor& GetColor() const { return m_color; }

    [[nodiscard]] std::int32_t GetXExtraPixels() const;
    [[nodiscard]] std::int32_t GetYExtraPixels() const;
    [[nodiscard]] Core::IEventProvider& GetExtraPixelsEvent() { return m_extraPixels; }

private:
    template <class T>
    void Store(T& field, T value);

    Controls::ICurveViewer& m_xViewer;
    Controls::ICurveViewer& m_yViewer;
    Core::CColor m_color;
    int m_penStyle = 0;
    std::int32_t m_graphStyle = kDots;
    Core::CEventProvider m_extraPixels;
    bool m_antiAlias = false;
    int m_antiAliasMode = 6;
    std::int32_t m_positionsCount = 1024;
    double m_opacity = 1.0;
    double m_lineWidth = 1.0;
    CListenerSet m_listeners;
};

} // namespace Vesk::DataModel::GUIWidgets
