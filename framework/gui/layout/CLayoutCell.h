#pragma once
// The shared part of every layout cell: size and limits, position, scaling, visibility, the
// notifications and the automatic layout. The kind of cell supplies RemoveAllChildren, UpdateSize
// and Arrange. A change deep in a tree climbs only as far as sizes change: the first ancestor whose
// size stays the same re-arranges its subtree in place. Main thread.
#include "framework/core/core/CDirty.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/ILayoutCell.h"

namespace Vesk::Layout {

class CLayoutCell : public virtual ILayoutCell {
public:
    // One child of a group or a table row: the child, the parent's own copy of its options and the
    // ownership (1: the parent deletes the child).
    class CLayoutElement {
    public:
        CLayoutElement(ILayoutCell* cell, const CLayoutOptions& cellOptions, int cellOwnership)
            : child(cell), options(cellOptions), ownership(cellOwnership)
        {
        }
        ILayoutCell* child;
        CLayoutOptions options;
        int ownership;
    };

    // Detached, shown, automatic layout off, the size dirty.
    CLayoutCell() { m_sizeDirty.SetDirty(); }
    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;
    // A cell still in a parent leaves it, so the parent never holds a destroyed child.
    ~CLayoutCell() override;

    [[nodiscard]] Core::C2DSize GetSize() const override { return m_size; }
    [[nodiscard]] Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChanged; }
    void SetSize(const Core::C2DSize& size) override;
    void Place(const Core::C2DRealPoint& origin) override;
    void Relayout() override;
    void ApplyVisibility(bool) override {}
    [[nodiscard]] ILayoutCell* GetParentCell() const override;
    void SetParentCell(IGroupLayoutCell* parent, ILayoutOptions* options) override;
    void Detach() override;
    void Show(bool show) override;
    [[nodiscard]] bool IsShown() const override { return m_shown; }
    [[nodiscard]] bool IsShownInTree() const override;
    void SetScaling(double scaling) override;
    [[nodiscard]] double GetScaling() const override { return m_scaling; }
    [[nodiscard]] double GetEffectiveScaling() const override;
    void SetAutoLayout(bool on, bool now) override;
    [[nodiscard]] bool IsAutoLayout() const override { return m_autoLayout; }
    void RequestLayout() override;
    bool SetNotificationsEnabled(bool enabled) override;
    void BeginLayoutChange() override;
    void EndLayoutChange() override;
    [[nodiscard]] Core::C2DPoint GetPosition() const override { return m_position; }
    [[nodiscard]] Core::IEventProvider& GetPositionChangedEvent() override { return m_positionChanged; }
    void SetFixedSize(const Core::C2DSize& size) override;
    void SetFixedHeight(const Core::C2DSize& size) override;
    void SetFixedWidth(const Core::C2DSize& size) override;
    void SetMaxSize(const Core::C2DSize& size) override;
    [[nodiscard]] Core::C2DSize GetMaxSize() const override { return m_maxSize; }
    void SetMinSize(const Core::C2DSize& size) override;
    [[nodiscard]] Core::C2DSize GetMinSize() const override { return m_minSize; }
    [[nodiscard]] Core::C2DVector GetOffset() const override { return m_offset; }
    void SetOffset(const Core::C2DVector& offset) override;

protected:
    virtual void OnFixedSizeChanged();
    // After a pass led by this cell: the passes again while a cell of the tree marked its size dirty.
    void ArrangeUntilSettled(const Core::C2DRealPoint& origin, const Core::C2DPoint& position);
    // Called while the tree is arranged: the cell needs another size than the one the pass computed.
    void MarkSizeDirtyUpTheTree();
    virtual void RequestPlacement();
    void SetLayoutPosition(const Core::C2DPoint& position, bool clearPlacementDirty);
    // The limits applied to a width or a height (the minimum wins over the maximum).
    [[nodiscard]] static int Clamp(int value, int minimum, int maximum);
    [[nodiscard]] ILayoutOptions* GetOptions() const { return m_options; }
    [[nodiscard]] IGroupLayoutCell* GetParentGroup() const { return m_parent; }
    [[nodiscard]] bool IsFixedWidth() const { return m_fixedWidth; }
    [[nodiscard]] bool IsFixedHeight() const { return m_fixedHeight; }
    [[nodiscard]] bool AreNotificationsEnabled() const { return m_notificationsEnabled; }
    // The effective scaling is kept once computed: a new scaling or parent forgets it in the subtree.
    // A cell that does not know its own knows none below it (a child's asks the parent's first).
    void ForgetEffectiveScaling();
    virtual void ForgetChildrenEffectiveScaling() {}

    Core::CDirty m_sizeDirty;
    Core::CDirty m_placementDirty;
    Core::C2DVector m_offset;
    Core::C2DRealPoint m_origin;
    Core::C2DPoint m_position;
    Core::C2DSize m_size;
    double m_scaling = 1.0;

private:
    // Lays out or re-places what is dirty, as automatic layout does when switched on.
    void LayOutWhatIsDirty();
    [[nodiscard]] bool ParentMustLayOut(const Core::C2DSize& sizeBefore) const;
    void KeepParentsDimensions(const Core::C2DSize& sizeBefore);

    Core::C2DPoint m_savedPosition;
    Core::C2DSize m_savedSize;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_positionChanged;
    bool m_notificationsEnabled = true;
    bool m_autoLayout = false;
    bool m_autoLayoutBeforeChange = false;
    int m_changeDepth = 0;
    bool m_shown = true;
    bool m_visibilityChanged = false;
    bool m_scalingChanged = false;
    IGroupLayoutCell* m_parent = nullptr;
    ILayoutOptions* m_options = nullptr;
    bool m_fixedWidth = false;
    bool m_fixedHeight = false;
    bool m_parentRelayoutPending = false;
    // Set by a descendant that needs another size after the pass that arranged it.
    bool m_settlePending = false;
    Core::C2DSize m_maxSize{-1, -1};
    Core::C2DSize m_minSize{-1, -1};
    mutable double m_effectiveScaling = 1.0;
    mutable bool m_effectiveScalingKnown = false;
};

} // namespace Vesk::Layout
