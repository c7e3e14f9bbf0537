#pragma once
// The message boxes of a run that nobody attends (no display, or "--seconds"): none is shown; each
// says its title and text on the standard error ("Lumbra: ...") and is answered as a box that
// timed out, with no button pressed, so that no question is taken as a yes. Installed for its
// life when no other recorder is (a test's stays in charge). Main thread.
#include "framework/gui/native/IMessageBoxRecorder.h"

namespace VeskExt::StandAlonePlugin {

class CUnattendedMessageBoxes : public Vesk::GUI::IMessageBoxRecorder {
public:
    CUnattendedMessageBoxes();
    ~CUnattendedMessageBoxes() override;
    CUnattendedMessageBoxes(const CUnattendedMessageBoxes&) = delete;
    CUnattendedMessageBoxes& operator=(const CUnattendedMessageBoxes&) = delete;

    int OnMessageBox(const Vesk::GUI::MessageBoxDescription& description) override;

private:
    bool m_installed = false;
};

} // namespace VeskExt::StandAlonePlugin
