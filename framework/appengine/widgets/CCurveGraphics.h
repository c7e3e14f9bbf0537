#pragma once
// The drawer of a curve graph: samples the viewer's curve along its x axis and draws it as a line,
// as bars from the value axis's default or as an area filled down to it, horizontally or, when
// the viewer is vertical, with the x axis running down the widget. Only the samples of the clip
// window (plus one step on each side) are computed; a high-density line keeps one vertical
// segment per pixel column. Main thread.
#include <cstdint>

#include "framework/appengine/widgets/CListenerSet.h"
#include "framework/core/core/CColor.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/controls/IFunctionViewers.h"
#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CCurveGraphics : public Graphics::C2DGraphicsBase {
public:
    static constexpr int kLine = 0;
    static constexpr int kBargraph = 1;
    static constexpr int kFilled = 2;

    explicit CCurveGraphics(Controls::ICurveViewer& viewer);
    ~CCurveGraphics() override;

    void Draw(Graphics::IDrawSurface& surface) override;
    // As for a horizontal graph: near the line (line style), or between the curve and the base.
    bool HitTest(const Core::C2DPoint& point) override;
    // Stored without a redraw; applied as the colour's alpha.
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return true; }

    void SetColor(const Core::CColor& color);
    void SetPenStyle(int style);
    void SetGraphStyle(int style);
    void SetSampleRate(float rate);
    void SetAntiAlias(bool on);
    // 4 fast, 6 best; 0 is stored without a redraw.
    void SetAntiAliasMode(int mode);
    void SetLineWidth(double width);
    void SetHighDensityMode(bool on);
    [[nodiscard]] bool GetAntiAlias() const { return m_antiAlias; }
    [[nodiscard]] int GetAntiAliasMode() const { return m_antiAliasMode; }
    [[nodiscard]] int GetGraphStyle() const { return m_graphStyle; }
    [[nodiscard]] int GetPenStyle() const { return m_penStyle; }
    [[nodiscard]] double GetLineWidth() const { return m_lineWidth; }
    [[nodiscard]] float GetSampleRate() const { return m_sampleRate; }
    [[nodiscard]] bool GetHighDensityMode() const { return m_highDensity; }
    [[nodiscard]] const Core::CColor& GetColor() const { return m_color; }

    [[nodiscard]] std::int32_t GetXExtraPixels() const;
    [[nodiscard]] std::int32_t GetYExtraPixels() const;
    [[nodiscard]] Core::IEventProvider& GetExtraPixelsEvent() { return m_extraPixels; }

private:
    // The sampling of one draw, in the transformed space (x along the curve's axis).
    struct SSampling {
        int count = 0;
        double step = 0.0;
        int length = 0;
        int valueLength = 0;
        int first = 0;
        double end = 0.0;
    };
    [[nodiscard]] bool ComputeSampling(SSampling& sampling) const;
    void ApplyPenAndSpace(Graphics::IDrawSurface& surface);
    void FindWindow(Graphics::IDrawSurface& surface, SSampling& sampling) const;
    [[nodiscard]] double ValueAt(const SSampling& sampling, double x) const;
    [[nodiscard]] double BaseValue(const SSampling& sampling) const;
    void DrawPlainLine(Graphics::IDrawSurface& surface, const SSampling& sampling, bool filled);
    void DrawHighDensityLine(Graphics::IDrawSurface& surface, const SSampling& sampling);
    void DrawBars(Graphics::IDrawSurface& surface, const SSampling& sampling);
    template <class T>
    void Store(T& field, T value);

    Controls::ICurveViewer& m_viewer;
    Core::CColor m_color;
    int m_penStyle = 0;
    int m_graphStyle = kLine;
    Core::CEventProvider m_extraPixels;
    float m_sampleRate = 1.0f;
    double m_opacity = 1.0;
    bool m_antiAlias = false;
    int m_antiAliasMode = 6;
    bool m_highDensity = false;
    double m_lineWidth = 1.0;
    CListenerSet m_listeners;
};

} // namespace Vesk::DataModel::GUIWidgets
