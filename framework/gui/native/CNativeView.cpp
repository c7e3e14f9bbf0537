/*
 * Keeps a tree of views it does not own, and converts points between a view, its superview, the
 * window and the screen. A view counts y downwards (m_flipped) or upwards, so the step between a
 * view and its superview goes through the distance from the top edge. The window is known at the
 * root, through m_contentOf, so focus, display and screen conversions climb there first. Damage
 * gathers in m_damage as one rectangle until it is cleared.
 */
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CDragSession.h"
#include "framework/gui/native/CNativeWindow.h"
#include <algorithm>

namespace Vesk::GUI::Native {

CNativeView::~CNativeView()
{
    CDragSession::ForgetView(this);
    // Done while the path up to the window is still whole, so that the window can forget the
    // focus. The subviews are then orphaned, not deleted.
    RemoveFromSuperview();
    for (CNativeView* view : m_subviews)
        view->m_superview = nullptr;
    if (m_contentOf)
        m_contentOf->ForgetView(this);
}

void CNativeView::SetFrame(const NativeRect& frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    FrameDidChange();
}

void CNativeView::SetFrameOrigin(double x, double y)
{
    SetFrame({x, y, m_frame.width, m_frame.height});
}

void CNativeView::DrawRect(const ViewDrawContext&) {}

void CNativeView::RegisterForDraggedTypes(const std::vector<std::string>& types)
{
    for (const std::string& type : types) {
        if (std::find(m_draggedTypes.begin(), m_draggedTypes.end(), type) == m_draggedTypes.end())
            m_draggedTypes.push_back(type);
    }
}

bool CNativeView::HandleEvent(NativeEvent& event)
{
    return m_superview && m_superview->HandleEvent(event);
}

NativeRect CNativeView::GetVisibleRectInWindow() const
{
    // Each view's top-left corner in the window: the sum of the offsets along the chain.
    std::vector<const CNativeView*> chain;
    for (const CNativeView* view = this; view; view = view->m_superview)
        chain.push_back(view);
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double x = 0.0;
    double y = 0.0;
    // From the root down, the clip narrows to each view's frame. In a flipped root of 200 x 100, a
    // view at x 10, y 80 sized 50 x 50 gives {10, 80, 50, 20}. The root's own origin is left out,
    // and hidden views are not treated differently.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CNativeView* view = *it;
        if (view->m_superview) {
            x += view->m_frame.x;
            y += view->GetTopInSuperview();
        }
        if (it == chain.rbegin()) {
            left = x;
            top = y;
            right = x + view->m_frame.width;
            bottom = y + view->m_frame.height;
        } else {
            left = std::max(left, x);
            top = std::max(top, y);
            right = std::min(right, x + view->m_frame.width);
            bottom = std::min(bottom, y + view->m_frame.height);
        }
    }
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

void CNativeView::SetHidden(bool hidden)
{
    m_hidden = hidden;
    // A hidden view (or one inside it) takes no more keys.
    if (hidden) {
        if (CNativeWindow* window = GetWindow())
            window->ResignFocusWithin(this);
    }
}

bool CNativeView::IsHiddenOrHasHiddenAncestor() const
{
    for (const CNativeView* view = this; view; view = view->m_superview) {
        if (view->m_hidden)
            return true;
    }
    return false;
}

void CNativeView::Detach(CNativeView* view)
{
    auto at = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (at != m_subviews.end())
        m_subviews.erase(at);
}

void CNativeView::AddSubview(CNativeView* view)
{
    AddSubview(view, EViewOrder::Above, nullptr);
}

void CNativeView::AddSubview(CNativeView* view, EViewOrder order, CNativeView* sibling)
{
    if (!view || view == this)
        return;
    // A view that is already a subview here is just detached, so reordering it does not make the
    // window forget its focus.
    if (view->m_superview != this)
        view->RemoveFromSuperview();
    else
        Detach(view);
    view->m_superview = this;
    // Looked up after the detach, which may have moved the entries. Later entries lie on top:
    // placing X above A in A, B, C gives A, X, B, C. Without a sibling found here, X goes to the
    // end or the start.
    auto at = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (!sibling || at == m_subviews.end())
        at = order == EViewOrder::Above ? m_subviews.end() : m_subviews.begin();
    else if (order == EViewOrder::Above)
        ++at;
    m_subviews.insert(at, view);
}

void CNativeView::RemoveFromSuperview()
{
    if (!m_superview)
        return;
    // GetWindow climbs the superviews, so this must come before m_superview is cleared.
    if (CNativeWindow* window = GetWindow())
        window->ForgetFocus(this);
    m_superview->Detach(this);
    m_superview = nullptr;
}

CNativeWindow* CNativeView::GetWindow() const
{
    const CNativeView* view = this;
    while (view->m_superview)
        view = view->m_superview;
    return view->m_contentOf;
}

CNativeView* CNativeView::HitTest(double x, double y)
{
    if (m_hidden || !m_frame.Contains(x, y))
        return nullptr;
    // Subviews expect the point in this view's coordinates. The last one is topmost and is asked
    // first; the part of a subview outside this frame cannot be hit.
    FromSuperview(x, y);
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        if (CNativeView* hit = (*it)->HitTest(x, y))
            return hit;
    }
    return this;
}

