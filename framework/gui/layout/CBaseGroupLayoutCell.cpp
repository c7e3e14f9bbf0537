/*
 * Sizes a group cell and converts between its children's units and its own. UpdateSize has the
 * derived class measure the content, then takes width and height separately from that content or
 * from the explicit size. The setters store a changed value and request a layout, while an equal
 * value requests nothing. A change in a child's options requests a layout too, through the
 * relayout command that Connect hooks up and Disconnect unhooks.
 */
#include "framework/gui/layout/CBaseGroupLayoutCell.h"

#include "framework/gui/layout/LayoutRounding.h"

namespace Vesk::Layout {

CBaseGroupLayoutCell::CBaseGroupLayoutCell(const Core::C2DSize& explicitSize, int hMargin, int vMargin)
    : m_relayoutCommand(this, &CBaseGroupLayoutCell::RequestLayout), m_hMargin(hMargin), m_vMargin(vMargin),
      m_explicitSize(explicitSize)
{
}

void CBaseGroupLayoutCell::UpdateSize()
{
    if (!m_sizeDirty.IsDirty())
        return;
    ComputeContentSize(true);
    // With content 120 x 40, an explicit width of 200 and only the height automatic, the cell
    // becomes 200 x 40.
    Core::C2DSize next = m_contentSize;
    if (!m_autoWidth)
        next.width = m_explicitSize.width;
    if (!m_autoHeight)
        next.height = m_explicitSize.height;
    SetSize(next);
    // Cleared last, so a mark set while the content was measured or the size stored does not
    // outlive this update.
    m_sizeDirty.ClearDirty();
}

Core::C2DSize CBaseGroupLayoutCell::GetChildSize(const CLayoutElement& element, bool full)
{
    ILayoutCell* child = element.child;
    if (full)
        child->UpdateSize();
    Core::C2DSize size = child->GetSize();
    // A relative size is a share of this cell, so counting it in a full pass would make the cell
    // depend on itself. The minimum stands in, and a negative one counts as 0: a child of 80 x 20
    // with a relative width and minimum width -1 counts as 0 x 20 before scaling.
    if (full) {
        const Core::C2DSize minimum = child->GetMinSize();
        if (element.options.GetRelativeWidth() >= 0.0)
            size.width = minimum.width < 0 ? 0 : minimum.width;
        if (element.options.GetRelativeHeight() >= 0.0)
            size.height = minimum.height < 0 ? 0 : minimum.height;
    }
    return ScaleSize(size, child->GetScaling());
}

Core::C2DSize CBaseGroupLayoutCell::GetScaledSize(const ILayoutCell* cell)
{
    if (!cell)
        return {0, 0};
    return ScaleSize(cell->GetSize(), cell->GetScaling());
}

void CBaseGroupLayoutCell::SetScaledSize(ILayoutCell* cell, const Core::C2DSize& size)
{
    cell->SetSize(UnscaleSize(size, cell->GetScaling()));
}

Core::C2DRealPoint CBaseGroupLayoutCell::GetChildOrigin(const Core::C2DRealPoint& origin, const Core::C2DPoint& position,
                                                        double effectiveScaling) const
{
    // The offset is not multiplied by this cell's own scaling, hence the division; a scaling of 0
    // would divide by zero and takes 1 instead. With origin 100, margin 4, position 10, offset 5,
    // effective scaling 3 and own scaling 1.5, k is 2 and the child starts at 100 + 14 * 3 + 5 * 2
    // = 152.
    const double k = m_scaling == 0.0 ? 1.0 : effectiveScaling / m_scaling;
    return {origin.x + (m_hMargin + position.x) * effectiveScaling + m_offset.dx * k,
            origin.y + (m_vMargin + position.y) * effectiveScaling + m_offset.dy * k};
}

void CBaseGroupLayoutCell::Connect(CLayoutElement& element)
{
    element.options.GetChangedEvent().AddListenerRef(m_relayoutCommand);
}

void CBaseGroupLayoutCell::Disconnect(CLayoutElement& element)
{
    element.options.GetChangedEvent().RemoveListenerRef(m_relayoutCommand);
}

void CBaseGroupLayoutCell::Release(CLayoutElement& element, bool deleteOwned)
{
    Disconnect(element);
    // A child that another group has taken in since keeps its link to that group.
    if (element.child->GetParentCell() == this)
        element.child->SetParentCell(nullptr, nullptr);
    // After the delete element.child dangles, so the callers drop the element next or are being
    // destroyed themselves.
    if (element.ownership == 1 && deleteOwned)
        delete element.child;
}

void CBaseGroupLayoutCell::RetellParent(CLayoutElement& element)
{
    if (element.child->GetParentCell() == this)
        element.child->SetParentCell(this, &element.options);
}

void CBaseGroupLayoutCell::FollowNotificationsOff(ILayoutCell& child)
{
    if (!AreNotificationsEnabled())
        (void)child.SetNotificationsEnabled(false);
}

void CBaseGroupLayoutCell::SetAutoSize(bool automatic)
{
    // Both flags change under one layout request, where the two single setters could make two.
    if (m_autoWidth == automatic && m_autoHeight == automatic)
        return;
    m_autoWidth = automatic;
    m_autoHeight = automatic;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetAutoWidth(bool automatic)
{
    if (m_autoWidth == automatic)
        return;
    m_autoWidth = automatic;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool automatic)
{
    if (m_autoHeight == automatic)
        return;
    m_autoHeight = automatic;
    RequestLayout();
}

// The size is kept even while a dimension is automatic; UpdateSize uses it once that dimension's
// flag is off.
void CBaseGroupLayoutCell::SetExplicitSize(const Core::C2DSize& size)
{
    if (!size.Differs(m_explicitSize))
        return;
    m_explicitSize = size;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetExplicitWidth(int width)
{
    if (width == m_explicitSize.width)
        return;
    m_explicitSize.width = width;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetExplicitHeight(int height)
{
    if (height == m_explicitSize.height)
        return;
    m_explicitSize.height = height;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalAlignment(const std::pair<Core::Align::EHAlign, Core::Align::EVAlign>& alignment)
{
    if (alignment.first == m_internalHAlign && alignment.second == m_internalVAlign)
        return;
    m_internalHAlign = alignment.first;
    m_internalVAlign = alignment.second;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(Core::Align::EHAlign align)
{
    if (align == m_internalHAlign)
        return;
    m_internalHAlign = align;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalVAlign(Core::Align::EVAlign align)
{
    if (align == m_internalVAlign)
        return;
    m_internalVAlign = align;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetHMargin(int margin)
{
    if (margin == m_hMargin)
        return;
    m_hMargin = margin;
    RequestLayout();
}

void CBaseGroupLayoutCell::SetVMargin(int margin)
{
    if (margin == m_vMargin)
        return;
    m_vMargin = margin;
    RequestLayout();
}

} // namespace Vesk::Layout
