#pragma once
// A model surface drawn as a coloured mesh of quads (as points, as a wireframe or solid): column
// by column along the X axis, row by row along Y, the height of each grid point being the
// surface's Z value position and its colour the colour scale at that position. An axis without a
// positions count has 128 positions; counts above kMaxPositions are drawn with kMaxPositions, so
// that a skin's count never makes the row buffers grow beyond that. The previous column's values
// and colours are kept between frames. The viewer's change redraws. Main thread.
#include "framework/appengine/widgets/C3DObjectGL.h"
#include "framework/appengine/widgets/CColorGradient.h"
#include "framework/datamodel/controls/CCurveViewer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vesk::DataModel::GUIWidgets {

enum E3DDrawStyle : std::int32_t { k3DDrawPoints = 0, k3DDrawWireframe = 1, k3DDrawSolid = 2 };

class C3DColorSurface : public C3DObjectGL {
public:
    static constexpr int kDefaultPositions = 128;
    static constexpr int kMaxPositions = 4096;

    C3DColorSurface();
    ~C3DColorSurface() override;

    void DrawObject() override;

    [[nodiscard]] Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }
    void SetLowColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void SetHighColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Any value is stored; 0 and 1 draw points and lines, every other value fills.
    void SetDrawStyle(std::int32_t style);
    [[nodiscard]] std::int32_t GetDrawStyle() const { return m_drawStyle; }

private:
    // The grid of one frame: counts, steps and start positions.
    struct SGrid {
        int nx, ny;
        double dx, dy, x0, y0;
    };
    [[nodiscard]] SGrid MakeGrid() const;
    // Values and colours of the column at x into the two rows.
    void SampleColumn(const SGrid& grid, double x, std::vector<double>& values, std::vector<std::array<double, 3>>& colors);
    void EmitVertex(double x, double y, double value, const std::array<double, 3>& color);

    Controls::CSurfaceViewer m_viewer;
    Core::CColor m_low{0, 0, 0};
    Core::CColor m_high{255, 255, 255};
    std::int32_t m_drawStyle = k3DDrawSolid;
    CColorGradient m_gradient;
    std::vector<double> m_values;
    std::vector<std::array<double, 3>> m_colors;
    std::vector<double> m_nextValues;
    std::vector<std::array<double, 3>> m_nextColors;
};

} // namespace Vesk::DataModel::GUIWidgets
