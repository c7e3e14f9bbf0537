#pragma once
// The immediate-mode OpenGL calls the skin's 3D objects draw with: primitives, vertices, colours
// and the polygon mode. The objects send them to the platform's OpenGL (SystemImmediateGL) unless
// they are given another sink, which tests use to record what an object draws. Main thread, with
// the 3D view's context current.
#include <cstdint>

namespace Vesk::DataModel::GUIWidgets {

class IImmediateGL {
public:
    // mode: an OpenGL primitive (GL_LINES, GL_QUADS, ...).
    virtual void Begin(std::uint32_t mode) = 0;
    virtual void End() = 0;
    virtual void Vertex(float x, float y, float z) = 0;
    virtual void Color(float red, float green, float blue, float alpha) = 0;
    // face and mode as glPolygonMode takes them.
    virtual void PolygonMode(std::uint32_t face, std::uint32_t mode) = 0;
    virtual ~IImmediateGL() = default;
};

// The sink that forwards every call to the OpenGL context current on the calling thread; it holds
// no state.
[[nodiscard]] IImmediateGL& SystemImmediateGL();

} // namespace Vesk::DataModel::GUIWidgets
