/*
 * Publishes the fields of one MIDI trigger setting as named values and lays out one row of
 * controls that edit them. The constructor makes the learner and the values before there is a
 * window; the table is built later, when the base class creates one. BuildTable finds each value
 * by the name given in PublishValues, so the names in both have to match.
 */
#include "audio/plugin/settingsgui/CGUIActionTriggerSetupDialog.h"

#include "audio/plugin/midicontrol/CMIDITriggerLearner.h"
#include "audio/plugin/settingsgui/SettingsValueKinds.h"
#include "framework/gui/layout/CTableLayoutCell.h"

namespace Vesk::Audio::Plugin {

namespace {

using namespace SettingsValues;
using T = IMIDIActionTriggerSetting;

constexpr int kColumnSpacing = 10;
constexpr int kTypeWidth = 80;
constexpr int kNumberWidth = 30;
constexpr int kLearnWidth = 60;
constexpr double kDefaultNumber = 65.0;

} // namespace

CGUIActionTriggerSetupDialog::CGUIActionTriggerSetupDialog(IMIDIActionTriggerSetting& setting, IConstMIDICCMessage& message,
                                                           const char* name, Core::ICapture& skinCapture)
    : CGUISetupDialogBase(skinCapture, *setting.GetChangedEventProvider(), kColumnSpacing), m_setting(setting),
      m_name(name != nullptr ? name : "")
{
    // Has to come before PublishValues, which builds the "learn" value on this learner.
    SetLearner(std::make_unique<CMIDITriggerLearner>(message, setting, false));
    PublishValues();
}

CGUIActionTriggerSetupDialog::~CGUIActionTriggerSetupDialog()
{
    // Called while this part of the object still exists: a virtual call made from the base
    // destructor no longer reaches this class's overrides.
    Destroy();
}

void CGUIActionTriggerSetupDialog::PublishValues()
{
    Core::IEventProvider* relay = GetRelay();
    Publish("midiEnabled", MakeField<bool>(m_setting, &T::IsMIDIEnabled, &T::SetMIDIEnabled, relay, SwitchInfo("midiEnabled")));
    Publish("type", MakeField<T::EEventTrigger>(m_setting, &T::GetType, &T::SetType, relay, ListInfo("type", "CC;Note On", 0.0)));
    // The header text "(0-16)" in BuildTable repeats this range, so the two change together.
    Publish("channel",
            MakeField<int>(m_setting, &T::GetChannel, &T::SetChannel, relay, WholeNumberInfo("channel", 0.0, 16.0, 0.0)));
    Publish("number", MakeField<int>(m_setting, &T::GetNumber, &T::SetNumber, relay,
                                     WholeNumberInfo("number", 0.0, 127.0, kDefaultNumber)));
    Publish("learn", MakeEnableField(GetLearner(), "learn"));
}

std::string CGUIActionTriggerSetupDialog::MakeTitle() const
{
    return "\"" + m_name + "\" - MIDI Control Settings";
}

void CGUIActionTriggerSetupDialog::BuildTable(Layout::CTableLayoutCell& table)
{
    AddHeaderRow(table, {{"Enable", "MIDI", true},
                         {"MIDI Control", "Type", true},
                         {"Channel", "(0-16)", false},
                         {"MIDI", "Ctrl #", true},
                         {"", "", true}});
    // Cells fill the row in the order of these calls, which therefore follows the order of the
    // headers.
    AddCheckBox(table, "midiEnabled", false, "", 0);
    AddDropDown(table, "type", kTypeWidth);
    AddTextBox(table, "channel", kNumberWidth);
    AddTextBox(table, "number", kNumberWidth);
    AddCheckBox(table, "learn", true, "Learn", kLearnWidth);
    AddEmptyCells(table, 2);
}

} // namespace Vesk::Audio::Plugin
