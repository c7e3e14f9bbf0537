/*
 * Keeps a tree of scene nodes and passes changes up it. Each node listens to its children's change
 * events and repeats them as its own while it is visible, so a change climbs to the root unless a
 * hidden node stops it. Drawing goes the other way, from a node down to its visible children.
 */
#include "framework/graphics/opengl/C3DObjectBase.h"
#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace Vesk::GUI::OpenGL {

C3DObjectBase::C3DObjectBase() : m_childChanged(this, &C3DObjectBase::OnChildChanged) {}

C3DObjectBase::~C3DObjectBase()
{
    // Listening ends before the children are deleted, so nothing they fire while going reaches
    // this object.
    for (std::unique_ptr<I3DObject>& child : m_children)
        child->GetChangeEvent().RemoveListenerRef(m_childChanged);
    m_children.clear();
}

void C3DObjectBase::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Hiding fires as well, since the object has to vanish from the picture.
    m_changeEvent.Notify();
}

void C3DObjectBase::SetOpacity(float opacity)
{
    // NaN is no opacity: it keeps the stored one.
    if (std::isnan(opacity))
        return;
    opacity = std::clamp(opacity, 0.0F, 1.0F);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    if (m_visible)
        m_changeEvent.Notify();
}

void C3DObjectBase::SetPosition(float x, float y, float z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    if (m_visible)
        m_changeEvent.Notify();
}

void C3DObjectBase::Draw()
{
    glPushMatrix();
    glTranslatef(m_x, m_y, m_z);
    DrawObject();
    // Still inside the pushed matrix, so positions add up: a child at x 5 under a parent at x 10
    // draws at 15, unless DrawObject moves the matrix.
    for (std::unique_ptr<I3DObject>& child : m_children) {
        if (child->IsVisible())
            child->Draw();
    }
    glPopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child, I3DObject* before)
{
    const auto holds = [this](const I3DObject* object) {
        return std::find_if(m_children.begin(), m_children.end(),
                            [object](const std::unique_ptr<I3DObject>& c) { return c.get() == object; });
    };
    // A refused child is not taken over; it stays with the caller.
    if (!child || child == this || holds(child) != m_children.end())
        return;
    child->GetChangeEvent().AddListenerRef(m_childChanged);
    m_children.emplace(before ? holds(before) : m_children.end(), child);
    m_changeEvent.Notify();
}

void C3DObjectBase::OnChildChanged()
{
    Invalidate();
}

void C3DObjectBase::Invalidate()
{
    if (m_visible)
        m_changeEvent.Notify();
}

} // namespace Vesk::GUI::OpenGL
