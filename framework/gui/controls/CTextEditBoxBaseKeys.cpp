// The keys of a text edit box: Return, typing, deleting, moving and the key equivalents.
#include "framework/core/system/CClipboard.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/NativeEvent.h"

namespace Vesk::GUI::Widgets {

namespace {

constexpr int kOption = 0;
constexpr int kShift = 1;
constexpr int kCommand = 2;
constexpr int kControl = 3;

// The first character of the key's text; 0 when it has none.
uint32_t FirstCharacter(const IKeyEvent& event)
{
    uint32_t first = 0;
    const char* text = event.GetText();
    if (!text || Native::CountCharacters(text, &first) < 1)
        return 0;
    return first;
}

// Command alone with x, c, v or a: the edit key equivalents.
bool IsEditKeyEquivalent(const IKeyEvent& event)
{
    const bool commandAlone = event.IsModifierDown(kCommand) && !event.IsModifierDown(kShift) && !event.IsModifierDown(kOption) &&
                              !event.IsModifierDown(kControl);
    const uint32_t character = FirstCharacter(event);
    return commandAlone && (character == 'x' || character == 'c' || character == 'v' || character == 'a');
}

bool IsPrintable(uint32_t character)
{
    return character >= 0x20 && character != 0x7F && !(character >= 0xF700 && character <= 0xF8FF);
}

} // namespace

bool CTextEditBoxBase::ClaimsKey(const IKeyEvent& event)
{
    if (!GetView() || !IsEnabled())
        return false;
    // Other keys with Command or Control are shortcuts of menus and windows.
    if (event.IsModifierDown(kCommand) || event.IsModifierDown(kControl))
        return HasFocus() && IsEditKeyEquivalent(event);
    const int key = event.GetVirtualKey();
    // Escape takes back what was typed; with nothing typed it is the window's (which may close).
    if (key == Keys::kEsc)
        return HasFocus() && m_editing && m_textModified;
    if (key == Keys::kTab)
        return false;
    // A control character of its own (the line feed that follows Return, say) edits nothing.
    const uint32_t character = FirstCharacter(event);
    return !(key == Keys::kCharacter && character != 0 && character < 0x20);
}

void CTextEditBoxBase::OnKey(const IKeyEvent& event, bool down)
{
    if (event.GetVirtualKey() == Keys::kEsc) {
        if (down)
            DiscardEditing();
        return;
    }
    if (event.GetVirtualKey() == Keys::kEnter) {
        if (!down) {
            m_returnEvent.Notify();
        } else {
            EndEditing();
            m_field.SelectAll();
            CWidget::InvalidateAll();
            // Return in a single-line box also presses the window's default button (last: the
            // button may close the window).
            if (Native::CNativeWindow* window = GetView() ? GetView()->GetWindow() : nullptr)
                (void)window->PerformDefaultButton();
        }
        return;
    }
    if (!down || PerformKeyEquivalent(event))
        return;
    if (event.IsModifierDown(kCommand) || event.IsModifierDown(kControl))
        return;
    BeginEditing();
    if (EditWithKey(event))
        TextDidChange();
    else
        CWidget::InvalidateAll();
}

bool CTextEditBoxBase::EditWithKey(const IKeyEvent& event)
{
    const int key = event.GetVirtualKey();
    if (key == Keys::kBackspace)
        return m_field.DeleteBackward();
    if (key == Keys::kDelete)
        return m_field.DeleteForward();
    const uint32_t character = FirstCharacter(event);
    if (MoveWithKey(character, event.IsModifierDown(kShift)))
        return false;
    return IsPrintable(character) && m_field.Insert(event.GetText());
}

bool CTextEditBoxBase::MoveWithKey(uint32_t character, bool extend)
{
    switch (character) {
    case Native::FunctionKey::kLeftArrow: m_field.MoveLeft(extend); return true;
    case Native::FunctionKey::kRightArrow: m_field.MoveRight(extend); return true;
    case Native::FunctionKey::kUpArrow:
    case Native::FunctionKey::kHome: m_field.MoveHome(extend); return true;
    case Native::FunctionKey::kDownArrow:
    case Native::FunctionKey::kEnd: m_field.MoveEnd(extend); return true;
    default: return false;
    }
}

bool CTextEditBoxBase::PerformKeyEquivalent(const IKeyEvent& event)
{
    if (!HasFocus() || !IsEditKeyEquivalent(event))
        return false;
    switch (FirstCharacter(event)) {
    case 'x':
        (void)System::SetText(m_field.GetSelectedText().c_str());
        BeginEditing();
        if (m_field.DeleteSelection())
            TextDidChange();
        return true;
    case 'c': (void)System::SetText(m_field.GetSelectedText().c_str()); return true;
    case 'v': Paste(); return true;
    case 'a':
        m_field.SelectAll();
        CWidget::InvalidateAll();
        return true;
    default: return false;
    }
}

void CTextEditBoxBase::Paste()
{
    char* text = nullptr;
    if (!System::GetText(&text) || !text) {
        delete[] text;
        return;
    }
    BeginEditing();
    const bool changed = m_field.Insert(text);
    delete[] text;
    if (changed)
        TextDidChange();
}

} // namespace Vesk::GUI::Widgets
