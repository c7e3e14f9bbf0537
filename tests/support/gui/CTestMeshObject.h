#pragma once
// A scene object that draws flat-coloured triangles from a vertex array (x, y, z per corner) in
// its colour at its opacity, counting its draws: enough to see where a 3D view draws, and to load
// one with many triangles.
#include "framework/graphics/opengl/C3DObjectBase.h"
#include <GL/gl.h>
#include <utility>
#include <vector>

namespace Vesk::TestSupport {

class CTestMeshObject : public GUI::OpenGL::C3DObjectBase {
public:
    CTestMeshObject(std::vector<float> corners, float red, float green, float blue)
        : m_corners(std::move(corners)), m_red(red), m_green(green), m_blue(blue)
    {
    }
    void DrawObject() override
    {
        ++draws;
        glColor4f(m_red, m_green, m_blue, GetOpacity());
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_corners.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_corners.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    [[nodiscard]] const std::vector<float>& GetCorners() const { return m_corners; }

    int draws = 0;

private:
    std::vector<float> m_corners;
    float m_red;
    float m_green;
    float m_blue;
};

// One triangle around the origin in the plane z = 0, half a unit across.
inline std::vector<float> CentredTriangle()
{
    return {-0.5F, -0.4F, 0.0F, 0.5F, -0.4F, 0.0F, 0.0F, 0.5F, 0.0F};
}

} // namespace Vesk::TestSupport
