/*
 * Edits one line of UTF-8 held as a string and two byte offsets, the caret and the anchor; the
 * span between them, in either order, is the selection. New text passes through FirstLine, which
 * drops what follows a line break and what exceeds the room left. Insertions and deletions remove
 * the selection first, and moves end in MoveTo with offsets that Previous and Next keep off the
 * middle of a character.
 */
#include "framework/gui/controls/CTextFieldEditor.h"

namespace Vesk::GUI::Widgets {

namespace {

bool IsContinuation(char c)
{
    // A continuation byte has the bits 10xxxxxx: for the pair 0xC3 0xA9 the mask gives 0xC0 for
    // the first byte and 0x80 for the second.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The text up to its first line break, cut to at most room bytes on a character boundary.
std::string_view FirstLine(std::string_view text, std::size_t room)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    if (text.size() <= room)
        return text;
    // text[cut] is the first byte left out. If it continues a character, the cut backs up to that
    // character's lead byte: "a" followed by 0xC3 0xA9 with room 2 is cut to 1 and keeps only "a".
    std::size_t cut = room;
    while (cut > 0 && IsContinuation(text[cut]))
        --cut;
    return text.substr(0, cut);
}

} // namespace

void CTextFieldEditor::SetText(std::string_view text)
{
    m_text.assign(FirstLine(text, kMaxBytes));
    m_caret = m_anchor = m_text.size();
}

std::string CTextFieldEditor::GetSelectedText() const
{
    return m_text.substr(GetSelectionStart(), GetSelectionEnd() - GetSelectionStart());
}

void CTextFieldEditor::SelectAll()
{
    m_anchor = 0;
    m_caret = m_text.size();
}

bool CTextFieldEditor::DeleteSelection()
{
    if (!HasSelection())
        return false;
    const std::size_t start = GetSelectionStart();
    m_text.erase(start, GetSelectionEnd() - start);
    m_caret = m_anchor = start;
    return true;
}

bool CTextFieldEditor::Insert(std::string_view text)
{
    // Deleting first frees room under the cap and puts the caret where the new text goes. With
    // nothing to insert, the deletion alone decides the answer.
    const bool removed = DeleteSelection();
    const std::string_view line = FirstLine(text, kMaxBytes - m_text.size());
    if (line.empty())
        return removed;
    m_text.insert(m_caret, line);
    m_caret = m_anchor = m_caret + line.size();
    return true;
}

bool CTextFieldEditor::DeleteBackward()
{
    if (DeleteSelection())
        return true;
    if (m_caret == 0)
        return false;
    const std::size_t start = Previous(m_caret);
    m_text.erase(start, m_caret - start);
    m_caret = m_anchor = start;
    return true;
}

bool CTextFieldEditor::DeleteForward()
{
    if (DeleteSelection())
        return true;
    if (m_caret >= m_text.size())
        return false;
    // With no selection the caret and the anchor are equal, and both stay valid because the
    // removed bytes lie after them.
    m_text.erase(m_caret, Next(m_caret) - m_caret);
    return true;
}

std::size_t CTextFieldEditor::Previous(std::size_t offset) const
{
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && IsContinuation(m_text[offset]))
        --offset;
    return offset;
}

std::size_t CTextFieldEditor::Next(std::size_t offset) const
{
    if (offset >= m_text.size())
        return m_text.size();
    ++offset;
    while (offset < m_text.size() && IsContinuation(m_text[offset]))
        ++offset;
    return offset;
}

void CTextFieldEditor::MoveTo(std::size_t offset, bool extend)
{
    m_caret = offset;
    if (!extend)
        m_anchor = offset;
}

void CTextFieldEditor::MoveLeft(bool extend)
{
    // A plain move with a selection only collapses it to its edge: with anchor 1 and caret 4 the
    // caret goes to 1, not 3.
    if (!extend && HasSelection())
        MoveTo(GetSelectionStart(), false);
    else
        MoveTo(Previous(m_caret), extend);
}

void CTextFieldEditor::MoveRight(bool extend)
{
    if (!extend && HasSelection())
        MoveTo(GetSelectionEnd(), false);
    else
        MoveTo(Next(m_caret), extend);
}

void CTextFieldEditor::PlaceCaret(std::size_t offset)
{
    // The end of the text is a boundary already, so the loop below reads a byte only when the
    // offset lies inside the text.
    offset = offset < m_text.size() ? offset : m_text.size();
    while (offset > 0 && offset < m_text.size() && IsContinuation(m_text[offset]))
        --offset;
    MoveTo(offset, false);
}

void CTextFieldEditor::MoveHome(bool extend)
{
    MoveTo(0, extend);
}

void CTextFieldEditor::MoveEnd(bool extend)
{
    MoveTo(m_text.size(), extend);
}

} // namespace Vesk::GUI::Widgets