double CNativeView::GetTopInSuperview() const
{
    if (!m_superview || m_superview->m_flipped)
        return m_frame.y;
    return m_superview->m_frame.height - m_frame.y - m_frame.height;
}

void CNativeView::ToSuperview(double& x, double& y) const
{
    // Points are pixel rows, so mirroring takes 1 off the height. With frame y 10 and height 20,
    // row 5 of a flipped view is 24 in an unflipped superview (10 + 20 - 1 - 5), and FromSuperview
    // turns 24 back into 5.
    const double fromTop = m_flipped ? y : m_frame.height - 1.0 - y;
    x += m_frame.x;
    y = m_superview && m_superview->m_flipped ? m_frame.y + fromTop : m_frame.y + m_frame.height - 1.0 - fromTop;
}

void CNativeView::FromSuperview(double& x, double& y) const
{
    const double fromTop = m_superview && m_superview->m_flipped ? y - m_frame.y : m_frame.y + m_frame.height - 1.0 - y;
    x -= m_frame.x;
    y = m_flipped ? fromTop : m_frame.height - 1.0 - fromTop;
}

void CNativeView::ConvertToWindow(double& x, double& y) const
{
    const CNativeView* view = this;
    for (; view->m_superview; view = view->m_superview)
        view->ToSuperview(x, y);
    // Window coordinates count y upwards. The root's frame origin is not added, as the climb stops
    // there.
    if (view->m_flipped)
        y = view->m_frame.height - 1.0 - y;
}

void CNativeView::ConvertFromWindow(double& x, double& y) const
{
    std::vector<const CNativeView*> chain;
    const CNativeView* root = this;
    // The conversions must run from the root down, the reverse of this climb, so the chain is
    // collected first.
    for (; root->m_superview; root = root->m_superview)
        chain.push_back(root);
    if (root->m_flipped)
        y = root->m_frame.height - 1.0 - y;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->FromSuperview(x, y);
}

const CNativeView* CNativeView::GetRoot() const
{
    const CNativeView* root = this;
    while (root->m_superview)
        root = root->m_superview;
    return root;
}

void CNativeView::ToScreen(double& x, double& y) const
{
    ConvertToWindow(x, y);
    const CNativeView* root = GetRoot();
    if (root->m_contentOf) {
        root->m_contentOf->BaseToScreen(x, y);
        return;
    }
    // Without a window the root stands in for the screen, whose y counts downwards.
    y = root->m_frame.height - 1.0 - y;
}

void CNativeView::FromScreen(double& x, double& y) const
{
    const CNativeView* root = GetRoot();
    if (root->m_contentOf)
        root->m_contentOf->ScreenToBase(x, y);
    else
        y = root->m_frame.height - 1.0 - y;
    ConvertFromWindow(x, y);
}

void CNativeView::SetNeedsDisplay(bool needs)
{
    m_damage = needs ? GetBounds() : NativeRect{};
    if (needs)
        ScheduleDisplay();
}

void CNativeView::ScheduleDisplay() const
{
    // Without a window nothing is scheduled, but the damage stays recorded in the view.
    if (CNativeWindow* window = GetWindow())
        window->ScheduleDisplay();
}

void CNativeView::SetNeedsDisplayInRect(const NativeRect& rect)
{
    if (rect.IsEmpty())
        return;
    ScheduleDisplay();
    if (m_damage.IsEmpty()) {
        m_damage = rect;
        return;
    }
    // One bounding rectangle is kept: {0, 0, 10, 10} and {30, 20, 5, 5} give {0, 0, 35, 25}, which
    // also covers area that neither asked for.
    const double left = std::min(m_damage.x, rect.x);
    const double bottom = std::min(m_damage.y, rect.y);
    const double right = std::max(m_damage.x + m_damage.width, rect.x + rect.width);
    const double top = std::max(m_damage.y + m_damage.height, rect.y + rect.height);
    m_damage = {left, bottom, right - left, top - bottom};
}

} // namespace Vesk::GUI::Native
