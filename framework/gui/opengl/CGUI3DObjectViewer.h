#pragma once
// An OpenGL widget that draws a tree of 3D objects and redraws whenever the tree reports a change
// (a change under a hidden object stays silent until it is shown). Owns the root and with it the
// whole tree. Main thread.
#include "framework/core/events/TCommand.h"
#include "framework/graphics/opengl/I3DObject.h"
#include "framework/gui/opengl/COpenGLWidget.h"

namespace Vesk::GUI::OpenGL {

class CGUI3DObjectViewer : public COpenGLWidget {
public:
    // Takes ownership of the root (not null).
    explicit CGUI3DObjectViewer(I3DObject* root);
    ~CGUI3DObjectViewer() override;

    // The root, when visible.
    void DrawObjects() override;
    [[nodiscard]] I3DObject* GetRoot() const { return m_root; }

private:
    I3DObject* m_root;
    Core::TCommand<CGUI3DObjectViewer> m_redraw;
};

} // namespace Vesk::GUI::OpenGL
