// The light widget's own state: flags, position, opacity, focus, invalidation, cursor and the
// answers it gives from its graphics.
#include "framework/gui/light/CLightWidget.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/gui/CCursor.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/KeyboardFocus.h"
#include "framework/gui/light/IInputManager.h"
#include "framework/gui/light/LightWidgetGeometry.h"
#include <algorithm>

namespace Vesk::GUI {

CLightWidget::CLightWidget()
    : m_invalidateCommand(static_cast<IWidgetBase*>(this), &IWidgetBase::InvalidateRect),
      m_sizeCommand(this, &CLightWidget::OnGraphicsSizeChanged)
{
    m_state.SetValueQuietly(Normal);
}

CLightWidget::~CLightWidget()
{
    // A child ends only out of its parent's list: an owning parent detaches it before deleting it,
    // and whoever else owns one takes it out first (the parent would keep walking a freed child).
    VESK_ASSERT(m_parent == nullptr);
    // A widget destroyed inside a hosted tree must leave no reference behind in its manager.
    if (IInputManager* manager = GetInputManager()) {
        manager->ForgetWidget(this);
        CountRegistrations(*manager, false, false);
    }
    ReleaseChildren(false);
    m_cursor.reset();
    m_rare.reset();
}

void CLightWidget::SetSize(const Core::C2DSize& size)
{
    GetGraphics().SetSize(size);
}

Core::C2DSize CLightWidget::GetSize() const
{
    return GetConstGraphics().GetSize();
}

const Graphics::I2DGraphics& CLightWidget::GetConstGraphics() const
{
    return const_cast<CLightWidget*>(this)->GetGraphics();
}

void CLightWidget::Enable(bool enable)
{
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    UpdateState();
    NotifyRare(&CRarelyUsed::enableChanged);
    if (IInputManager* manager = GetInputManager())
        manager->UpdateAutoFocus();
}

void* CLightWidget::GetOwnerWindow()
{
    IWidget* host = GetHostWidget();
    return host ? host->GetOwnerWindow() : nullptr;
}

void CLightWidget::Show(bool show)
{
    if (show == m_shown)
        return;
    if (m_shown)
        Invalidate(GetLocalRect(), false);
    m_shown = show;
    if (m_shown)
        Invalidate(GetLocalRect(), false);
    NotifyRare(&CRarelyUsed::showChanged);
    NotifyVisibilityChanged();
    if (IInputManager* manager = GetInputManager())
        manager->UpdateAutoFocus();
}

bool CLightWidget::IsVisibleOnScreen() const
{
    if (!m_shown)
        return false;
    if (m_parent)
        return m_parent->IsVisibleOnScreen();
    return m_host && m_host->IsVisibleOnScreen();
}

Core::C2DPoint CLightWidget::SetPosition(const Core::C2DPoint& position)
{
    if (position.Differs(m_position))
        ChangePosition(position);
    return m_position;
}

void CLightWidget::Move(const Core::C2DPoint& delta)
{
    if (delta.x != 0 || delta.y != 0)
        ChangePosition({m_position.x + delta.x, m_position.y + delta.y});
}

void CLightWidget::ChangePosition(const Core::C2DPoint& position)
{
    if (m_shown) {
        Invalidate(GetLocalRect(), false);
        m_position = position;
        Invalidate(GetLocalRect(), false);
    } else {
        m_position = position;
    }
    NotifyPositionChanged();
    IInputManager* manager = GetInputManager();
    if (m_shown && manager)
        manager->UpdateAutoFocus();
}

bool CLightWidget::IsTransparent() const
{
    return const_cast<CLightWidget*>(this)->GetGraphics().IsTransparent() || m_opacity < 1.0 || m_drawOperator != kOverOperator;
}

void CLightWidget::SetFocus(bool focus)
{
    IInputManager* manager = GetInputManager();
    if (!m_acceptFocus || !manager)
        return;
    if (focus)
        (void)manager->SetFocus(this);
    else if (manager->GetFocus() == this)
        (void)manager->SetFocus(nullptr);
}

bool CLightWidget::HasFocus() const
{
    IInputManager* manager = const_cast<CLightWidget*>(this)->GetInputManager();
    return manager && manager->GetFocus() == this;
}

void CLightWidget::SetOpacity(float opacity)
{
    const double value = std::clamp(opacity, 0.0F, 1.0F);
    if (value == m_opacity)
        return;
    m_opacity = value;
    Invalidate(GetLocalRect(), false);
    NotifyRare(&CRarelyUsed::opacityChanged);
}

void CLightWidget::SetAutoFocus(bool autoFocus)
{
    if (autoFocus == m_mouseTarget.IsAutoFocus())
        return;
    m_mouseTarget.SetAutoFocus(autoFocus);
    if (autoFocus && IsMouseOver() && CanTakeKeyboardFocus(*this))
        SetFocus(true);
}

bool CLightWidget::HasMouseCapture() const
{
    IInputManager* manager = const_cast<CLightWidget*>(this)->GetInputManager();
    return manager && manager->IsCaptured(const_cast<CLightWidget*>(this));
}

bool CLightWidget::HitTest(const Core::C2DPoint& point)
{
    const Core::C2DSize size = GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return false;
    return GetGraphics().HitTest(point);
}

Core::TIArgEventProvider<const IKeyEvent&>* CLightWidget::AddKeyDownFilter(IKeyEventFilter* filter)
{
    return Rare().keyDownFilters.GetEvent(filter);
}

Core::TIArgEventProvider<const IKeyEvent&>* CLightWidget::AddKeyUpFilter(IKeyEventFilter* filter)
{
    return Rare().keyUpFilters.GetEvent(filter);
}

void CLightWidget::InvalidateRect(const Core::C2DRectangle& rect)
{
    Invalidate(rect, true);
}

void CLightWidget::InvalidateAll()
{
    InvalidateRect(GetLocalRect());
}

// Climbs to the host clipped to every parent; the listeners (among them the recursive graphics,
// which marks its bitmap dirty) hear notifying invalidations only. Until the tree has been drawn
// nothing below its root is on a screen and the first paint draws it whole: a child's rectangle
// stays with it. The root's own always reaches its host (a view that grows before its first paint
// must paint the new part too).
void CLightWidget::Invalidate(const Core::C2DRectangle& rect, bool notify)
{
    if (rect.IsEmpty())
        return;
    if (m_shown && m_parent) {
        if (m_drawnInTree) {
            Core::C2DRectangle moved = rect;
            moved.Offset({m_position.x, m_position.y});
            const Core::C2DRectangle clipped = moved.Intersect({{0, 0}, m_parent->GetSize()});
            m_parent->InvalidateRect(clipped);
        }
    } else if (m_shown && m_host) {
        m_host->InvalidateRect(rect);
    }
    if (notify) {
        m_invalidateRect.Notify(rect);
        NotifyRare(&CRarelyUsed::invalidated);
    }
}

void CLightWidget::SetCursor(const ICursor* cursor)
{
    m_cursorChosen = true;
    m_cursor.reset(cursor ? cursor->Clone() : nullptr);
}

ICursor* CLightWidget::GetCursor() const
{
    if (!m_cursorChosen) {
        m_cursorChosen = true;
        m_cursor.reset(CreateSystemCursor(0));
    }
    return m_cursor.get();
}

IWidget* CLightWidget::GetHostWidget()
{
    return m_parent ? m_parent->GetHostWidget() : m_host;
}

Core::C2DPoint CLightWidget::GetPositionInHost() const
{
    Core::C2DPoint position = m_position;
    if (m_parent) {
        const Core::C2DPoint parent = m_parent->GetPositionInHost();
        position.Set(position.x + parent.x, position.y + parent.y);
    }
    return position;
}

IInputManager* CLightWidget::GetInputManager()
{
    return m_parent ? m_parent->GetInputManager() : m_inputManager;
}

Core::C2DPoint CLightWidget::GetScreenPosition()
{
    return GetLightWidgetScreenPosition(*this);
}

IDragDropSource* CLightWidget::GetDragSource(const Core::C2DPoint& point)
{
    return HitTest(point) && m_rare ? m_rare->dragDrop.FindDragSource(point) : nullptr;
}

IDragDropTarget* CLightWidget::GetDropTarget(const Core::C2DPoint& point)
{
    return HitTest(point) && m_rare ? m_rare->dragDrop.FindDropTarget(point) : nullptr;
}

void CLightWidget::SetDrawOperator(int drawOperator)
{
    if (drawOperator == m_drawOperator)
        return;
    m_drawOperator = drawOperator;
    InvalidateAll();
}

void CLightWidget::ConnectGraphics()
{
    Graphics::I2DGraphics& graphics = GetGraphics();
    graphics.GetInvalidateEvent().AddListenerRef(m_invalidateCommand);
    graphics.GetSizeChangedEvent().AddListenerRef(m_sizeCommand);
    m_lastSize = graphics.GetSize();
}

void CLightWidget::DisconnectGraphics()
{
    Graphics::I2DGraphics& graphics = GetGraphics();
    graphics.GetInvalidateEvent().RemoveListenerRef(m_invalidateCommand);
    graphics.GetSizeChangedEvent().RemoveListenerRef(m_sizeCommand);
}

void CLightWidget::OnGraphicsSizeChanged()
{
    InvalidateRect({{0, 0}, m_lastSize});
    InvalidateAll();
    m_lastSize = GetSize();
    m_sizeChanged.Notify();
}

void CLightWidget::UpdateState()
{
    EWidgetState state = Normal;
    if (!IsEnabled())
        state = Disabled;
    else if (IsMouseOver())
        state = MouseOver;
    else if (HasFocus())
        state = Focused;
    m_state.SetValue(state);
}

Core::C2DRectangle CLightWidget::GetLocalRect() const
{
    return {{0, 0}, GetSize()};
}

} // namespace Vesk::GUI
