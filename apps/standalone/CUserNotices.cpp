/*
 * Prints each notice as a line and, in an attended run with at least one button, also shows it as
 * a message box and returns the box's result. Tell is a one-button Ask whose answer is dropped.
 */
#include "apps/standalone/CUserNotices.h"

#include <algorithm>
#include <cstdio>

#include "framework/gui/native/MessageBox.h"

namespace VeskExt::StandAlonePlugin {

namespace {

constexpr int kMaxButtons = 4;

// One line: the title (a question as it is, else followed by a colon), then the text with its
// line breaks as spaces.
void PrintLine(const std::string& title, const std::string& text)
{
    std::string line = title.empty() ? text : title + (title.back() == '?' ? " " : ": ") + text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "Lumbra: %s\n", line.c_str());
}

} // namespace

void CUserNotices::Tell(const std::string& title, const std::string& text) const
{
    (void)Ask(title, text, {"Ok"}, Vesk::GUI::kMessageBoxWarning);
}

int CUserNotices::Ask(const std::string& title, const std::string& text, const std::vector<std::string>& buttons, int style) const
{
    // Buttons past the fourth are dropped before the default is picked: given five, an unattended
    // run answers 3, the fourth button's index.
    const int count = std::min(static_cast<int>(buttons.size()), kMaxButtons);
    if (m_unattended && count > 1)
        PrintLine(title, text + " (Not asked: nobody answers in a run without a display or with --seconds; taken as \"" +
                             buttons[static_cast<size_t>(count - 1)] + "\".)");
    else
        PrintLine(title, text);
    // An empty button list gives -1 here, even in an attended run, and no box.
    if (m_unattended || count == 0)
        return count - 1;
    Vesk::GUI::MessageBoxDescription box;
    // The box borrows the caller's strings, which live until ShowMessageBox returns.
    box.messageText = title.c_str();
    box.informativeText = text.c_str();
    for (int i = 0; i < count; ++i)
        box.buttonTitles[i] = buttons[static_cast<size_t>(i)].c_str();
    box.buttonCount = count;
    box.style = style;
    return Vesk::GUI::ShowMessageBox(box);
}

} // namespace VeskExt::StandAlonePlugin
