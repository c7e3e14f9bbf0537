/*
 * Takes the place of message boxes by registering as their recorder, turning each box it receives
 * into a line on the standard error and an answer given at once.
 */
#include "apps/standalone/CUnattendedMessageBoxes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/gui/native/MessageBox.h"

namespace VeskExt::StandAlonePlugin {

CUnattendedMessageBoxes::CUnattendedMessageBoxes()
{
    if (Vesk::GUI::GetMessageBoxRecorder() != nullptr)
        return;
    Vesk::GUI::SetMessageBoxRecorder(this);
    m_installed = true;
}

CUnattendedMessageBoxes::~CUnattendedMessageBoxes()
{
    // Cleared only while this object is still the recorder, so that one set since stays in place.
    if (m_installed && Vesk::GUI::GetMessageBoxRecorder() == this)
        Vesk::GUI::SetMessageBoxRecorder(nullptr);
}

int CUnattendedMessageBoxes::OnMessageBox(const Vesk::GUI::MessageBoxDescription& description)
{
    const std::string title = description.messageText != nullptr ? description.messageText : "";
    std::string line = description.informativeText != nullptr ? description.informativeText : "";
    std::replace(line.begin(), line.end(), '\n', ' ');
    if (!title.empty())
        line = title + (title.back() == '?' ? " " : ": ") + line;
    if (description.buttonCount > 1)
        line += " (Not asked: nobody answers in a run without a display or with --seconds; no button was pressed.)";
    std::fprintf(stderr, "Lumbra: %s\n", line.c_str());
    // A question gets -1, no button; a box with one button or none gets 0.
    return description.buttonCount > 1 ? -1 : 0;
}

} // namespace VeskExt::StandAlonePlugin
