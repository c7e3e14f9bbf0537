/*
 * Connects a text field editor, which holds the shown text, caret and selection, to a text value
 * of the data model. Gaining the focus selects the text and opens a capture; losing it, or losing
 * the view, writes changed text to the value and closes the capture. Text goes out through
 * TextDidChange and EndEditing and comes in through the value listener, InvalidateAll and
 * SyncFieldWithValue, which stops when both sides are equal. Painting also updates m_scroll, which
 * OnPress needs to find the pressed character.
 */
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/graphics/CFont.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/CCursor.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/GUIUtilities.h"
#include <string_view>

namespace Vesk::GUI::Widgets {

namespace {

constexpr int kIBeamCursor = 12;
constexpr Core::CColor kBorder{150, 150, 150};
constexpr Core::CColor kFocusBorder{40, 100, 200};
constexpr Core::CColor kSelection{180, 210, 250};
constexpr double kInset = 4.0;

Core::CColor Unpack(uint32_t packed)
{
    // The lowest byte is the first colour component and the top byte is ignored: 0x00C86428 gives
    // 40, 100, 200.
    return Core::CColor(static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
                        static_cast<uint8_t>((packed >> 16) & 0xFF));
}

} // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>& textValue)
    : m_textValue(textValue), m_textColor(Unpack(GetSystemColor(0))), m_backgroundColor(Unpack(GetSystemColor(1))),
      m_editBackgroundColor(Unpack(GetSystemColor(1)))
{
    m_textValue.GetValueChangedEventProvider().AddListenerRef(m_valueListener);
    GetFocusChangedEvent().AddListenerRef(m_focusListener);
    if (std::unique_ptr<ICursor> ibeam{CreateSystemCursor(kIBeamCursor)})
        SetCursor(ibeam.get());
    SetSize({75, 23});
    SetFocusable(true);
    SetAllowFocusLoss(false);
}

CTextEditBoxBase::~CTextEditBoxBase()
{
    // Comes before the listeners are removed, as it can end an edit and write to the value; the
    // text value must therefore still be alive here.
    Destroy();
    GetFocusChangedEvent().RemoveListenerRef(m_focusListener);
    m_textValue.GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
}

bool CTextEditBoxBase::CreateInWidget(IWidget* parent)
{
    if (!CreatePlainView(parent))
        return false;
    GetView()->SetHasEnabledState(true);
    GetView()->SetCanBecomeKeyView(true);
    // The widget may have been disabled before it had a view, so its state is carried over.
    GetView()->SetEnabled(IsEnabled());
    const char* text = m_textValue.GetValue();
    m_field.SetText(text ? text : "");
    m_textModified = false;
    m_scroll = 0.0;
    // The base version only repaints; the override would also compare the field with the value,
    // which was just done.
    CWidget::InvalidateAll();
    return true;
}

void CTextEditBoxBase::OnDestroy()
{
    // The view goes: an edit under way ends as if the focus had left.
    EndEditing();
    CWidget::OnDestroy();
    // Emptied only after EndEditing has written the text out. The value keeps it, and
    // CreateInWidget fills the field from there again.
    m_field.SetText("");
}

void CTextEditBoxBase::InvalidateAll()
{
    CWidget::InvalidateAll();
    // A call that arrives while the field is being synced repaints but does not start a second
    // sync.
    if (m_updating)
        return;
    m_updating = true;
    SyncFieldWithValue();
    m_updating = false;
}

void CTextEditBoxBase::SyncFieldWithValue()
{
    if (!GetView())
        return;
    const char* value = m_textValue.GetValue();
    // The box's own SetValue comes back through the value listener with equal text. Returning here
    // leaves the field untouched, so typing does not disturb the caret.
    if (value && m_field.GetText() == value)
        return;
    m_field.SetText(value ? value : "");
}

void CTextEditBoxBase::OnFocusChanged()
{
    if (HasFocus()) {
        // A repeated focus event during an edit must not select everything again, or the next key
        // would replace the typed text.
        if (!m_editing) {
            m_field.SelectAll();
            BeginEditing();
        }
    } else {
        EndEditing();
    }
    CWidget::InvalidateAll();
}

void CTextEditBoxBase::BeginEditing()
{
    if (m_editing || !GetView())
        return;
    m_editing = true;
    const char* value = m_textValue.GetValue();
    // Copied before the capture begins, because DiscardEditing needs the old text after the value
    // has changed. A null value counts as empty text.
    m_textAtBegin = value != nullptr ? value : "";
    m_textValue.BeginCapture();
}

void CTextEditBoxBase::DiscardEditing()
{
    if (!m_editing)
        return;
    m_textModified = false;
    // The field is restored before the value, so the listener finds both equal. If the edit began
    // with "12" and typing made it "123", the value is set back to "12" inside the same capture.
    m_field.SetText(m_textAtBegin);
    // Typed text that already changed the value (change on type) is taken back.
    const char* value = m_textValue.GetValue();
    if (value == nullptr || m_textAtBegin != value)
        m_textValue.SetValue(m_textAtBegin.c_str());
    m_editing = false;
    m_textValue.EndCapture();
    CWidget::InvalidateAll();
}

void CTextEditBoxBase::TextDidChange()
{
    m_textModified = true;
    // With change-on-type off, the value stays as it is until EndEditing, and m_textModified
    // remembers that there is something to write.
    if (m_changeOnType)
        m_textValue.SetValue(m_field.GetText().c_str());
    CWidget::InvalidateAll();
}

void CTextEditBoxBase::EndEditing()
{
    if (!m_editing)
        return;
    // Cleared before the value is touched, so a call back into this method during SetValue returns
    // at once and the capture is not ended twice.
    m_editing = false;
    if (m_textModified) {
        m_textModified = false;
        // The capture may have ended elsewhere in the meantime. Opening one again keeps the write
        // inside a capture and gives the EndCapture below its partner.
        if (!m_textValue.IsCapturing())
            m_textValue.BeginCapture();
        m_textValue.SetValue(m_field.GetText().c_str());
    }
    m_textValue.EndCapture();
}

void CTextEditBoxBase::SelectText()
{
    if (!GetView())
        return;
    m_field.SelectAll();
    CWidget::InvalidateAll();
}

void CTextEditBoxBase::SetBordered(bool bordered)
{
    m_bordered = bordered;
    CWidget::InvalidateAll();
}

void CTextEditBoxBase::SetTextColor(Core::CColor color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    CWidget::InvalidateAll();
}

void CTextEditBoxBase::SetBackgroundColor(Core::CColor color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    CWidget::InvalidateAll();
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font)
{
    // The box owns a clone, so the caller's font need not outlive this call.
    m_font.reset(font.Clone());
    CWidget::InvalidateAll();
}

Graphics::IFont* CTextEditBoxBase::GetFont()
{
    // Without a view this answers only a font that was set, or null. A font described below is
    // kept in m_font, so later calls return the same object and painting uses it.
    if (!GetView() || m_font)
        return m_font.get();
    // The field shows the default font: describe it.
    if (Graphics::NativeFontRef shown = Graphics::GetDefaultFont().GetNativeFont())
        m_font = std::make_unique<Graphics::CFont>(shown->Retain());
    return m_font.get();
}

void CTextEditBoxBase::OnPress(const Core::C2DPoint& point)
{
    if (!IsEnabled() || !GetView())
        return;
    // Taking the focus selects the whole text, so it has to happen before the caret is placed.
    if (!HasFocus())
        SetFocus(true);
    // A press puts the caret between the characters nearest to it (left-aligned text).
    if (m_alignment <= 0) {
        // Turns the widget's x into a distance along the text: a press at 30 with a scroll of 50
        // is 30 - 4 + 50 = 76 into it.
        m_field.PlaceCaret(OffsetAtX(m_font.get(), m_field.GetText().c_str(), point.x - kInset + m_scroll));
        CWidget::InvalidateAll();
    }
}

void CTextEditBoxBase::OnDraw(const Native::ViewDrawContext& context)
{
    CControlCanvas canvas(context);
    if (cairo_t* cr = canvas.Get())
        DrawField(cr);
}

void CTextEditBoxBase::DrawField(cairo_t* cr)
{
    const Core::C2DSize size = GetSize();
    const double width = size.width;
    const double height = size.height;
    SetColor(cr, m_backgroundColor);
    cairo_rectangle(cr, 0.0, 0.0, width, height);
    cairo_fill(cr);
    if (m_bordered) {
        SetColor(cr, HasFocus() ? kFocusBorder : kBorder);
        cairo_set_line_width(cr, 1.0);
        // A line one pixel wide is centred on its path, so the half-pixel offset makes it fill the
        // outermost pixels exactly.
        cairo_rectangle(cr, 0.5, 0.5, width - 1.0, height - 1.0);
        cairo_stroke(cr);
    }
    SelectControlFont(cr, m_font.get());
    const std::string& text = m_field.GetText();
    const double room = width - 2.0 * kInset;
    const double caretX = MeasureText(cr, text.c_str(), m_field.GetCaret());
    // Scrolls only as far as the caret needs. In a box 75 wide the room is 67: a caret at 100
    // scrolls to 33, moving it back to 50 changes nothing, and moving it to 20 scrolls to 20.
    if (caretX - m_scroll > room)
        m_scroll = caretX - room;
    else if (caretX < m_scroll)
        m_scroll = caretX;
    const int alignment = m_alignment < 0 ? 0 : m_alignment;
    const bool fits = MeasureText(cr, text.c_str(), text.size()) <= room;
    // Centred or right-aligned text that fits is drawn unscrolled. Text too long for the room is
    // drawn from the left with the scroll, whatever its alignment.
    const double scroll = fits && alignment != 0 ? 0.0 : m_scroll;
    // The selection is measured from the left edge, so it is drawn for left-aligned text only, and
    // before the text so that the letters stay on top.
    if (HasFocus() && m_field.HasSelection() && alignment == 0) {
        const double from = MeasureText(cr, text.c_str(), m_field.GetSelectionStart()) - scroll;
        const double to = MeasureText(cr, text.c_str(), m_field.GetSelectionEnd()) - scroll;
        SetColor(cr, kSelection);
        cairo_rectangle(cr, kInset + from, 3.0, to - from, height - 6.0);
        cairo_fill(cr);
    }
    SetColor(cr, IsEnabled() ? m_textColor : Core::CColor{150, 150, 150});
    DrawTextLine(cr, text.c_str(), {kInset, 0.0, room, height}, fits ? alignment : 0, scroll);
    // The caret shows only without a selection, so the two never appear together.
    if (HasFocus() && !m_field.HasSelection() && alignment == 0) {
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, kInset + caretX - scroll + 0.5, 4.0);
        cairo_line_to(cr, kInset + caretX - scroll + 0.5, height - 4.0);
        cairo_stroke(cr);
    }
}

} // namespace Vesk::GUI::Widgets
