#pragma once
// A 3D curve whose x and y coordinates come from two model curves: sample i of n runs along both
// curves' X axes at once and becomes the vertex (x curve's value position, y curve's value
// position, the mean of the two X positions). The curve is drawn as line segments in the object's
// colour, with a translucent ribbon (half the opacity) down to the line through the two curves'
// default values. Samples are computed as they are sent (nothing is stored, whatever the count).
// Either viewer's change redraws. Main thread.
#include "framework/appengine/widgets/C3DObjectGL.h"
#include "framework/datamodel/controls/CCurveViewer.h"

#include <array>
#include <cstdint>

namespace Vesk::DataModel::GUIWidgets {

class C3DXYZCurves : public C3DObjectGL {
public:
    static constexpr std::int32_t kDefaultPositionsCount = 1024;

    C3DXYZCurves();
    ~C3DXYZCurves() override;

    void DrawObject() override;

    [[nodiscard]] Controls::CCurveViewer& GetXCurveViewer() { return m_xViewer; }
    [[nodiscard]] Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }
    // Red, green and blue bytes.
    void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Counts of 1 or less draw nothing.
    void SetPositionsCount(std::int32_t count);
    [[nodiscard]] std::int32_t GetPositionsCount() const { return m_positionsCount; }

private:
    // The sampling of one frame: the two X ranges and the count.
    struct SSampling {
        double xs, xe, ys, ye;
        std::int32_t n;
    };
    using Vertex = std::array<float, 3>;
    [[nodiscard]] SSampling BeginSampling() const;
    [[nodiscard]] Vertex VertexAt(const SSampling& sampling, std::int32_t i) const;
    void DrawLines(const SSampling& sampling);
    void DrawRibbon(const SSampling& sampling);

    Controls::CCurveViewer m_xViewer;
    Controls::CCurveViewer m_yViewer;
    std::array<std::uint8_t, 3> m_color{0, 0, 0};
    std::int32_t m_positionsCount = kDefaultPositionsCount;
};

} // namespace Vesk::DataModel::GUIWidgets
