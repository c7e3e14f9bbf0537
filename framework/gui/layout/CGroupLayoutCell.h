#pragma once
// A group cell: its children side by side (a row), one below the other (a column) or on top of one
// another (a stack). A row or column may reflow into several lines and may take its children in
// reverse order (flip); space left over goes to children with flex and to the spacing. Main thread.
#include <list>
#include <vector>

#include "framework/gui/layout/CBaseGroupLayoutCell.h"
#include "framework/gui/layout/ELayoutType.h"

namespace Vesk::Layout {

class CGroupLayoutCell : public CBaseGroupLayoutCell {
public:
    CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, ELayoutType type);
    CGroupLayoutCell(const Core::C2DSize& size, int hMargin, int vMargin, int spacing, ELayoutType type);
    // Deletes the children it owns; the others are let go.
    ~CGroupLayoutCell() override;

    void RemoveAllChildren() override;
    void Arrange(const Core::C2DRealPoint& origin, const Core::C2DPoint& position) override;
    void ApplyVisibility(bool parentVisible) override;
    void SetAutoLayout(bool on, bool now) override;
    bool SetNotificationsEnabled(bool enabled) override;
    ILayoutOptions* InsertChild(ILayoutCell* child, const CLayoutOptions& options, int ownership) override;
    void RemoveChild(ILayoutCell* child, bool deleteOwned) override;
    void SetInsertionPoint(ILayoutCell* child) override;
    [[nodiscard]] ILayoutCell* GetInsertionPoint() const override;
    void ComputeContentSize(bool full) override;

    void SetSpacing(int spacing);
    [[nodiscard]] int GetSpacing() const { return m_spacing; }
    void SetSpacingFlex(double flex);
    void SetLayoutType(ELayoutType type);
    [[nodiscard]] ELayoutType GetLayoutType() const { return m_layoutType; }
    void SetReflow(bool reflow);
    [[nodiscard]] bool IsReflow() const { return m_reflow; }
    void SetFlip(bool flip);

protected:
    void ForgetChildrenEffectiveScaling() override;

private:
    using Elements = std::list<CLayoutElement>;
    class CAxis;

    // Visits the elements in pass order: list order, reversed when flipped (the walks with
    // `TStdIterator` and `TStdReverseIterator` of the product's design).
    template <class F>
    void ForEachElement(F&& visit)
    {
        if (m_flip) {
            for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
                visit(*it);
        } else {
            for (CLayoutElement& element : m_elements)
                visit(element);
        }
    }

    // Content size.
    [[nodiscard]] Core::C2DSize ComputeLineContent(const CAxis& axis, bool full);
    [[nodiscard]] Core::C2DSize ComputeReflowContent(const CAxis& axis, bool full);
    [[nodiscard]] Core::C2DSize ComputeStackContent(bool full);
    [[nodiscard]] int GetReflowAvailable(const CAxis& axis) const;

    // Arrangement steps.
    void ArrangeHidden();
    [[nodiscard]] std::vector<bool> TurnChildNotificationsOff();
    void RestoreChildNotifications(const std::vector<bool>& states);
    [[nodiscard]] double ApplyRelativeSizes(bool& recompute);
    void DistributeLineFlex(const CAxis& axis, double flexTotal);
    void DistributeStackFlex(double flexTotal);
    void PlaceLine(const CAxis& axis);
    void PlaceReflowLines(const CAxis& axis);
    void FollowReflowWidth(const CAxis& axis);
    void PlaceStack();
    [[nodiscard]] int GetInternalOffset(int inner, int content, int align) const;

    Elements m_elements;
    Elements::iterator m_insertionPoint = m_elements.end();
    int m_spacing;
    double m_spacingFlex = 0.0;
    double m_effectiveSpacing = 0.0;
    ELayoutType m_layoutType;
    bool m_reflow = false;
    bool m_flip = false;
};

} // namespace Vesk::Layout
