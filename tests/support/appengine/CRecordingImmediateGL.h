#pragma once
// An immediate-mode sink for the skin's 3D objects that records every call: the primitives begun,
// the vertices with the colour current at each, the colours and the polygon modes.
#include "framework/appengine/widgets/IImmediateGL.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vesk::TestSupport {

class CRecordingGL : public DataModel::GUIWidgets::IImmediateGL {
public:
    using V3 = std::array<float, 3>;

    void Begin(std::uint32_t mode) override { begins.push_back(mode); }
    void End() override { ++ends; }
    void Vertex(float x, float y, float z) override
    {
        vertices.push_back({x, y, z});
        vertexColors.push_back(color);
    }
    void Color(float red, float green, float blue, float alpha) override
    {
        color = {red, green, blue, alpha};
        colors.push_back(color);
    }
    void PolygonMode(std::uint32_t face, std::uint32_t mode) override { polygonModes.push_back({face, mode}); }

    std::vector<std::uint32_t> begins;
    int ends = 0;
    std::vector<V3> vertices;
    std::array<float, 4> color{};
    std::vector<std::array<float, 4>> colors;
    std::vector<std::array<float, 4>> vertexColors;
    std::vector<std::array<std::uint32_t, 2>> polygonModes;
};

} // namespace Vesk::TestSupport
