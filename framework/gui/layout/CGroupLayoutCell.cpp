/*
 * Keeps a group's children in a list and measures the content they need as a row, a column,
 * reflowing lines or a stack. Each list element holds the child together with its options, and the
 * child is linked to those options, so they must stay at one address until the element is
 * released. A full measurement starts again from the plain spacing, while a partial one, made
 * during arrangement, keeps the spacing and child sizes that flex has produced. Row and column
 * share one code path through an axis object that swaps width and height.
 */
#include "framework/gui/layout/CGroupLayoutCell.h"

#include <algorithm>

#include "framework/gui/layout/CGroupLayoutCellAxis.h"

namespace Vesk::Layout {

CGroupLayoutCell::CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, ELayoutType type)
    : CGroupLayoutCell(Core::C2DSize{width, height}, hMargin, vMargin, spacing, type)
{
}

CGroupLayoutCell::CGroupLayoutCell(const Core::C2DSize& size, int hMargin, int vMargin, int spacing, ELayoutType type)
    : CBaseGroupLayoutCell(size, hMargin, vMargin), m_spacing(spacing), m_layoutType(type)
{
}

// Releasing has to happen here, while both the elements and the relayout command in the base class
// still exist, since Release unhooks one from the other.
CGroupLayoutCell::~CGroupLayoutCell()
{
    for (CLayoutElement& element : m_elements)
        Release(element, true);
}

// Children ----------------------------------------------------------------------------------------

ILayoutOptions* CGroupLayoutCell::InsertChild(ILayoutCell* child, const CLayoutOptions& options, int ownership)
{
    if (!child)
        return nullptr;
    // The list inserts in front of the insertion point and leaves that iterator valid, so
    // successive inserts follow one another in call order. List nodes do not move, which keeps the
    // options pointer given to the child and the caller good until the element is removed.
    const auto element = m_elements.emplace(m_insertionPoint, child, options, ownership);
    child->SetParentCell(this, &element->options);
    FollowNotificationsOff(*child);
    RequestLayout();
    Connect(*element);
    return &element->options;
}

void CGroupLayoutCell::RemoveChild(ILayoutCell* child, bool deleteOwned)
{
    const auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                    [child](const CLayoutElement& element) { return element.child == child; });
    if (found != m_elements.end()) {
        // Release needs the element's options and child, so it comes before the erase.
        Release(*found, deleteOwned);
        m_elements.erase(found);
        // The insertion point may have been the erased element; it is reset before the layout
        // request so that it is not left dangling.
        m_insertionPoint = m_elements.end();
        RequestLayout();
    }
    // A child that is not found still moves the insertion point to the end.
    m_insertionPoint = m_elements.end();
}

// The next child goes in right after the given one; null means the front and an unknown child the
// end. With A, B, C and the point set to A, inserting X gives A, X, B, C. The point then counts as
// standing after X, so setting it to A again does move it.
void CGroupLayoutCell::SetInsertionPoint(ILayoutCell* child)
{
    if (child == GetInsertionPoint())
        return;
    m_insertionPoint = m_elements.begin();
    if (!child)
        return;
    const auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                    [child](const CLayoutElement& element) { return element.child == child; });
    m_insertionPoint = found == m_elements.end() ? found : std::next(found);
}

ILayoutCell* CGroupLayoutCell::GetInsertionPoint() const
{
    // At the front there is no element before the point, and stepping back from begin is
    // undefined.
    if (m_elements.empty() || m_insertionPoint == m_elements.begin())
        return nullptr;
    return std::prev(Elements::const_iterator(m_insertionPoint))->child;
}

void CGroupLayoutCell::RemoveAllChildren()
{
    for (CLayoutElement& element : m_elements) {
        // Comes before Release, which may delete the child. Children that are not owned are
        // emptied as well before they are let go.
        element.child->RemoveAllChildren();
        Release(element, true);
    }
    m_elements.clear();
    m_insertionPoint = m_elements.end();
    RequestLayout();
}

// Passed down ---------------------------------------------------------------------------------------

void CGroupLayoutCell::ApplyVisibility(bool parentVisible)
{
    // A hidden group passes false down whatever its parent's state, so its descendants count as
    // hidden too.
    for (CLayoutElement& element : m_elements)
        element.child->ApplyVisibility(parentVisible && IsShown());
}

