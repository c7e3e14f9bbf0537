#pragma once
// The editing state of a one-line text field: its UTF-8 text, the caret and the selection's
// anchor (byte offsets on character boundaries) and the edits a field makes. Text is capped at
// kMaxBytes; a longer insertion is cut at a character boundary. Main thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace Vesk::GUI::Widgets {

class CTextFieldEditor {
public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    [[nodiscard]] const std::string& GetText() const { return m_text; }
    // Replaces the text (up to its first line break); caret at the end, nothing selected.
    void SetText(std::string_view text);
    [[nodiscard]] std::size_t GetCaret() const { return m_caret; }
    [[nodiscard]] std::size_t GetSelectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    [[nodiscard]] std::size_t GetSelectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    [[nodiscard]] bool HasSelection() const { return m_caret != m_anchor; }
    [[nodiscard]] std::string GetSelectedText() const;
    void SelectAll();

    // Each answers whether the text changed.
    // Replaces the selection by the text up to its first line break.
    bool Insert(std::string_view text);
    bool DeleteBackward();
    bool DeleteForward();
    bool DeleteSelection();

    // Moves the caret by one character or to an end; extend keeps the anchor.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    // The caret at the character boundary at or before the offset; nothing selected.
    void PlaceCaret(std::size_t offset);

private:
    [[nodiscard]] std::size_t Previous(std::size_t offset) const;
    [[nodiscard]] std::size_t Next(std::size_t offset) const;
    void MoveTo(std::size_t offset, bool extend);

    std::string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
};

} // namespace Vesk::GUI::Widgets
