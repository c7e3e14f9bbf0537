#include "framework/gui/layout/CLayoutCell.h"

#include "framework/gui/layout/IGroupLayoutCell.h"

namespace Vesk::Layout {

CLayoutCell::~CLayoutCell()
{
    Detach();
}

int CLayoutCell::Clamp(int value, int minimum, int maximum)
{
    if (maximum >= 0 && value > maximum)
        value = maximum;
    if (minimum >= 0 && value < minimum)
        value = minimum;
    return value;
}

void CLayoutCell::SetSize(const Core::C2DSize& size)
{
    Core::C2DSize next = size;
    if (m_fixedWidth)
        next.width = m_size.width;
    if (m_fixedHeight)
        next.height = m_size.height;
    next.width = Clamp(next.width, m_minSize.width, m_maxSize.width);
    next.height = Clamp(next.height, m_minSize.height, m_maxSize.height);
    if (!next.Differs(m_size))
        return;
    m_size = next;
    m_sizeDirty.SetDirty();
    m_sizeChanged.Notify();
}

void CLayoutCell::Place(const Core::C2DRealPoint& origin)
{
    UpdateSize();
    Arrange(origin, {0, 0});
    ArrangeUntilSettled(origin, {0, 0});
}

// A reflowing group learns its width only when its parent arranges it, and its lines may then need
// another height than the one its size was computed with: it marks itself and its ancestors dirty
// (MarkSizeDirtyUpTheTree), and the cell that led the pass computes the sizes and arranges again.
// Each further pass starts from the widths of the one before; a few settle every tree.
void CLayoutCell::ArrangeUntilSettled(const Core::C2DRealPoint& origin, const Core::C2DPoint& position)
{
    constexpr int kFurtherPasses = 3;
    for (int pass = 0; pass < kFurtherPasses && m_settlePending; ++pass) {
        m_settlePending = false;
        UpdateSize();
        Arrange(origin, position);
    }
}

void CLayoutCell::MarkSizeDirtyUpTheTree()
{
    for (ILayoutCell* cell = this; cell != nullptr; cell = cell->GetParentCell()) {
        if (auto* base = dynamic_cast<CLayoutCell*>(cell)) {
            base->m_sizeDirty.SetDirty();
            base->m_settlePending = true;
        }
    }
}

void CLayoutCell::Relayout()
{
    Place(m_origin);
}

ILayoutCell* CLayoutCell::GetParentCell() const
{
    return m_parent;
}

void CLayoutCell::SetParentCell(IGroupLayoutCell* parent, ILayoutOptions* options)
{
    m_parent = parent;
    m_options = options;
    ForgetEffectiveScaling();
}

void CLayoutCell::Detach()
{
    if (!m_parent)
        return;
    IGroupLayoutCell* parent = m_parent;
    m_options = nullptr;
    parent->RemoveChild(this, false);
    m_parent = nullptr;
    ForgetEffectiveScaling();
}

void CLayoutCell::Show(bool show)
{
    if (m_shown == show)
        return;
    m_shown = show;
    m_visibilityChanged = true;
    RequestLayout();
}

bool CLayoutCell::IsShownInTree() const
{
    return m_shown && (!m_parent || m_parent->IsShownInTree());
}

void CLayoutCell::SetScaling(double scaling)
{
    if (m_scaling == scaling)
        return;
    m_scaling = scaling;
    ForgetEffectiveScaling();
    m_scalingChanged = true;
    RequestLayout();
}

double CLayoutCell::GetEffectiveScaling() const
{
    if (!m_effectiveScalingKnown) {
        m_effectiveScaling = m_parent ? m_scaling * m_parent->GetEffectiveScaling() : m_scaling;
        m_effectiveScalingKnown = true;
    }
    return m_effectiveScaling;
}

void CLayoutCell::ForgetEffectiveScaling()
{
    if (!m_effectiveScalingKnown)
        return;
    m_effectiveScalingKnown = false;
    ForgetChildrenEffectiveScaling();
}

void CLayoutCell::LayOutWhatIsDirty()
{
    if (m_sizeDirty.IsDirty())
        RequestLayout();
    else if (m_placementDirty.IsDirty())
        RequestPlacement();
}

void CLayoutCell::SetAutoLayout(bool on, bool now)
{
    m_autoLayout = on;
    if (on && now)
        LayOutWhatIsDirty();
}

void CLayoutCell::BeginLayoutChange()
{
    if (m_changeDepth++ == 0) {
        m_autoLayoutBeforeChange = IsAutoLayout();
        m_autoLayout = false;
    }
}

void CLayoutCell::EndLayoutChange()
{
    if (--m_changeDepth == 0 && m_autoLayoutBeforeChange) {
        m_autoLayout = true;
        LayOutWhatIsDirty();
    }
}

bool CLayoutCell::SetNotificationsEnabled(bool enabled)
{
    if (enabled == m_notificationsEnabled)
        return enabled;
    m_notificationsEnabled = enabled;
    m_sizeChanged.SetEnabled(enabled);
    m_positionChanged.SetEnabled(enabled);
    if (!enabled) {
        m_savedPosition = m_position;
        m_savedSize = m_size;
    } else {
        if (m_size.Differs(m_savedSize))
            m_sizeChanged.Notify();
        if (m_position.Differs(m_savedPosition))
            m_positionChanged.Notify();
    }
    return !enabled;
}

// A cell without flex keeps the dimensions its parent decides through relative sizes.
void CLayoutCell::KeepParentsDimensions(const Core::C2DSize& sizeBefore)
{
    if (!m_options || m_options->GetFlex() != 0.0)
        return;
    Core::C2DSize next = m_size;
    const bool relativeWidth = m_options->GetRelativeWidth() >= 0.0;
    const bool relativeHeight = m_options->GetRelativeHeight() >= 0.0;
    if (relativeWidth)
        next.width = sizeBefore.width;
    if (relativeHeight)
        next.height = sizeBefore.height;
    SetSize(next);
    if (relativeWidth && relativeHeight)
        m_scalingChanged = false;
}

bool CLayoutCell::ParentMustLayOut(const Core::C2DSize& sizeBefore) const
{
    if (!m_parent)
        return false;
    return m_parentRelayoutPending || (m_shown && (m_size.Differs(sizeBefore) || m_scalingChanged)) || m_visibilityChanged;
}

void CLayoutCell::RequestLayout()
{
    m_sizeDirty.SetDirty();
    if (!m_autoLayout)
        return;
    const bool notificationsWereOn = SetNotificationsEnabled(false);
    const Core::C2DSize sizeBefore = m_size;
    UpdateSize();
    KeepParentsDimensions(sizeBefore);
    if (ParentMustLayOut(sizeBefore)) {
        m_parent->RequestLayout();
    } else {
        const Core::C2DSize arranged = m_size;
        Arrange(m_origin, m_position);
        ArrangeUntilSettled(m_origin, m_position);
        if (m_parent && m_size.Differs(arranged))
            m_parent->RequestLayout();
    }
    m_visibilityChanged = false;
    m_scalingChanged = false;
    m_parentRelayoutPending = false;
    if (notificationsWereOn)
        SetNotificationsEnabled(true);
}

void CLayoutCell::SetFixedSize(const Core::C2DSize& size)
{
    m_fixedWidth = true;
    m_fixedHeight = true;
    if (!size.Differs(m_size))
        return;
    const Core::C2DSize next{Clamp(size.width, m_minSize.width, m_maxSize.width),
                             Clamp(size.height, m_minSize.height, m_maxSize.height)};
    if (!next.Differs(m_size))
        return;
    m_size = next;
    OnFixedSizeChanged();
}

void CLayoutCell::SetFixedWidth(const Core::C2DSize& size)
{
    m_fixedWidth = true;
    if (size.width == m_size.width)
        return;
    const int width = Clamp(size.width, m_minSize.width, m_maxSize.width);
    if (width == m_size.width)
        return;
    m_size.width = width;
    OnFixedSizeChanged();
}

void CLayoutCell::SetFixedHeight(const Core::C2DSize& size)
{
    m_fixedHeight = true;
    if (size.height == m_size.height)
        return;
    const int height = Clamp(size.height, m_minSize.height, m_maxSize.height);
    if (height == m_size.height)
        return;
    m_size.height = height;
    OnFixedSizeChanged();
}

void CLayoutCell::OnFixedSizeChanged()
{
    m_sizeDirty.SetDirty();
    m_parentRelayoutPending = true;
    m_sizeChanged.Notify();
    if (!m_autoLayout)
        return;
    m_parentRelayoutPending = false;
    if (m_parent) {
        m_parent->RequestLayout();
    } else {
        UpdateSize();
        Arrange(m_origin, m_position);
    }
}

void CLayoutCell::SetMaxSize(const Core::C2DSize& size)
{
    if (!size.Differs(m_maxSize))
        return;
    m_maxSize = size;
    RequestLayout();
}

void CLayoutCell::SetMinSize(const Core::C2DSize& size)
{
    if (!size.Differs(m_minSize))
        return;
    m_minSize = size;
    RequestLayout();
}

void CLayoutCell::SetOffset(const Core::C2DVector& offset)
{
    if (!offset.Differs(m_offset))
        return;
    m_offset = offset;
    RequestPlacement();
}

void CLayoutCell::RequestPlacement()
{
    m_placementDirty.SetDirty();
    if (m_autoLayout)
        Arrange(m_origin, m_position);
}

void CLayoutCell::SetLayoutPosition(const Core::C2DPoint& position, bool clearPlacementDirty)
{
    if (clearPlacementDirty)
        m_placementDirty.ClearDirty();
    if (!position.Differs(m_position))
        return;
    m_position = position;
    m_positionChanged.Notify();
}

} // namespace Vesk::Layout