void CGroupLayoutCell::SetAutoLayout(bool on, bool now)
{
    // The children are told with now set to false, and the caller's wish for an immediate layout
    // goes only to this cell, after all of them have switched.
    for (CLayoutElement& element : m_elements)
        element.child->SetAutoLayout(on, false);
    CBaseGroupLayoutCell::SetAutoLayout(on, now);
}

// Switching off reaches the whole subtree and every pass inside it nests, so a group already off has
// nothing on below it. A group found on again at the end of its pass was switched on by the pass of
// an ancestor, which reached the whole subtree. Either way the walk would change nothing.
bool CGroupLayoutCell::SetNotificationsEnabled(bool enabled)
{
    // The value returned here is also the state before the call, which TurnChildNotificationsOff
    // saves for restoring later.
    if (enabled == AreNotificationsEnabled())
        return enabled;
    for (CLayoutElement& element : m_elements)
        element.child->SetNotificationsEnabled(enabled);
    return CBaseGroupLayoutCell::SetNotificationsEnabled(enabled);
}

void CGroupLayoutCell::ForgetChildrenEffectiveScaling()
{
    for (CLayoutElement& element : m_elements)
        RetellParent(element);
}

// Setters ---------------------------------------------------------------------------------------------

void CGroupLayoutCell::SetSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    RequestLayout();
}

// The flex is a weight beside the children's own: with 30 left over, one child of flex 1 and a
// spacing flex of 1, the child grows by 15 and the gaps share the other 15.
void CGroupLayoutCell::SetSpacingFlex(double flex)
{
    if (flex == m_spacingFlex)
        return;
    m_spacingFlex = flex;
    RequestLayout();
}

void CGroupLayoutCell::SetLayoutType(ELayoutType type)
{
    if (type == m_layoutType)
        return;
    m_layoutType = type;
    RequestLayout();
}

// Arrange hands out no flex while this is on; leftover length in a line is not distributed to
// children or spacing.
void CGroupLayoutCell::SetReflow(bool reflow)
{
    if (reflow == m_reflow)
        return;
    m_reflow = reflow;
    RequestLayout();
}

// Turns round the order in which children are visited; the list and the insertion point stay as
// they are.
void CGroupLayoutCell::SetFlip(bool flip)
{
    if (flip == m_flip)
        return;
    m_flip = flip;
    RequestLayout();
}

// Content size --------------------------------------------------------------------------------------

void CGroupLayoutCell::ComputeContentSize(bool full)
{
    // Drops the extra that flex added to the spacing in an earlier arrangement. A partial pass
    // keeps it, because it measures the result of that very distribution.
    if (full)
        m_effectiveSpacing = m_spacing;
    switch (m_layoutType) {
    case kHorizontal:
    case kVertical: {
        const CAxis axis(m_layoutType == kHorizontal);
        m_contentSize = m_reflow ? ComputeReflowContent(axis, full) : ComputeLineContent(axis, full);
        break;
    }
    case kStack: m_contentSize = ComputeStackContent(full); break;
    default: break;
    }
}

// With margin 5, spacing 10 and children 30 and 20 long, x runs 5, 45, 75; taking off the step
// after the last child and adding the closing margin gives 70.
Core::C2DSize CGroupLayoutCell::ComputeLineContent(const CAxis& axis, bool full)
{
    const int mainMargin = axis.GetMainMargin(*this);
    const int crossMargin = axis.GetCrossMargin(*this);
    CSpacingSteps steps(m_effectiveSpacing);
    int x = mainMargin;
    int lastStep = 0;
    int crossNeed = 0;
    ForEachElement([&](CLayoutElement& element) {
        if (!element.child->IsShown())
            return;
        const Core::C2DSize size = GetChildSize(element, full);
        const CLayoutOptions& options = element.options;
        // A set position counts from the cell's edge, margin included, so it replaces the running
        // x, and the children after it continue from there.
        x = (axis.IsMainPositionSet(options) ? axis.GetMainPosition(options) : x) + axis.Main(size);
        lastStep = steps.Next();
        x += lastStep;
        const int cross = axis.Cross(size);
        // A set cross position already covers the leading margin, so only the trailing one is
        // added: size 20 at position 12 with margin 5 needs 37, without a position 30.
        const int need =
            axis.IsCrossPositionSet(options) ? cross + axis.GetCrossPosition(options) + crossMargin : cross + 2 * crossMargin;
        crossNeed = std::max(crossNeed, need);
    });
    return axis.Size(x - lastStep + mainMargin, crossNeed);
}

