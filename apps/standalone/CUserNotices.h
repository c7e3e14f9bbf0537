#pragma once
// How the standalone program tells its user what went wrong: one line on the standard error
// always ("Lumbra: ..."), and a message box when someone can answer. A run without a display, or
// a timed one ("--seconds"), is unattended: nothing there waits for an answer, and a question
// is answered with its last button ("Cancel"). Main thread.
#include <string>
#include <vector>

namespace VeskExt::StandAlonePlugin {

class CUserNotices {
public:
    explicit CUserNotices(bool unattended) : m_unattended(unattended) {}

    [[nodiscard]] bool IsUnattended() const { return m_unattended; }
    // A warning box with the title, the text and "Ok".
    void Tell(const std::string& title, const std::string& text) const;
    // A box of the style (Vesk::GUI::kMessageBox...) with the title, the text and the buttons (at
    // most four); answers the index of the button chosen, and the last one's when unattended.
    [[nodiscard]] int Ask(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                          int style) const;

private:
    bool m_unattended;
};

} // namespace VeskExt::StandAlonePlugin
