#pragma once
// What groups and tables share: margins, internal alignment, the explicit and automatic size, the
// content size and the command that lays the cell out again when a child's options change. The
// helpers below convert between a child's units and this cell's. Main thread.
#include "framework/core/events/TCommand.h"
#include "framework/gui/layout/CLayoutCell.h"
#include "framework/gui/layout/IGroupLayoutCell.h"

namespace Vesk::Layout {

class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell {
public:
    CBaseGroupLayoutCell(const Core::C2DSize& explicitSize, int hMargin, int vMargin);
    ~CBaseGroupLayoutCell() override = default;

    void UpdateSize() override;
    void SetAutoWidth(bool automatic) override;
    void SetAutoHeight(bool automatic) override;
    void SetExplicitSize(const Core::C2DSize& size) override;
    void SetExplicitWidth(int width) override;
    void SetExplicitHeight(int height) override;
    void SetInternalAlignment(const std::pair<Core::Align::EHAlign, Core::Align::EVAlign>& alignment) override;
    void SetInternalHAlign(Core::Align::EHAlign align) override;
    [[nodiscard]] Core::Align::EHAlign GetInternalHAlign() const override { return m_internalHAlign; }
    void SetInternalVAlign(Core::Align::EVAlign align) override;
    [[nodiscard]] Core::Align::EVAlign GetInternalVAlign() const override { return m_internalVAlign; }
    void SetHMargin(int margin) override;
    [[nodiscard]] int GetHMargin() const override { return m_hMargin; }
    void SetVMargin(int margin) override;
    [[nodiscard]] int GetVMargin() const override { return m_vMargin; }

    // Sets both automatic flags.
    virtual void SetAutoSize(bool automatic);
    // Computes the content size (margins included); full also brings every child's size up to date
    // first and starts from the plain spacing.
    virtual void ComputeContentSize(bool full) = 0;
    // A child's size in this cell's units; in a full pass a dimension the parent decides by a
    // relative size counts with the child's minimum.
    [[nodiscard]] virtual Core::C2DSize GetChildSize(const CLayoutElement& element, bool full);

    [[nodiscard]] Core::C2DSize GetExplicitSize() const { return m_explicitSize; }
    [[nodiscard]] Core::C2DSize GetContentSize() const { return m_contentSize; }
    [[nodiscard]] bool IsAutoWidth() const { return m_autoWidth; }
    [[nodiscard]] bool IsAutoHeight() const { return m_autoHeight; }

    // A cell's size times its own scaling, rounded; (0, 0) for no cell.
    [[nodiscard]] static Core::C2DSize GetScaledSize(const ILayoutCell* cell);
    // SetSize with size divided by the cell's scaling, rounded; (0, 0) when the scaling is not above 0.
    static void SetScaledSize(ILayoutCell* cell, const Core::C2DSize& size);

protected:
    // Where a child at position (in this cell's units, inside the margins) starts in host pixels.
    [[nodiscard]] Core::C2DRealPoint GetChildOrigin(const Core::C2DRealPoint& origin, const Core::C2DPoint& position,
                                                    double effectiveScaling) const;
    // Hooks the element's options to the relayout command, or unhooks them.
    void Connect(CLayoutElement& element);
    void Disconnect(CLayoutElement& element);
    // Lets an element's child go: no longer linked to this cell (whose copy of its options is about
    // to go), and deleted when owned and asked for.
    void Release(CLayoutElement& element, bool deleteOwned);
    // A child taken in while this cell's notifications are off goes off with the rest of the subtree.
    void FollowNotificationsOff(ILayoutCell& child);
    // Tells a child its parent again, as after a change above it: it forgets what it derived from
    // its ancestry. A child another group took in since is left alone.
    void RetellParent(CLayoutElement& element);
    void StoreExplicitSize(const Core::C2DSize& size) { m_explicitSize = size; }

    Core::C2DSize m_contentSize;

private:
    Core::TCommand<CBaseGroupLayoutCell> m_relayoutCommand;
    int m_hMargin;
    int m_vMargin;
    Core::C2DSize m_explicitSize;
    Core::Align::EHAlign m_internalHAlign = Core::Align::kLeft;
    Core::Align::EVAlign m_internalVAlign = Core::Align::kTop;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
};

} // namespace Vesk::Layout
