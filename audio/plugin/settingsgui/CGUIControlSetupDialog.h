#pragma once
// The small window in which the user sets how one continuous parameter is driven by MIDI and,
// for outputs, whether it is sent as automation: it edits one MIDI control setting in place
// (enable, message type, channel, number, response curve, min and max in the parameter's own
// units), and its "Learn" button takes type, channel and number from the messages that follow
// until it is turned off or the window closes. Not modal; the parameter's menu command keeps it
// and opens it again with ShowOver. Main thread; the setting, the message, the parameter and the
// skin capture must outlive the dialog.
#include "audio/plugin/midicontrol/IMIDICCMessage.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "audio/plugin/settingsgui/CGUISetupDialogBase.h"
#include "audio/plugin/settingsgui/SettingsValueKinds.h"

namespace Vesk::Audio::Plugin {

class CGUIControlSetupDialog : public CGUISetupDialogBase {
public:
    // message is the editor's view of the last control message (the timer proxy); parameter is
    // the controlled parameter (its name, display name, range and units).
    CGUIControlSetupDialog(IMIDICCSetting& setting, IConstMIDICCMessage& message,
                           const DataModel::Objects::IConstParamInfo& parameter, Core::ICapture& skinCapture, bool output);
    ~CGUIControlSetupDialog() override;
    CGUIControlSetupDialog(const CGUIControlSetupDialog&) = delete;
    CGUIControlSetupDialog& operator=(const CGUIControlSetupDialog&) = delete;

    [[nodiscard]] bool IsOutput() const { return m_output; }

protected:
    [[nodiscard]] std::string MakeTitle() const override;
    void BuildTable(Layout::CTableLayoutCell& table) override;

private:
    void PublishValues();

    IMIDICCSetting& m_setting;
    const DataModel::Objects::IConstParamInfo& m_parameter;
    bool m_output;
};

} // namespace Vesk::Audio::Plugin