Core::C2DSize CGroupLayoutCell::ComputeStackContent(bool full)
{
    const int hMargin = GetHMargin();
    const int vMargin = GetVMargin();
    Core::C2DSize content{0, 0};
    // Plain list order is enough even when flipped, since a maximum does not depend on the order.
    for (CLayoutElement& element : m_elements) {
        if (!element.child->IsShown())
            continue;
        const Core::C2DSize size = GetChildSize(element, full);
        const CLayoutOptions& options = element.options;
        const int width = options.IsHPositionSet() ? options.GetHPosition() + size.width + hMargin : size.width + 2 * hMargin;
        const int height = options.IsVPositionSet() ? options.GetVPosition() + size.height + vMargin : size.height + 2 * vMargin;
        content.width = std::max(content.width, width);
        content.height = std::max(content.height, height);
    }
    return content;
}

// The length a reflowing line may take, margins not yet taken off.
int CGroupLayoutCell::GetReflowAvailable(const CAxis& axis) const
{
    const bool horizontal = axis.IsHorizontal();
    const bool automatic = horizontal ? IsAutoWidth() : IsAutoHeight();
    const bool fixed = horizontal ? IsFixedWidth() : IsFixedHeight();
    // An automatic or fixed length is limited by the maximum when that is not negative, otherwise
    // by the size the cell has now. The current size also serves a relative length, which the
    // parent decides; what remains uses the explicit size.
    if (automatic || fixed) {
        const int maximum = axis.Main(GetMaxSize());
        return maximum >= 0 ? maximum : axis.Main(m_size);
    }
    const ILayoutOptions* options = GetOptions();
    // A cell without options has no relative size, which -1 expresses.
    const double relative = !options ? -1.0 : horizontal ? options->GetRelativeWidth() : options->GetRelativeHeight();
    return relative >= 0.0 ? axis.Main(m_size) : axis.Main(GetExplicitSize());
}

Core::C2DSize CGroupLayoutCell::ComputeReflowContent(const CAxis& axis, bool full)
{
    const int mainMargin = axis.GetMainMargin(*this);
    const int crossMargin = axis.GetCrossMargin(*this);
    const int available = GetReflowAvailable(axis) - 2 * mainMargin;
    CSpacingSteps steps(m_effectiveSpacing);
    int contentMain = 0;
    int contentCross = 0;
    int x = 0;
    int lastStep = 0;
    int lineCross = 0;
    bool lineOpen = false;
    bool closedBefore = false;
    const auto closeLine = [&] {
        // The step after a line's last child is not part of its length.
        contentMain = std::max(contentMain, x - lastStep);
        contentCross += lineCross + (closedBefore ? crossMargin : 0);
        closedBefore = true;
    };
    ForEachElement([&](CLayoutElement& element) {
        if (!element.child->IsShown())
            return;
        const Core::C2DSize size = GetChildSize(element, full);
        const CLayoutOptions& options = element.options;
        // The first shown child opens a line without closing one, so a child longer than the
        // available length does not leave an empty line before it.
        if (!lineOpen || x + axis.Main(size) > available) {
            if (lineOpen)
                closeLine();
            x = 0;
            lineCross = 0;
            lineOpen = true;
        }
        x = (axis.IsMainPositionSet(options) ? axis.GetMainPosition(options) : x) + axis.Main(size);
        lastStep = steps.Next();
        x += lastStep;
        const int cross = axis.Cross(size);
        lineCross =
            std::max(lineCross, axis.IsCrossPositionSet(options) ? cross + axis.GetCrossPosition(options) + crossMargin : cross);
    });
    // Without a shown child no line was opened and the content is just the margins.
    if (lineOpen)
        closeLine();
    return axis.Size(contentMain + 2 * mainMargin, contentCross + 2 * crossMargin);
}

} // namespace Vesk::Layout
