#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/CWidgetIterator.h"
#include "framework/gui/input/ICursor.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include <algorithm>
#include <cmath>

namespace Vesk::GUI {

using Native::CNativeView;
using Native::CNativeWindow;
using Native::EViewOrder;

CWidgetRoot::CWidgetRoot() = default;

CWidgetRoot::~CWidgetRoot()
{
    m_deleted.Notify();
    if (m_view && m_view->GetOwner() == static_cast<IWidget*>(this))
        m_view->SetOwner(nullptr);
    m_view = nullptr;
    delete m_cursor;
}

IWidget* CWidgetRoot::FromView(const CNativeView* view)
{
    return view ? static_cast<IWidget*>(view->GetOwner()) : nullptr;
}

void CWidgetRoot::SetView(CNativeView* view, bool claim)
{
    m_view = view;
    if (m_view && claim)
        m_view->SetOwner(static_cast<IWidget*>(this));
}

CNativeWindow* CWidgetRoot::GetNativeWindow() const
{
    return m_view ? m_view->GetWindow() : nullptr;
}

void CWidgetRoot::Enable(bool enable)
{
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    if (m_view && m_view->HasEnabledState())
        m_view->SetEnabled(enable);
    m_enableChanged.Notify();
}

void* CWidgetRoot::GetOwnerWindow()
{
    return GetNativeWindow();
}

void CWidgetRoot::Show(bool show)
{
    if (show == m_shown)
        return;
    m_shown = show;
    if (m_view)
        m_view->SetHidden(!show);
    m_showChanged.Notify();
}

bool CWidgetRoot::IsVisibleOnScreen() const
{
    return !m_view || !m_view->IsHiddenOrHasHiddenAncestor();
}

Core::C2DPoint CWidgetRoot::GetViewPosition() const
{
    if (!m_view || m_view->IsContentView() || !m_view->GetSuperview())
        return {};
    return {static_cast<int32_t>(std::lround(m_view->GetFrame().x)),
            static_cast<int32_t>(std::lround(m_view->GetTopInSuperview()))};
}

void CWidgetRoot::PlaceViewAt(const Core::C2DPoint& topLeft)
{
    const CNativeView* superview = m_view->GetSuperview();
    double y = topLeft.y;
    if (superview && !superview->IsFlipped())
        y = superview->GetFrame().height - topLeft.y - m_view->GetFrame().height;
    m_view->SetFrameOrigin(topLeft.x, y);
}

Core::C2DPoint CWidgetRoot::SetPosition(const Core::C2DPoint& position)
{
    Core::C2DPoint target = position;
    if (m_lightParent) {
        const Core::C2DPoint host = m_lightParent->GetPositionInHost();
        target.Set(target.x + host.x, target.y + host.y);
    }
    if (m_view && !m_view->IsContentView() && GetViewPosition().Differs(target)) {
        PlaceViewAt(target);
        m_view->SetNeedsDisplay(true);
    }
    m_position = position;
    return m_position;
}

void CWidgetRoot::Move(const Core::C2DPoint& delta)
{
    const Core::C2DPoint moved(m_position.x + delta.x, m_position.y + delta.y);
    if (m_view && (delta.x != 0 || delta.y != 0)) {
        const CNativeView* superview = m_view->GetSuperview();
        const double dy = superview && superview->IsFlipped() ? delta.y : -delta.y;
        m_view->SetFrameOrigin(m_view->GetFrame().x + delta.x, m_view->GetFrame().y + dy);
        m_view->SetNeedsDisplay(true);
    }
    m_position = moved;
}

void CWidgetRoot::ReadFrame()
{
    if (!m_view)
        return;
    Core::C2DPoint position = GetViewPosition();
    if (m_lightParent) {
        const Core::C2DPoint host = m_lightParent->GetPositionInHost();
        position.Set(position.x - host.x, position.y - host.y);
    }
    m_position = position;
    const Native::NativeRect& frame = m_view->GetFrame();
    const Core::C2DSize size(static_cast<int32_t>(std::lround(frame.width)), static_cast<int32_t>(std::lround(frame.height)));
    m_size = size;
}

void CWidgetRoot::FireSizeChanged()
{
    m_resized.Notify();
    m_sizeChanged.Notify();
}

void CWidgetRoot::BringToFront()
{
    Order(static_cast<int>(EViewOrder::Above), nullptr);
}

void CWidgetRoot::SendToBack()
{
    Order(static_cast<int>(EViewOrder::Below), nullptr);
}

void CWidgetRoot::PlaceAbove(IWidget* sibling)
{
    if (sibling)
        Order(static_cast<int>(EViewOrder::Above), sibling);
}

void CWidgetRoot::PlaceBelow(IWidget* sibling)
{
    if (sibling)
        Order(static_cast<int>(EViewOrder::Below), sibling);
}

void CWidgetRoot::Order(int order, IWidget* sibling)
{
    if (!m_view || m_view->IsContentView() || !m_view->GetSuperview())
        return;
    auto* siblingView = sibling ? static_cast<CNativeView*>(sibling->GetNativeHandle()) : nullptr;
    if (sibling && (!siblingView || siblingView->GetSuperview() != m_view->GetSuperview()))
        return;
    m_view->GetSuperview()->AddSubview(m_view, static_cast<EViewOrder>(order), siblingView);
}

bool CWidgetRoot::IsTransparent() const
{
    return !m_view || !m_view->IsOpaque();
}

void CWidgetRoot::SetFocus(bool focus)
{
    CNativeWindow* window = GetNativeWindow();
    if (!window)
        return;
    if (focus) {
        if (window->MakeFirstResponder(m_view))
            window->MakeKeyWindow();
    } else if (HasFocus()) {
        (void)window->MakeFirstResponder(nullptr);
    }
}

bool CWidgetRoot::HasFocus() const
{
    const CNativeWindow* window = GetNativeWindow();
    return window && window->GetFirstResponder() == m_view && window->IsKeyWindow();
}

void CWidgetRoot::SetOpacity(float opacity)
{
    const float clamped = std::isnan(opacity) ? opacity : std::clamp(opacity, 0.0F, 1.0F);
    // A value that compares unordered counts as a change.
    if (clamped == m_opacity)
        return;
    m_opacity = clamped;
    InvalidateAll();
    m_opacityChanged.Notify();
}

bool CWidgetRoot::HitTest(const Core::C2DPoint& point)
{
    if (!m_view)
        return false;
    double x = point.x;
    double y = m_view->IsFlipped() ? point.y : m_view->GetFrame().height - 1.0 - point.y;
    m_view->ToSuperview(x, y);
    return m_view->HitTest(x, y) != nullptr;
}

Core::TIArgEventProvider<const IKeyEvent&>* CWidgetRoot::AddKeyDownFilter(IKeyEventFilter* filter)
{
    return m_keyDown.GetEvent(filter);
}

Core::TIArgEventProvider<const IKeyEvent&>* CWidgetRoot::AddKeyUpFilter(IKeyEventFilter* filter)
{
    return m_keyUp.GetEvent(filter);
}

void CWidgetRoot::InvalidateAll()
{
    if (m_view)
        InvalidateRect({0, 0, m_size.width, m_size.height});
}

void CWidgetRoot::SetCursor(const ICursor* cursor)
{
    delete m_cursor;
    m_cursor = cursor ? cursor->Clone() : nullptr;
}

IWidget* CWidgetRoot::GetHostWidget()
{
    if (!m_view || m_view->IsContentView())
        return nullptr;
    return FromView(m_view->GetSuperview());
}

Core::C2DPoint CWidgetRoot::GetPositionInHost() const
{
    Core::C2DPoint position = m_position;
    if (m_lightParent) {
        const Core::C2DPoint host = m_lightParent->GetPositionInHost();
        position.Set(position.x + host.x, position.y + host.y);
    }
    return position;
}

void* CWidgetRoot::GetNativeHandle() const
{
    return m_view;
}

void CWidgetRoot::SetParent(IWidget* parent)
{
    auto* parentView = parent ? static_cast<CNativeView*>(parent->GetNativeHandle()) : nullptr;
    if (!m_view || !parentView || m_view->GetSuperview() == parentView || parentView == m_view)
        return;
    CNativeView* oldParent = m_view->GetSuperview();
    const Core::C2DPoint position = GetViewPosition();
    parentView->AddSubview(m_view);
    PlaceViewAt(position);
    if (oldParent)
        oldParent->SetNeedsDisplay(true);
    parentView->SetNeedsDisplay(true);
    m_view->SetNeedsDisplay(true);
}

Containers::IIterator<IWidget>* CWidgetRoot::CreateChildIterator(bool includeForeign)
{
    return new CWidgetIterator(*this, includeForeign);
}

Core::C2DPoint CWidgetRoot::GetScreenPosition() const
{
    Core::C2DPoint point;
    if (m_view) {
        double x = 0.0;
        double y = m_view->IsFlipped() ? 0.0 : m_view->GetFrame().height - 1.0;
        m_view->ToScreen(x, y);
        point = {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
    }
    return point;
}

void CWidgetRoot::Destroy()
{
    if (!m_view)
        return;
    m_view->RemoveFromSuperview();
    if (m_view->GetOwner() == static_cast<IWidget*>(this))
        m_view->SetOwner(nullptr);
    m_view = nullptr;
}

Core::C2DRectangle CWidgetRoot::GetClientRect() const
{
    return {0, 0, m_size.width, m_size.height};
}

void CWidgetRoot::VisitNativeHandle(INativeHandleVisitor& visitor)
{
    if (m_view)
        visitor.Visit(m_view);
}

double CWidgetRoot::GetBackingScaleFactor() const
{
    const CNativeWindow* window = GetNativeWindow();
    return window ? window->GetBackingScaleFactor() : 1.0;
}

void CWidgetRoot::SetSize(const Core::C2DSize& size)
{
    m_requestedSize = size;
    if (m_view && m_view->IsContentView()) {
        // The window follows its content view; its top edge stays.
        GetNativeWindow()->SetContentSize(size.width, size.height);
    } else if (m_view) {
        Native::NativeRect frame = m_view->GetFrame();
        const CNativeView* superview = m_view->GetSuperview();
        if (superview && !superview->IsFlipped())
            frame.y += frame.height - size.height;
        frame.width = size.width;
        frame.height = size.height;
        m_view->SetFrame(frame);
        m_view->SetNeedsDisplay(true);
    }
    const bool changed = m_size.Differs(size);
    m_size = size;
    if (changed) {
        m_sizeChanged.Notify();
        m_resized.Notify();
    }
}

void CWidgetRoot::SetMouseOver(bool over)
{
    if (over == m_mouseOver)
        return;
    m_mouseOver = over;
    m_mouseEnterLeave.Notify();
}

} // namespace Vesk::GUI
