#pragma once
#include "framework/core/events/IEventProvider.h"

namespace Vesk::GUI::OpenGL {

// A node of a 3D view's scene: drawn with OpenGL inside the view's drawing, with the view's
// context current. Main thread (every operation).
class I3DObject {
public:
    // Stores the value and fires the change event when it changes.
    virtual void SetVisible(bool visible) = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
    // Clamped to 0 to 1; a change fires the change event while the object is visible.
    virtual void SetOpacity(float opacity) = 0;
    [[nodiscard]] virtual float GetOpacity() const = 0;
    // The translation applied before the object and its children draw; fires the change event once
    // while the object is visible.
    virtual void SetPosition(float x, float y, float z) = 0;
    // Draws the object, then its visible children, translated by the position.
    virtual void Draw() = 0;
    // Takes ownership of the child and inserts it before the given child (at the end when that is
    // null or not a child); fires the change event.
    virtual void AddChild(I3DObject* child, I3DObject* before) = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetChangeEvent() = 0;
    virtual ~I3DObject() = default;
};

} // namespace Vesk::GUI::OpenGL
