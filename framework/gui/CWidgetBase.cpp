/*
 * Keeps a widget and its native view in step from adoption to destruction. AdoptView ties the view
 * to the drag bridge, invoker and timers; from then on frame changes come in through
 * UpdateFromFrame and focus changes through the responder methods, while invalidation goes out to
 * the view, with an optional posted refresh. Destroy takes these links apart and returns at once
 * when there is no view.
 */
#include "framework/gui/CWidgetBase.h"
#include "framework/gui/CWidgetView.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXNativeEvent.h"
#include <algorithm>
#include <cmath>

namespace Vesk::GUI {

using Native::CNativeView;

CWidgetBase::CWidgetBase() : m_recursiveDrawer(*this) {}

CWidgetBase::~CWidgetBase()
{
    // Derived parts are gone by now, so the OnDestroy reached from here is this class's empty one;
    // a derived class that needs its own must destroy the view in its own destructor.
    if (GetView())
        Destroy();
}

void CWidgetBase::BindToCurrentThread()
{
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    Native::CNativeLoop* bound = loop.IsLoopThread() ? &loop : nullptr;
    m_invoker.SetTargetThread(bound);
    m_timers.SetRunLoop(bound);
}

void CWidgetBase::AdoptView(CNativeView* view)
{
    m_ownedView = view;
    SetView(view);
    m_dragDrop.SetView(view);
    BindToCurrentThread();
    // Comes last because it fires size and position listeners, which then find the bridge, invoker
    // and timers already set.
    UpdateFromFrame();
}

void CWidgetBase::SetOpacity(float opacity)
{
    if (GetView() && !std::isnan(opacity)) {
        GetView()->SetAlpha(std::clamp(opacity, 0.0F, 1.0F));
        GetView()->SetNeedsDisplay(true);
    }
    CWidgetRoot::SetOpacity(opacity);
}

void CWidgetBase::UpdateFromFrame()
{
    CNativeView* view = GetView();
    if (!view)
        return;
    const Core::C2DSize oldSize = GetSize();
    ReadFrame();
    const Core::C2DSize size = GetSize();
    const Core::C2DPoint positionInHost = GetPositionInHost();
    // Compared with the values last announced. The cache is updated before the listeners run, so a
    // listener that changes the frame again is compared with the new values.
    const bool sizeChanged = size.Differs(m_cachedSize);
    const bool positionChanged = positionInHost.Differs(m_cachedPosition);
    // Heights under 1 count as 1: growing from 0 to 50 raises the children by 49.
    if (size.height != oldSize.height && !view->IsFlipped())
        RaiseChildren(std::max(size.height, 1) - std::max(oldSize.height, 1));
    m_cachedSize = size;
    m_cachedPosition = positionInHost;
    OnFrameChanged();
    if (sizeChanged)
        FireSizeChanged();
    if (positionChanged)
        FirePositionInHostChanged();
}

// Children of a non-flipped view keep their distance from its top edge when its height changes.
void CWidgetBase::RaiseChildren(double heightDelta)
{
    for (CNativeView* subview : GetView()->GetSubviews()) {
        auto* child = dynamic_cast<CWidgetBase*>(FromView(subview));
        if (!child || child->KeepsPositionOnResize())
            continue;
        // Native y runs upwards here: when the parent grows from 100 to 130, a child at y 20 moves
        // to 50.
        subview->SetFrameOrigin(subview->GetFrame().x, subview->GetFrame().y + heightDelta);
    }
}

bool CWidgetBase::BecomeFirstResponder()
{
    if (!m_focus) {
        m_focus = true;
        FireFocusChanged();
        // Controls draw their focus: the keyboard's place shows at once.
        InvalidateAll();
    }
    return true;
}

bool CWidgetBase::ResignFirstResponder()
{
    if (m_focus) {
        m_focus = false;
        FireFocusChanged();
        InvalidateAll();
    }
    return true;
}

void CWidgetBase::InvalidateRect(const Core::C2DRectangle& rect)
{
    CNativeView* view = GetView();
    if (!view)
        return;
    const double y = view->IsFlipped() ? rect.y : view->GetFrame().height - rect.y - rect.height;
    view->SetNeedsDisplayInRect(
        {static_cast<double>(rect.x), y, static_cast<double>(rect.width), static_cast<double>(rect.height)});
    PostRefresh();
}

void CWidgetBase::OnHitTest(Private::COSXNativeHitTestEvent& call)
{
    auto* view = dynamic_cast<CWidgetView*>(GetView());
    if (!view || call.GetReceiver() != GetView())
        return;
    Native::CNativeView* hit = view->PlainHitTest(call.GetX(), call.GetY());
    // Only a hit on this view itself is put to AcceptsMouseAt; a hit on a subview stands.
    if (hit == view) {
        double x = call.GetX();
        double y = call.GetY();
        view->FromSuperview(x, y);
        // Turns bottom-up into top-down: in a view 100 high, y 99 becomes 0 and y 0 becomes 99.
        if (!view->IsFlipped())
            y = view->GetFrame().height - 1.0 - y;
        const Core::C2DPoint point(static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y)));
        if (!AcceptsMouseAt(point))
            hit = nullptr;
    }
    call.SetResult(hit);
}

void CWidgetBase::InvalidateAll()
{
    if (!GetView())
        return;
    GetView()->SetNeedsDisplay(true);
    PostRefresh();
}

void CWidgetBase::PostRefresh()
{
    // One refresh is queued at a time, so a burst of invalidations shares it.
    if (!m_refreshOnInvalidate || m_refreshPosted)
        return;
    struct CRefresh : Core::ICommand {
        explicit CRefresh(CWidgetBase& widget) : m_widget(widget) {}
        void Execute() override
        {
            // Cleared first, so an invalidation during painting can post the next refresh.
            m_widget.m_refreshPosted = false;
            if (Native::CNativeWindow* window = m_widget.GetNativeWindow())
                (void)window->DisplayIfNeeded();
        }
        CWidgetBase& m_widget;
    };
    m_refreshPosted = m_invoker.Post(new CRefresh(*this), true);
}

void CWidgetBase::UpdateNow()
{
    m_refreshPosted = false;
    if (Native::CNativeWindow* window = GetNativeWindow())
        (void)window->DisplayIfNeeded();
}

void CWidgetBase::Destroy()
{
    CNativeView* view = GetView();
    if (!view)
        return;
    view->RemoveFromSuperview();
    FireDestroyed();
    OnDestroy();
    // A queued refresh holds a reference to this widget, so it must be detached before the widget
    // goes away.
    m_invoker.DetachPendingCommands();
    m_timers.SetRunLoop(nullptr);
    m_refreshPosted = false;
    m_dragDrop.SetView(nullptr);
    CWidgetRoot::Destroy();
    if (auto* widgetView = dynamic_cast<CWidgetView*>(view))
        widgetView->ForgetWidget();
    // A view that did not come through AdoptView is left alive.
    if (view == m_ownedView) {
        m_ownedView = nullptr;
        delete view;
    }
    m_keepPosition = false;
    m_focus = false;
    SetLightWidgetParent(nullptr);
}

} // namespace Vesk::GUI
