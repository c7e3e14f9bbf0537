#pragma once
#include "framework/graphics/opengl/C3DObjectBase.h"

namespace Vesk::GUI::OpenGL {

// The plain grouping node (a view's scene root): draws nothing itself, only its children.
// Main thread.
class C3DCompositeObject : public C3DObjectBase {
public:
    void DrawObject() override {}
};

} // namespace Vesk::GUI::OpenGL
