#pragma once
// Grid lines in the three planes through an origin: one axis configuration each for x, y and z,
// whose parameter's default value gives the origin's coordinate. Lines run from the origin
// towards both ends of each axis, one step (1 / (positions - 1)) apart, in a fixed light grey. An
// axis without a positions count has 11 positions; an axis of one position draws no grid at all.
// A change of any axis redraws. Main thread.
#include "framework/appengine/widgets/C3DObjectGL.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"

#include <array>

namespace Vesk::DataModel::GUIWidgets {

class C3DGrid : public C3DObjectGL {
public:
    static constexpr int kDefaultPositions = 11;
    static constexpr float kLineGrey = 225.0F / 255.0F;

    C3DGrid();
    ~C3DGrid() override;

    void DrawObject() override;

    [[nodiscard]] Controls::CParamViewerConfig& GetXConfig() { return m_configs[0]; }
    [[nodiscard]] Controls::CParamViewerConfig& GetYConfig() { return m_configs[1]; }
    [[nodiscard]] Controls::CParamViewerConfig& GetZConfig() { return m_configs[2]; }

private:
    // Start, end, origin and step of one axis.
    struct SAxis {
        double start, end, origin, step;
    };
    // False when the axis has one position or fewer.
    [[nodiscard]] static bool MakeAxis(const Controls::CParamViewerConfig& config, SAxis& axis);
    // The two lines at each grid coordinate c of axis a: line(c) is called with the coordinate.
    template <class Lines>
    static void ForEachCoordinate(const SAxis& a, Lines&& lines);
    void Line(float x0, float y0, float z0, float x1, float y1, float z1);

    std::array<Controls::CParamViewerConfig, 3> m_configs;
};

} // namespace Vesk::DataModel::GUIWidgets
