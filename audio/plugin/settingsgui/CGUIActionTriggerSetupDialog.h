#pragma once
// The window in which the user sets the MIDI message that fires one action trigger (next or
// previous preset or bank, tap tempo, rewind): enable, control change or note on, channel and
// number, and a "Learn" button that takes them from the messages that follow until it is turned
// off or the window closes. Built like the control set-up window. Main thread; the setting, the
// message and the skin capture must outlive the dialog.
#include <string>

#include "audio/plugin/midicontrol/IMIDIActionTriggerSetting.h"
#include "audio/plugin/midicontrol/IMIDICCMessage.h"
#include "audio/plugin/settingsgui/CGUISetupDialogBase.h"

namespace Vesk::Audio::Plugin {

class CGUIActionTriggerSetupDialog : public CGUISetupDialogBase {
public:
    // name is the trigger's ("Next Preset").
    CGUIActionTriggerSetupDialog(IMIDIActionTriggerSetting& setting, IConstMIDICCMessage& message, const char* name,
                                 Core::ICapture& skinCapture);
    ~CGUIActionTriggerSetupDialog() override;
    CGUIActionTriggerSetupDialog(const CGUIActionTriggerSetupDialog&) = delete;
    CGUIActionTriggerSetupDialog& operator=(const CGUIActionTriggerSetupDialog&) = delete;

protected:
    [[nodiscard]] std::string MakeTitle() const override;
    void BuildTable(Layout::CTableLayoutCell& table) override;

private:
    void PublishValues();

    IMIDIActionTriggerSetting& m_setting;
    std::string m_name;
};

} // namespace Vesk::Audio::Plugin
