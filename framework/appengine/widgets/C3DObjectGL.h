#pragma once
// What the skin's 3D objects share: the immediate-mode sink they draw through (the platform's
// OpenGL unless a test gives another) and the invalidation that their model viewers trigger.
// Main thread.
#include "framework/appengine/widgets/IImmediateGL.h"
#include "framework/core/events/TCommand.h"
#include "framework/graphics/opengl/C3DObjectBase.h"

namespace Vesk::DataModel::GUIWidgets {

class C3DObjectGL : public GUI::OpenGL::C3DObjectBase {
public:
    C3DObjectGL() = default;

    // The sink (not owned, outlives the object); null goes back to the platform's OpenGL.
    void SetImmediateGL(IImmediateGL* gl) { m_gl = gl != nullptr ? gl : &SystemImmediateGL(); }

protected:
    [[nodiscard]] IImmediateGL& GL() const { return *m_gl; }
    // A command that invalidates the object, for the events of what it shows.
    Core::ICommand& InvalidateCommand() { return m_invalidate; }

private:
    void OnSourceChanged() { Invalidate(); }

    IImmediateGL* m_gl = &SystemImmediateGL();
    Core::TCommand<C3DObjectGL> m_invalidate{this, &C3DObjectGL::OnSourceChanged};
};

} // namespace Vesk::DataModel::GUIWidgets
