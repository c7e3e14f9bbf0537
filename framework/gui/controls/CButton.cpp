/*
 * Draws a push button and turns mouse and keyboard input into clicks. A release inside, the space
 * bar and Click all meet in PerformClick, which goes through the action target made over
 * m_clickCommand, the command bound to HandleClick. Caption, font and default flag live in the
 * widget and outlast the view, while Destroy resets the bezel and the press.
 */
#include "framework/gui/controls/CButton.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/controls/ControlPainting.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include <cmath>

namespace Vesk::GUI::Widgets {

namespace {

constexpr Core::CColor kFace{236, 236, 236};
constexpr Core::CColor kPressedFace{200, 200, 204};
constexpr Core::CColor kDefaultFace{58, 118, 214};
constexpr Core::CColor kBorder{150, 150, 150};
constexpr Core::CColor kFocusBorder{40, 100, 200};
constexpr Core::CColor kText{20, 20, 20};
constexpr Core::CColor kDisabledText{150, 150, 150};

} // namespace

int BezelForFont(Graphics::IFont* font)
{
    if (!font)
        return kRoundedBezel;
    const double size = font->GetSizeIn(nullptr);
    const double standard = Graphics::GetDefaultFont().GetSizeIn(nullptr);
    // Exactly one point of difference still counts as standard: against a default of 13, a size of
    // 12 stays rounded and 11 turns square.
    return std::fabs(size - standard) > 1.0 ? kSquareBezel : kRoundedBezel;
}

// The action target is given the address of m_clickCommand, which is declared before it and
// therefore outlives it on destruction; keep that member order.
CButton::CButton() : m_actionTarget(Native::CActionTarget::Create(&m_clickCommand))
{
    SetSize({80, 25});
    SetFocusable(true);
}

CButton::~CButton()
{
    // Within a destructor the virtual call resolves to this class's Destroy, so the window's
    // default place is given back while the members still exist.
    Destroy();
}

bool CButton::CreateInWidget(IWidget* parent)
{
    if (!CreatePlainView(parent))
        return false;
    GetView()->SetHasEnabledState(true);
    GetView()->SetCanBecomeKeyView(true);
    m_bezel = kRoundedBezel;
    if (m_font)
        m_bezel = BezelForFont(m_font.get());
    // An earlier SetDefault could only store the flag; repeating it now tells the window.
    if (m_default)
        SetDefault(true);
    GetView()->SetEnabled(IsEnabled());
    InvalidateAll();
    return true;
}

void CButton::Destroy()
{
    // Has to precede CWidget::Destroy, while the view and its window can still be reached. The
    // comparison leaves the place alone when another button has taken it since.
    if (Native::CNativeView* view = GetView()) {
        Native::CNativeWindow* window = view->GetWindow();
        if (window && window->GetDefaultButtonCell() == view)
            window->SetDefaultButtonCell(nullptr);
    }
    m_press.Reset();
    m_bezel = 0;
    CWidget::Destroy();
}

void CButton::SetDefault(bool isDefault)
{
    // Stored before the window is looked up, so that the wish is kept for CreateInWidget.
    m_default = isDefault;
    Native::CNativeView* view = GetView();
    Native::CNativeWindow* window = view ? view->GetWindow() : nullptr;
    if (!window)
        return;
    if (isDefault)
        window->SetDefaultButtonCell(view);
    else if (window->GetDefaultButtonCell() == view)
        window->SetDefaultButtonCell(nullptr);
    InvalidateAll();
}

void CButton::Click()
{
    if (GetView())
        PerformClick();
}

void CButton::PerformClick()
{
    if (m_actionTarget)
        m_actionTarget->OnAction(GetView());
}

void CButton::HandleClick()
{
    OnClicked();
    m_clickEvent.Notify();
}

void CButton::SetText(const char* text)
{
    m_caption.SetString(text ? text : "");
    InvalidateAll();
}

void CButton::SetFont(const Graphics::IFont& font)
{
    // The clone is made before the old font is deleted, so passing the button's own font works.
    m_font.reset(font.Clone());
    InvalidateAll();
}

Graphics::IFont* CButton::GetFont()
{
    // The button owns the result, and a later SetFont deletes it, so callers should not keep the
    // pointer across that call.
    if (!m_font)
        m_font.reset(Graphics::GetDefaultFont().Clone());
    return m_font.get();
}

void CButton::Enable(bool enable)
{
    // Disabling in the middle of a press also drops the press.
    CWidget::Enable(enable);
    if (!enable)
        m_press.Reset();
    InvalidateAll();
}

void CButton::OnPress(const Core::C2DPoint& point)
{
    if (m_press.Press(IsInside(GetSize(), point), IsEnabled()))
        InvalidateAll();
}

void CButton::OnDrag(const Core::C2DPoint& point)
{
    if (m_press.Drag(IsInside(GetSize(), point)))
        InvalidateAll();
}

void CButton::OnRelease(const Core::C2DPoint& point)
{
    const bool click = m_press.Release(IsInside(GetSize(), point), IsEnabled());
    // Redraws before the click runs, so the handlers come last and this method touches no member
    // after them.
    InvalidateAll();
    if (click)
        PerformClick();
}

bool CButton::ClaimsKey(const IKeyEvent& event)
{
    return IsEnabled() && event.GetVirtualKey() == Keys::kSpace;
}

void CButton::OnKey(const IKeyEvent&, bool down)
{
    // Acts on the key going down alone, so letting go of the space bar does not click again.
    if (down)
        PerformClick();
}

void CButton::OnDraw(const Native::ViewDrawContext& context)
{
    CControlCanvas canvas(context);
    cairo_t* cr = canvas.Get();
    if (!cr)
        return;
    const Core::C2DSize size = GetSize();
    // One pixel stays free on each side: an 80 by 25 button gets a 78 by 23 box.
    const ControlBox box{1.0, 1.0, size.width - 2.0, size.height - 2.0};
    // A press or a disabled state overrides the default look; the white caption follows the same
    // flag, so it appears only on the accent face.
    const bool accent = m_default && IsEnabled() && !m_press.IsPressed();
    DrawBezel(cr, box, m_bezel, m_press.IsPressed() ? kPressedFace : (accent ? kDefaultFace : kFace),
              HasFocus() ? kFocusBorder : kBorder);
    if (HasFocus())
        DrawFocusRing(cr, box);
    SelectControlFont(cr, m_font.get());
    SetColor(cr, !IsEnabled() ? kDisabledText : (accent ? Core::CColor{255, 255, 255} : kText));
    // Six pixels of margin on either side: at width 80 the caption runs from 6 to 74.
    DrawTextLine(cr, m_caption.GetString(), {6.0, 0.0, size.width - 12.0, static_cast<double>(size.height)}, 1);
}

} // namespace Vesk::GUI::Widgets
