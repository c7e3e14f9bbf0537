/*
 * Keeps a two-valued state and shows it either as a box with a tick and title or as a push button
 * that stays coloured while on. A release inside or the space bar leads to Toggle, which flips the
 * state and then reports through the action target to HandleClick. Title and state last only as
 * long as the view: their setters do nothing without one, and OnDestroy clears both.
 */
#include "framework/gui/controls/CCheckBoxBase.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI::Widgets {

namespace {

constexpr Core::CColor kFace{236, 236, 236};
constexpr Core::CColor kOnFace{190, 205, 230};
constexpr Core::CColor kPressedFace{200, 200, 204};
constexpr Core::CColor kBox{255, 255, 255};
constexpr Core::CColor kBorder{150, 150, 150};
constexpr Core::CColor kFocusBorder{40, 100, 200};
constexpr Core::CColor kTick{30, 90, 190};
constexpr Core::CColor kText{20, 20, 20};
constexpr Core::CColor kDisabledText{150, 150, 150};
constexpr double kBoxSide = 14.0;

} // namespace

CCheckBoxBase::CCheckBoxBase(bool pushStyle)
    : m_actionTarget(Native::CActionTarget::Create(&m_clickCommand)), m_pushStyle(pushStyle)
{
    // Push style starts with room for a caption; the other size fits little more than the 14-pixel
    // box, so a title needs a wider control.
    if (pushStyle)
        SetSize({80, 25});
    else
        SetSize({18, 18});
    SetFocusable(true);
}

CCheckBoxBase::~CCheckBoxBase()
{
    Destroy();
}

// Only the enabled state is carried over from before creation; text and check mark have to be set
// after this succeeds.
bool CCheckBoxBase::CreateInWidget(IWidget* parent)
{
    if (!CreatePlainView(parent))
        return false;
    GetView()->SetHasEnabledState(true);
    GetView()->SetCanBecomeKeyView(true);
    GetView()->SetEnabled(IsEnabled());
    InvalidateAll();
    return true;
}

void CCheckBoxBase::OnDestroy()
{
    // The base class handles the event first; the resets after it make a view created again start
    // unchecked and untitled.
    CWidget::OnDestroy();
    m_press.Reset();
    m_title.Clear();
    m_state = 0;
}

void CCheckBoxBase::SetText(const char* text)
{
    if (!GetView())
        return;
    // Null clears the title.
    m_title.SetString(text ? text : "");
    InvalidateAll();
}

void CCheckBoxBase::SetChecked(bool checked)
{
    if (!GetView())
        return;
    // Unlike Toggle, this reports no click, so code can set the state without running the click
    // handlers.
    m_state = checked ? 1 : 0;
    InvalidateAll();
}

void CCheckBoxBase::Enable(bool enable)
{
    CWidget::Enable(enable);
    if (!enable)
        m_press.Reset();
    InvalidateAll();
}

void CCheckBoxBase::Toggle()
{
    // The state changes before the action is sent, so click handlers that ask for it find the new
    // value.
    m_state = m_state == 1 ? 0 : 1;
    InvalidateAll();
    if (m_actionTarget)
        m_actionTarget->OnAction(GetView());
}

void CCheckBoxBase::HandleClick()
{
    // The single events handler is optional and hears the click before the event's listeners do.
    if (IButtonEventsHandler* handler = GetEventsHandler())
        handler->OnClick();
    m_clickEvent.Notify();
}

void CCheckBoxBase::OnPress(const Core::C2DPoint& point)
{
    if (m_press.Press(IsInside(GetSize(), point), IsEnabled()))
        InvalidateAll();
}

void CCheckBoxBase::OnDrag(const Core::C2DPoint& point)
{
    if (m_press.Drag(IsInside(GetSize(), point)))
        InvalidateAll();
}

void CCheckBoxBase::OnRelease(const Core::C2DPoint& point)
{
    const bool click = m_press.Release(IsInside(GetSize(), point), IsEnabled());
    // Redraws even when no click follows, since the pressed look has to go either way.
    InvalidateAll();
    if (click)
        Toggle();
}

bool CCheckBoxBase::ClaimsKey(const IKeyEvent& event)
{
    // A disabled box does not claim the space bar.
    return IsEnabled() && event.GetVirtualKey() == Keys::kSpace;
}

void CCheckBoxBase::OnKey(const IKeyEvent&, bool down)
{
    if (down)
        Toggle();
}

void CCheckBoxBase::DrawSwitch(cairo_t* cr) const
{
    const Core::C2DSize size = GetSize();
    // Centres the box vertically: a height of 18 gives a top of 2, so the box spans 2 to 16.
    const double top = (size.height - kBoxSide) / 2.0;
    DrawBezel(cr, {1.0, top, kBoxSide, kBoxSide}, kSquareBezel, m_press.IsPressed() ? kPressedFace : kBox,
              HasFocus() ? kFocusBorder : kBorder);
    if (m_state == 1) {
        SetColor(cr, kTick);
        cairo_set_line_width(cr, 2.0);
        // With a top of 2 the tick runs from (4, 9) down to (7, 12) and up to (12, 5), inside the
        // box.
        cairo_move_to(cr, 4.0, top + kBoxSide / 2.0);
        cairo_line_to(cr, 7.0, top + kBoxSide - 4.0);
        cairo_line_to(cr, kBoxSide - 2.0, top + 3.0);
        cairo_stroke(cr);
    }
    SetColor(cr, IsEnabled() ? kText : kDisabledText);
    // The title starts at 20, six pixels past the box side; a width of 100 leaves it 80.
    DrawTextLine(cr, m_title.GetString(), {kBoxSide + 6.0, 0.0, size.width - kBoxSide - 6.0, static_cast<double>(size.height)},
                 0);
}

void CCheckBoxBase::OnDraw(const Native::ViewDrawContext& context)
{
    CControlCanvas canvas(context);
    cairo_t* cr = canvas.Get();
    if (!cr)
        return;
    // Chosen before the styles part, because both draw the title and DrawSwitch selects no font
    // itself.
    SelectControlFont(cr, nullptr);
    const Core::C2DSize size = GetSize();
    if (!m_pushStyle) {
        DrawSwitch(cr);
        // Around the box and its title: the ring's inset reaches back to the control's edge.
        if (HasFocus())
            DrawFocusRing(cr, {-kFocusRingInset + 0.5, -kFocusRingInset + 0.5, size.width + 2.0 * kFocusRingInset - 1.0,
                               size.height + 2.0 * kFocusRingInset - 1.0});
        return;
    }
    // The pressed colour wins over the on colour, so a checked button shows its state again only
    // once the press ends.
    const Core::CColor face = m_press.IsPressed() ? kPressedFace : (m_state == 1 ? kOnFace : kFace);
    DrawBezel(cr, {1.0, 1.0, size.width - 2.0, size.height - 2.0}, kRoundedBezel, face, HasFocus() ? kFocusBorder : kBorder);
    if (HasFocus())
        DrawFocusRing(cr, {1.0, 1.0, size.width - 2.0, size.height - 2.0});
    SetColor(cr, IsEnabled() ? kText : kDisabledText);
    DrawTextLine(cr, m_title.GetString(), {6.0, 0.0, size.width - 12.0, static_cast<double>(size.height)}, 1);
}

} // namespace Vesk::GUI::Widgets
