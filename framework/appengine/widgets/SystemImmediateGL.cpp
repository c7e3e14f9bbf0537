/*
 * Passes each drawing call straight to the matching OpenGL function, converting only the enum
 * arguments, through one shared object.
 */
#include "framework/appengine/widgets/IImmediateGL.h"

#include <GL/gl.h>

namespace Vesk::DataModel::GUIWidgets {

namespace {

class CSystemImmediateGL : public IImmediateGL {
public:
    void Begin(std::uint32_t mode) override { glBegin(static_cast<GLenum>(mode)); }
    void End() override { glEnd(); }
    void Vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
    void Color(float red, float green, float blue, float alpha) override { glColor4f(red, green, blue, alpha); }
    // OpenGL rejects this call between Begin and End, so set the mode before a primitive starts.
    void PolygonMode(std::uint32_t face, std::uint32_t mode) override
    {
        glPolygonMode(static_cast<GLenum>(face), static_cast<GLenum>(mode));
    }
};

} // namespace

// The local static is built on the first call, and every caller gets the same object.
IImmediateGL& SystemImmediateGL()
{
    static CSystemImmediateGL sink;
    return sink;
}

} // namespace Vesk::DataModel::GUIWidgets
