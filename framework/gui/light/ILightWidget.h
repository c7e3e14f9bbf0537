#pragma once
// A windowless widget: a node of a tree that owns a graphics object, sits at a position in its
// parent and draws, hit-tests and receives input through the native widget that hosts the tree.
// Main thread (every operation).
#include "framework/core/containers/I2WaysIterator.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/graphics/I2DGraphics.h"
#include "framework/gui/IWidgetBase.h"

namespace Vesk::GUI {

class CLightWidget;
class IInputManager;
class IKeyboardTarget;
class IMouseTarget;

class ILightWidget : public virtual IWidgetBase {
public:
    // The parent's manager when there is a parent, else the own one (set on a hosted root only).
    [[nodiscard]] virtual IInputManager* GetInputManager() = 0;
    // Makes the widget a root hosted by host; the adapter calls it on its root.
    virtual void SetHost(IWidget* host, IInputManager* inputManager) = 0;
    // {0, 0} without a host; otherwise the position in the host converted to the screen.
    [[nodiscard]] virtual Core::C2DPoint GetScreenPosition() = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetVisibilityChangedEvent() = 0;
    // Notifies the provider here, then on every descendant.
    virtual void NotifyVisibilityChanged() = 0;
    virtual void NotifyPositionChanged() = 0;
    [[nodiscard]] virtual ILightWidget* GetParent() = 0;
    // The widget as the tree's own kind, or null for a widget of another kind: the tree tells its
    // own nodes without a cast from the virtual base.
    [[nodiscard]] virtual CLightWidget* AsLightWidget() { return nullptr; }
    // Moves the widget into parent (null detaches it) just above the sibling above (null: on top).
    // Ownership 1 lets the parent delete the widget; with 0 the caller detaches it before deleting it.
    virtual void SetParent(ILightWidget* parent, int ownership, ILightWidget* above) = 0;
    // Adds a child, or only changes its ownership when it already is one.
    virtual void AddChild(ILightWidget* child, int ownership, ILightWidget* above) = 0;
    // Answers the ownership the child had (0 when it was not a child); never deletes it.
    virtual int RemoveChild(ILightWidget* child) = 0;
    // Deletes the owned children and detaches the others.
    virtual void RemoveAllChildren() = 0;
    // Over the children from the lowest to the topmost (Last and Previous walk back); reads the
    // child list live. The caller deletes it.
    [[nodiscard]] virtual Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() = 0;
    // The widget's own graphics object.
    [[nodiscard]] virtual Graphics::I2DGraphics& GetGraphics() = 0;
    [[nodiscard]] virtual const Graphics::I2DGraphics& GetConstGraphics() const = 0;
    // The widget and all its descendants as one graphics object (what a parent or the host draws).
    [[nodiscard]] virtual Graphics::I2DGraphics& GetDrawGraphics() = 0;
    [[nodiscard]] virtual const Graphics::I2DGraphics& GetConstDrawGraphics() const = 0;
    [[nodiscard]] virtual IKeyboardTarget& GetKeyboardTarget() = 0;
    [[nodiscard]] virtual IMouseTarget& GetMouseTarget() = 0;
    // Null unless the point hits the widget; otherwise its registered source or target there.
    [[nodiscard]] virtual IDragDropSource* GetDragSource(const Core::C2DPoint& point) = 0;
    [[nodiscard]] virtual IDragDropTarget* GetDropTarget(const Core::C2DPoint& point) = 0;
    [[nodiscard]] virtual Core::TIValue<EWidgetState>& GetStateValue() = 0;
    // A buffered widget keeps its subtree in a bitmap between paints.
    virtual void SetBuffered(bool buffered) = 0;
    [[nodiscard]] virtual bool IsBuffered() const = 0;
    // The compositing operator of the draw settings (2: over).
    virtual void SetDrawOperator(int drawOperator) = 0;
    [[nodiscard]] virtual int GetDrawOperator() const = 0;
};

} // namespace Vesk::GUI
