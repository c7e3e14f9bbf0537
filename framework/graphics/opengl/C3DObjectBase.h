#pragma once
// The state every scene object shares: visibility, opacity, position, owned children in drawing
// order and the change event that tells the view to redraw. A change below a visible object
// reaches its own change event; below a hidden one it stays silent until the object is shown.
// Main thread.
#include "framework/core/core/VeskAssert.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/graphics/opengl/I3DObject.h"
#include <memory>
#include <vector>

namespace Vesk::GUI::OpenGL {

class C3DObjectBase : public virtual I3DObject {
public:
    C3DObjectBase();
    // Stops listening to the children and deletes them.
    ~C3DObjectBase() override;
    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;

    void SetVisible(bool visible) override;
    [[nodiscard]] bool IsVisible() const override { return m_visible; }
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override { return m_opacity; }
    void SetPosition(float x, float y, float z) override;
    void Draw() override;
    // A null child, the object itself or a child it holds already is refused (nothing changes).
    void AddChild(I3DObject* child, I3DObject* before) override;
    [[nodiscard]] Core::IEventProvider& GetChangeEvent() override { return m_changeEvent; }

    // Draws the object itself with the current OpenGL state (its children draw after it).
    virtual void DrawObject() = 0;

    [[nodiscard]] float GetPositionX() const { return m_x; }
    [[nodiscard]] float GetPositionY() const { return m_y; }
    [[nodiscard]] float GetPositionZ() const { return m_z; }
    // The children in drawing order.
    [[nodiscard]] int GetChildCount() const { return static_cast<int>(m_children.size()); }
    [[nodiscard]] I3DObject* GetChild(int index) const
    {
        VESK_ASSERT(index >= 0 && index < GetChildCount());
        return m_children[static_cast<size_t>(index)].get();
    }

protected:
    // Fires the change event while the object is visible: its drawing changed.
    void Invalidate();

private:
    void OnChildChanged();

    Core::TCommand<C3DObjectBase> m_childChanged;
    float m_opacity = 1.0F;
    bool m_visible = true;
    float m_x = 0.0F;
    float m_y = 0.0F;
    float m_z = 0.0F;
    Core::CEventProvider m_changeEvent;
    std::vector<std::unique_ptr<I3DObject>> m_children;
};

} // namespace Vesk::GUI::OpenGL
