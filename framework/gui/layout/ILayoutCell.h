#pragma once
// A cell of a layout tree: it has a size and a position inside its parent, limits, a scaling, an
// offset and a shown flag, and lays itself (and its subtree) out when asked or, with automatic
// layout on, whenever something changes. Sizes, positions and offsets are in the cell's own units;
// origins are in host pixels. Main thread (every operation).
#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/C2DRealPoint.h"
#include "framework/core/core/C2DSize.h"
#include "framework/core/core/C2DVector.h"
#include "framework/graphics/I2DSize.h"

namespace Vesk::Layout {

class IGroupLayoutCell;
class ILayoutOptions;

class ILayoutCell : public virtual Graphics::I2DSize {
public:
    // Sets the size the layout computed (clamped, fixed dimensions kept).
    void SetSize(const Core::C2DSize& size) override = 0;
    // Empties the subtree; owned cells are deleted.
    virtual void RemoveAllChildren() = 0;
    // Lays the cell out as the root of a tree, its content starting at origin.
    virtual void Place(const Core::C2DRealPoint& origin) = 0;
    // Place at the stored origin.
    virtual void Relayout() = 0;
    // Computes the size from the children and options when it is dirty.
    virtual void UpdateSize() = 0;
    virtual void ApplyVisibility(bool parentVisible) = 0;
    // Gives the cell its origin (host pixels) and its position inside its parent, and places the
    // children. A cell not shown in its tree arranges its children at (0, 0) and changes nothing.
    virtual void Arrange(const Core::C2DRealPoint& origin, const Core::C2DPoint& position) = 0;
    [[nodiscard]] virtual ILayoutCell* GetParentCell() const = 0;
    // Called by the parent that takes the cell in (and with nulls by the one that lets it go); called
    // again with the same parent when a change above the cell alters what it derives from its
    // ancestry (the effective scaling).
    virtual void SetParentCell(IGroupLayoutCell* parent, ILayoutOptions* options) = 0;
    virtual void Detach() = 0;
    virtual void Show(bool show) = 0;
    [[nodiscard]] virtual bool IsShown() const = 0;
    [[nodiscard]] virtual bool IsShownInTree() const = 0;
    virtual void SetScaling(double scaling) = 0;
    [[nodiscard]] virtual double GetScaling() const = 0;
    [[nodiscard]] virtual double GetEffectiveScaling() const = 0;
    virtual void SetAutoLayout(bool on, bool now) = 0;
    [[nodiscard]] virtual bool IsAutoLayout() const = 0;
    virtual void RequestLayout() = 0;
    // Returns the previous state.
    virtual bool SetNotificationsEnabled(bool enabled) = 0;
    virtual void BeginLayoutChange() = 0;
    virtual void EndLayoutChange() = 0;
    [[nodiscard]] virtual Core::C2DPoint GetPosition() const = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetPositionChangedEvent() = 0;
    virtual void SetFixedSize(const Core::C2DSize& size) = 0;
    virtual void SetFixedHeight(const Core::C2DSize& size) = 0;
    virtual void SetFixedWidth(const Core::C2DSize& size) = 0;
    // A negative dimension has no limit.
    virtual void SetMaxSize(const Core::C2DSize& size) = 0;
    [[nodiscard]] virtual Core::C2DSize GetMaxSize() const = 0;
    virtual void SetMinSize(const Core::C2DSize& size) = 0;
    [[nodiscard]] virtual Core::C2DSize GetMinSize() const = 0;
    [[nodiscard]] virtual Core::C2DVector GetOffset() const = 0;
    virtual void SetOffset(const Core::C2DVector& offset) = 0;
};

} // namespace Vesk::Layout
