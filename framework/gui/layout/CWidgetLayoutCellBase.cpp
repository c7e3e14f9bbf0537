/*
 * Carries sizes both ways between a layout cell and its widget. Arrange and ApplyVisibility push
 * position, size and visibility to the widget, while the size listener brings the widget's own
 * changes back through OnWidgetSizeChanged. m_settingWidgetSize tells the two directions apart and
 * keeps them from chasing each other. Cell sizes are unscaled and widget sizes scaled, so each
 * crossing goes through ScaleSize or UnscaleSize.
 */
#include "framework/gui/layout/CWidgetLayoutCellBase.h"

#include "framework/gui/layout/LayoutRounding.h"

namespace Vesk::GUI {

using Layout::ScaleSize;
using Layout::UnscaleSize;

CWidgetLayoutCellBase::CWidgetLayoutCellBase(IObject* widget, const Core::C2DSize& initialSize, int hMargin, int vMargin,
                                             int spacing, Layout::ELayoutType type)
    : CGroupLayoutCell(initialSize, hMargin, vMargin, spacing, type), m_widget(widget), m_widgetVisible(widget->IsShown())
{
    // A widget cell follows its widget's size unless told otherwise: no automatic dimension.
    CGroupLayoutCell::SetAutoSize(false);
}

CWidgetLayoutCellBase::~CWidgetLayoutCellBase()
{
    // The listener is a member of this cell, so the widget's event must not keep a reference to
    // it.
    if (m_listening)
        m_widget->GetSizeChangedEvent().RemoveListenerRef(m_sizeListener);
}

void CWidgetLayoutCellBase::SetWidgetSize(const Core::C2DSize& size)
{
    // A size event raised during SetSize finds the flag set and is handled as the cell's own
    // change.
    m_settingWidgetSize = true;
    m_widget->SetSize(size);
    m_settingWidgetSize = false;
}

void CWidgetLayoutCellBase::ShowWidget(bool show)
{
    if (m_visibilityManaged)
        m_widget->Show(show);
}

void CWidgetLayoutCellBase::UpdateSize()
{
    if (!m_sizeDirty.IsDirty())
        return;
    const double scaling = GetEffectiveScaling();
    const Core::C2DSize widgetSize = m_widget->GetSize();
    // A dimension that was not set explicitly follows the widget: 300 at scaling 1.5 becomes 200.
    if (!(m_explicitWidthSet && m_explicitHeightSet)) {
        Core::C2DSize explicitSize = GetExplicitSize();
        const Core::C2DSize unscaled = UnscaleSize(widgetSize, scaling);
        if (!m_explicitWidthSet)
            explicitSize.width = unscaled.width;
        if (!m_explicitHeightSet)
            explicitSize.height = unscaled.height;
        // Stored directly, as this class's SetExplicitSize would mark both dimensions as set and
        // end the following.
        StoreExplicitSize(explicitSize);
    }
    CGroupLayoutCell::UpdateSize();
    // The decoration comes on top of the content in an automatic dimension.
    const Core::C2DSize decoration = GetDecoration();
    // The decoration is in widget units, so it is added to the scaled size: width 100 at scaling 2
    // with decoration 6 gives 206, stored as 103.
    const Core::C2DSize current = ScaleSize(m_size, scaling);
    Core::C2DSize wanted = current;
    if (IsAutoWidth())
        wanted.width += decoration.width;
    if (IsAutoHeight())
        wanted.height += decoration.height;
    if (!wanted.Differs(current))
        return;
    SetSize(UnscaleSize(wanted, scaling));
    m_sizeDirty.ClearDirty();
}

void CWidgetLayoutCellBase::Arrange(const Core::C2DRealPoint& givenOrigin, const Core::C2DPoint& position)
{
    // A copy: Relayout and RequestPlacement pass the stored origin, which the group's pass rewrites.
    const Core::C2DRealPoint origin = givenOrigin;
    const bool shownInTree = IsShownInTree();
    ShowWidget(shownInTree && m_widgetVisible);
    if (!shownInTree) {
        CGroupLayoutCell::Arrange({0.0, 0.0}, {0, 0});
        return;
    }
    SetLayoutPosition(position, true);
    const double scaling = GetEffectiveScaling();
    // Brings the offset from m_scaling to the effective scaling: from 1 to 2, an offset of 3
    // becomes 6. A zero m_scaling counts as factor 1 to avoid the division.
    const double k = m_scaling == 0.0 ? 1.0 : scaling / m_scaling;
    if (m_positionManaged)
        m_widget->SetPosition({Layout::RoundToInt(origin.x + m_offset.dx * k), Layout::RoundToInt(origin.y + m_offset.dy * k)});
    SetWidgetSize(ScaleSize({m_size.width < 0 ? 0 : m_size.width, m_size.height < 0 ? 0 : m_size.height}, scaling));
    // Children are placed in the widget's coordinates, so their origin leaves out the widget's own
    // position.
    CGroupLayoutCell::Arrange({-m_offset.dx * k, -m_offset.dy * k}, position);
    // The group's pass stored the children's origin; later passes need the one the parent gave.
    m_origin = origin;
}

void CWidgetLayoutCellBase::ApplyVisibility(bool parentVisible)
{
    const bool visible = parentVisible && IsShown();
    ShowWidget(m_widgetVisible && visible);
    CGroupLayoutCell::ApplyVisibility(visible);
}

void CWidgetLayoutCellBase::SetWidgetVisible(bool visible)
{
    // The wish is kept even while an ancestor is hidden, and takes effect when the cell is shown
    // in the tree again.
    m_widgetVisible = visible;
    ShowWidget(visible && IsShownInTree());
}

void CWidgetLayoutCellBase::SetAutoLayout(bool on, bool now)
{
    // Repeated calls with the same state must not add or remove the listener twice.
    if (on != m_listening) {
        if (on)
            m_widget->GetSizeChangedEvent().AddListenerRef(m_sizeListener);
        else
            m_widget->GetSizeChangedEvent().RemoveListenerRef(m_sizeListener);
        m_listening = on;
    }
    CGroupLayoutCell::SetAutoLayout(on, now);
}

// The flags are set first: with automatic layout the group's setter lays out at once, and that
// layout must not take the dimension back from the widget.
void CWidgetLayoutCellBase::SetExplicitSize(const Core::C2DSize& size)
{
    m_explicitWidthSet = true;
    m_explicitHeightSet = true;
    CGroupLayoutCell::SetExplicitSize(size);
}

void CWidgetLayoutCellBase::SetExplicitWidth(int width)
{
    m_explicitWidthSet = true;
    CGroupLayoutCell::SetExplicitWidth(width);
}

void CWidgetLayoutCellBase::SetExplicitHeight(int height)
{
    m_explicitHeightSet = true;
    CGroupLayoutCell::SetExplicitHeight(height);
}

void CWidgetLayoutCellBase::OnWidgetSizeChanged()
{
    if (m_explicitWidthSet && m_explicitHeightSet && !m_resizable)
        return;
    const double scaling = GetEffectiveScaling();
    const Core::C2DSize widgetSize = m_widget->GetSize();
    if (m_resizable) {
        // A resizable cell ignores sizes it set itself, which would otherwise come back as its
        // fixed size.
        if (m_settingWidgetSize)
            return;
        SetFixedSize(UnscaleSize(widgetSize, scaling));
        const Core::C2DSize cellSize = ScaleSize(m_size, scaling);
        // If the cell settled on another size than the widget has, the widget is given the cell's;
        // the nested event returns at the check above.
        if (cellSize.Differs(m_widget->GetSize()))
            SetWidgetSize(cellSize);
        return;
    }
    Core::C2DSize preferred = UnscaleSize(widgetSize, scaling);
    if (m_explicitWidthSet)
        preferred.width = GetExplicitSize().width;
    if (m_explicitHeightSet)
        preferred.height = GetExplicitSize().height;
    // During the cell's own SetSize the size is only stored, since the group's setter could start
    // another layout inside the running one.
    if (m_settingWidgetSize) {
        StoreExplicitSize(preferred);
        return;
    }
    // The group's setter is called by name to leave the explicit flags alone, so the widget is
    // still followed next time.
    CGroupLayoutCell::SetExplicitSize(preferred);
    const Layout::ILayoutOptions* options = GetOptions();
    // A cell with flex gets its final size from its parent's layout, so only one without flex, or
    // without options, is updated right away.
    if (m_sizeDirty.IsDirty() && (!options || options->GetFlex() == 0.0))
        UpdateSize();
    OnExplicitSizeFollowed();
}

} // namespace Vesk::GUI
