#include "framework/gui/opengl/CGUI3DObjectViewer.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::GUI::OpenGL {

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* root) : m_root(root), m_redraw(this, &CGUI3DObjectViewer::InvalidateAll)
{
    VESK_ASSERT(m_root);
    if (m_root)
        m_root->GetChangeEvent().AddListenerRef(m_redraw);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer()
{
    // The view goes first: nothing may draw the tree once it is gone.
    if (GetView())
        Destroy();
    if (m_root)
        m_root->GetChangeEvent().RemoveListenerRef(m_redraw);
    delete m_root;
}

void CGUI3DObjectViewer::DrawObjects()
{
    if (m_root && m_root->IsVisible())
        m_root->Draw();
}

} // namespace Vesk::GUI::OpenGL
