// The arrangement of a group: relative sizes, flex distribution and the placement of rows, columns,
// reflowing lines and stacks.
#include <algorithm>
#include <memory>

#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CGroupLayoutCellAxis.h"

namespace Vesk::Layout {

// The order matters: relative sizes come first, so that the content measured next shows the true
// leftover for flex, and placement follows once sizes and spacing are final. Children's
// notifications are off from before the first size change until the last child is placed.
void CGroupLayoutCell::Arrange(const Core::C2DRealPoint& origin, const Core::C2DPoint& position)
{
    // Hidden groups leave before their origin and position are touched.
    if (!IsShownInTree()) {
        ArrangeHidden();
        return;
    }
    m_origin = origin;
    SetLayoutPosition(position, true);
    const std::vector<bool> states = TurnChildNotificationsOff();
    bool recompute = false;
    const double flexTotal = ApplyRelativeSizes(recompute);
    // Partial on purpose: a full pass would count the minimum again for the children just given a
    // relative size, and reset the spacing.
    if (recompute)
        ComputeContentSize(false);
    const bool line = m_layoutType == kHorizontal || m_layoutType == kVertical;
    // Both distributions divide by the flex total, so 0 must not get through.
    if (flexTotal != 0.0 && !m_reflow) {
        if (line)
            DistributeLineFlex(CAxis(m_layoutType == kHorizontal), flexTotal);
        else if (m_layoutType == kStack)
            DistributeStackFlex(flexTotal);
    }
    if (line) {
        const CAxis axis(m_layoutType == kHorizontal);
        if (m_reflow) {
            FollowReflowWidth(axis);
            PlaceReflowLines(axis);
        } else {
            PlaceLine(axis);
        }
    } else if (m_layoutType == kStack) {
        PlaceStack();
    }
    RestoreChildNotifications(states);
}

// The lines at the length the parent gave: when they need another cross size than the content
// computed before, the tree lays out again from the sizes of this pass.
void CGroupLayoutCell::FollowReflowWidth(const CAxis& axis)
{
    const bool automaticCross = axis.IsHorizontal() ? IsAutoHeight() : IsAutoWidth();
    // A cross size that is not automatic does not follow the lines, however many there are.
    if (!automaticCross)
        return;
    // Measured only for the comparison; the stored content size stays as it was. If a narrower
    // width turns two lines into three, the needed height differs and the tree is marked.
    const Core::C2DSize needed = ComputeReflowContent(axis, false);
    if (axis.Cross(needed) != axis.Cross(m_contentSize))
        MarkSizeDirtyUpTheTree();
}

void CGroupLayoutCell::ArrangeHidden()
{
    // The children still get the call, so that nested groups go through their own hidden branch.
    for (CLayoutElement& element : m_elements)
        element.child->Arrange({0.0, 0.0}, {0, 0});
}

// Inside a pass led by an ancestor this group and its subtree are off already: nothing to save.
std::vector<bool> CGroupLayoutCell::TurnChildNotificationsOff()
{
    std::vector<bool> states;
    // An empty result makes the restore stop at its first step.
    if (!AreNotificationsEnabled())
        return states;
    states.reserve(m_elements.size());
    for (CLayoutElement& element : m_elements)
        states.push_back(element.child->SetNotificationsEnabled(false));
    // The states follow list order, not the flipped order, and the restore walks the list the same
    // way, so children must not be added or removed in between.
    return states;
}

void CGroupLayoutCell::RestoreChildNotifications(const std::vector<bool>& states)
{
    auto state = states.begin();
    for (CLayoutElement& element : m_elements) {
        if (state == states.end())
            break;
        // Each child gets back what it had, so one that was off before the pass stays off.
        element.child->SetNotificationsEnabled(*state++);
    }
}

// Gives children with a relative size their share of this cell and answers the flex total.
double CGroupLayoutCell::ApplyRelativeSizes(bool& recompute)
{
    const bool stack = m_layoutType == kStack;
    const int innerWidth = m_size.width - 2 * GetHMargin();
    const int innerHeight = m_size.height - 2 * GetVMargin();
    // The spacing's weight is counted in from the start. Row and column add the children's flex to
    // it because they share one length; a stack takes the largest because its children overlap.
    double flexTotal = m_spacingFlex;
    for (CLayoutElement& element : m_elements) {
        ILayoutCell* child = element.child;
        const bool shown = child->IsShown();
        if (shown)
            flexTotal = stack ? std::max(flexTotal, element.options.GetFlex()) : flexTotal + element.options.GetFlex();
        const Core::C2DSize scaled = GetScaledSize(child);
        Core::C2DSize target = scaled;
        if (element.options.GetRelativeWidth() >= 0.0) {
            // Truncated so that shares do not add up to more than the inner length: two halves of
            // 101 get 50 each, where rounding up would need 102.
            target.width = TruncateToInt(innerWidth * element.options.GetRelativeWidth());
            // Needed even if the size stays the same, because the full pass counted this child
            // with its minimum: a child that keeps its 100 with a minimum of 0 leaves the content
            // 100 short.
            recompute = recompute || m_layoutType == kHorizontal || stack;
        }
        if (element.options.GetRelativeHeight() >= 0.0) {
            target.height = TruncateToInt(innerHeight * element.options.GetRelativeHeight());
            recompute = recompute || m_layoutType == kVertical || stack;
        }
        if (target.Differs(scaled)) {
            SetScaledSize(child, target);
            recompute = recompute || shown;
        }
    }
    return flexTotal;
}

void CGroupLayoutCell::DistributeLineFlex(const CAxis& axis, double flexTotal)
{
    const int length = axis.Main(m_size);
    const int contentLength = axis.Main(m_contentSize);
    if (length == contentLength)
        return;
    // Negative when the content is longer than the cell; the children with flex then shrink.
    const double unit = (length - contentLength) / flexTotal;
    double fraction = 0.0;
    int shownCount = 0;
    bool changed = false;
    ForEachElement([&](CLayoutElement& element) {
        if (!element.child->IsShown())
            return;
        ++shownCount;
        const double flex = element.options.GetFlex();
        if (flex == 0.0)
            return;
        // The rounding error moves on to the next child so that the parts add up. With 10 left
        // over and three children of flex 1, the shares 3.33, 3.67 and 3 give 3, 4 and 3.
        const double share = fraction + flex * unit;
        const int grow = RoundToInt(share);
        fraction = share - grow;
        if (grow == 0)
            return;
        Core::C2DSize scaled = GetScaledSize(element.child);
        axis.Main(scaled) += grow;
        SetScaledSize(element.child, scaled);
        changed = true;
    });
    // Fewer than two shown children have no gap between them, and the division below would be by
    // zero. The spacing's part then remains as leftover for the internal alignment.
    if (shownCount >= 2 && m_spacingFlex != 0.0) {
        // With 40 left over, one child and the spacing at flex 1 each and four children shown, the
        // unit is 20 and each of the three gaps widens by 20 / 3.
        const double extra = (fraction + unit * m_spacingFlex) / (shownCount - 1);
        if (axis.IsHorizontal())
            m_effectiveSpacing += extra;
        else
            m_effectiveSpacing = m_spacing + extra;
        ComputeContentSize(false);
    } else if (changed) {
        ComputeContentSize(false);
    }
}

void CGroupLayoutCell::DistributeStackFlex(double flexTotal)
{
    const int availableWidth = m_size.width - 2 * GetHMargin();
    const int availableHeight = m_size.height - 2 * GetVMargin();
    bool changed = false;
    for (CLayoutElement& element : m_elements) {
        const double flex = element.options.GetFlex();
        if (!element.child->IsShown() || flex == 0.0)
            continue;
        // The largest flex fills the inner area unless the spacing's is larger. In 200 x 100, a
        // child of 80 x 40 with half the largest flex covers half of what is missing and becomes
        // 140 x 70.
        const double share = flex / flexTotal;
        const Core::C2DSize scaled = GetScaledSize(element.child);
        const Core::C2DSize target{scaled.width + RoundToInt((availableWidth - scaled.width) * share),
                                   scaled.height + RoundToInt((availableHeight - scaled.height) * share)};
        if (target.Differs(scaled)) {
            SetScaledSize(element.child, target);
            changed = true;
        }
    }
    if (changed)
        ComputeContentSize(false);
}

// Where the block of children starts along an axis of the given inner length.
int CGroupLayoutCell::GetInternalOffset(int length, int content, int align) const
{
    // Both lengths include the margins, which cancel out. Content longer than the cell gives a
    // negative offset when centred: 100 and 120 give -10, so it sticks out equally at both ends.
    if (length == content)
        return 0;
    // The alignment comes as a number for either axis and is compared with the horizontal
    // constants, so vertical alignments have to share their values.
    if (align == Core::Align::kHCenter)
        return (length - content) / 2;
    if (align == Core::Align::kRight)
        return length - content;
    return 0;
}

void CGroupLayoutCell::PlaceLine(const CAxis& axis)
{
    const int mainMargin = axis.GetMainMargin(*this);
    const int crossMargin = axis.GetCrossMargin(*this);
    const int crossLength = axis.Cross(m_size);
    const double scaling = GetEffectiveScaling();
    // Starts afresh and advances once for each shown child in pass order, as ComputeLineContent
    // does, so the steps placed are the steps measured.
    CSpacingSteps steps(m_effectiveSpacing);
    int x = GetInternalOffset(axis.Main(m_size), axis.Main(m_contentSize), axis.GetInternalMainAlign(*this));
    ForEachElement([&](CLayoutElement& element) {
        ILayoutCell* child = element.child;
        if (!child->IsShown()) {
            // Takes neither length nor a step, in keeping with the measurement.
            child->Arrange({0.0, 0.0}, {0, 0});
            return;
        }
        const Core::C2DSize scaled = GetScaledSize(child);
        const CLayoutOptions& options = element.options;
        if (axis.IsMainPositionSet(options))
            x = axis.GetMainPosition(options) - mainMargin;
        const int cross = axis.Cross(scaled);
        int y = 0;
        if (axis.IsCrossPositionSet(options))
            y = axis.GetCrossPosition(options) - crossMargin;
        else if (axis.GetCrossAlign(options) == Core::Align::kHCenter)
            y = (crossLength - cross) / 2 - crossMargin;
        else if (axis.GetCrossAlign(options) == Core::Align::kRight)
            y = crossLength - cross - 2 * crossMargin;
        const Core::C2DPoint position = axis.Point(x, y);
        child->Arrange(GetChildOrigin(m_origin, position, scaling), position);
        x += axis.Main(scaled) + steps.Next();
    });
}

namespace {

// A stack child's place along one axis, inside the margins.
int StackPlace(bool positionSet, int position, int align, int length, int size, int margin)
{
    // Position 12 with margin 5 gives 7 here, and adding the margin later brings it back to 12.
    if (positionSet)
        return position - margin;
    if (align == Core::Align::kHCenter)
        return (length - size) / 2 - margin;
    if (align == Core::Align::kRight)
        return length - size - 2 * margin;
    return 0;
}

} // namespace

void CGroupLayoutCell::PlaceStack()
{
    const double scaling = GetEffectiveScaling();
    // Hidden children are not skipped; they get the same call and leave it to their own Arrange.
    // No child's place depends on another's, so flipping changes only the order of the calls.
    ForEachElement([&](CLayoutElement& element) {
        const Core::C2DSize scaled = GetScaledSize(element.child);
        const CLayoutOptions& options = element.options;
        const Core::C2DPoint position{StackPlace(options.IsHPositionSet(), options.GetHPosition(), options.GetHAlign(),
                                                 m_size.width, scaled.width, GetHMargin()),
                                      StackPlace(options.IsVPositionSet(), options.GetVPosition(), options.GetVAlign(),
                                                 m_size.height, scaled.height, GetVMargin())};
        element.child->Arrange(GetChildOrigin(m_origin, position, scaling), position);
    });
}

} // namespace Vesk::Layout
