/*
 * Edits one MIDI control setting of a parameter, for input or output, through named values bound
 * to the setting's getters and setters. The output flag is fixed at construction and decides which
 * values are published, where the channel range starts and which columns the table has, so
 * PublishValues and BuildTable have to treat it alike. The base class asks for the title and the
 * table when it creates the window.
 */
#include "audio/plugin/settingsgui/CGUIControlSetupDialog.h"

#include "audio/plugin/midicontrol/CMIDILearner.h"
#include "framework/gui/layout/CTableLayoutCell.h"

namespace Vesk::Audio::Plugin {

namespace {

using namespace SettingsValues;
using S = IMIDICCSetting;

constexpr int kColumnSpacing = 8;
constexpr int kTypeWidth = 100;
constexpr int kChannelWidth = 30;
constexpr int kNumberWidth = 40;
constexpr int kLearnWidth = 60;
constexpr int kCurveWidth = 72;
constexpr int kValueFieldWidth = 70;

} // namespace

CGUIControlSetupDialog::CGUIControlSetupDialog(IMIDICCSetting& setting, IConstMIDICCMessage& message,
                                               const DataModel::Objects::IConstParamInfo& parameter, Core::ICapture& skinCapture,
                                               bool output)
    : CGUISetupDialogBase(skinCapture, *setting.GetChangedEventProvider(), kColumnSpacing), m_setting(setting),
      m_parameter(parameter), m_output(output)
{
    // The "learn" value made in PublishValues refers to this learner, so it is set first.
    SetLearner(std::make_unique<CMIDILearner>(message, setting, false));
    PublishValues();
}

CGUIControlSetupDialog::~CGUIControlSetupDialog()
{
    // Takes the window down before the members and overrides of this class go; the base destructor
    // would be too late for them.
    Destroy();
}

void CGUIControlSetupDialog::PublishValues()
{
    Core::IEventProvider* relay = GetRelay();
    // BuildTable adds the matching check box under the same condition; without this value the box
    // would have nothing to bind to.
    if (m_output)
        Publish("automationEnabled", MakeField<bool>(m_setting, &S::IsAutomationEnabled, &S::SetAutomationEnabled, relay,
                                                     SwitchInfo("automationEnabled")));
    Publish("midiEnabled", MakeField<bool>(m_setting, &S::IsMIDIEnabled, &S::SetMIDIEnabled, relay, SwitchInfo("midiEnabled")));
    Publish("type",
            MakeField<S::EEventTrigger>(m_setting, &S::GetType, &S::SetType, relay, ListInfo("type", ControlTypeItems(), 0.0)));
    // Serves as lower bound and as default: inputs take 0 to 16 and start from 0, outputs take 1
    // to 16 and start from 1. The channel header in BuildTable shows the same ranges.
    const double firstChannel = m_output ? 1.0 : 0.0;
    Publish("channel", MakeField<int>(m_setting, &S::GetChannel, &S::SetChannel, relay,
                                      WholeNumberInfo("channel", firstChannel, 16.0, firstChannel)));
    Publish("number",
            MakeField<int>(m_setting, &S::GetNumber, &S::SetNumber, relay, WholeNumberInfo("number", 0.0, 16383.0, 0.0)));
    Publish("curve", MakeField<DataModel::Objects::EParamValueCurve>(m_setting, &S::GetCurve, &S::SetCurve, relay,
                                                                     ListInfo("curve", CurveItems(m_output), 6.0)));
    // Both ends take their limits from the parameter, so they are edited in its own units.
    Publish("min", MakeField<double>(m_setting, &S::GetMin, &S::SetMin, relay, RangeEndInfo(m_parameter, "Min ", true)));
    Publish("max", MakeField<double>(m_setting, &S::GetMax, &S::SetMax, relay, RangeEndInfo(m_parameter, "Max ", false)));
    Publish("learn", MakeEnableField(GetLearner(), "learn"));
}

std::string CGUIControlSetupDialog::MakeTitle() const
{
    const char* name = m_parameter.GetName() != nullptr ? m_parameter.GetName() : "";
    std::string title = "\"";
    title += name;
    const std::string displayName = DisplayName(m_parameter);
    // The display name is added only when it says something new. Name "Gain" with display name
    // "Main Gain" gives "Gain / Main Gain" in the quotes, while two equal names give "Gain" once.
    // The closing quote is part of the suffix below.
    if (!displayName.empty() && displayName != name)
        title += " / " + displayName;
    title += m_output ? "\" - MIDI & Automation Output Settings" : "\" - MIDI & Automation Input Settings";
    return title;
}

void CGUIControlSetupDialog::BuildTable(Layout::CTableLayoutCell& table)
{
    std::vector<SHeader> headers;
    if (m_output)
        headers.push_back({"Enable", "Autom.", true});
    // Headers and controls are matched by position alone: ten columns for an input, eleven for an
    // output. The three blank headers stand over the learn button and the two empty cells, which
    // puts "Response" above the curve list.
    headers.insert(headers.end(), {{"Enable", "MIDI", true},
                                   {"MIDI Control", "Type", true},
                                   {"Channel", m_output ? "(1-16)" : "(0-16)", false},
                                   {"MIDI", "Ctrl #", true},
                                   {"", "", true},
                                   {"", "", true},
                                   {"", "", true},
                                   {"Control", "Response", true},
                                   {"Control", "Min", true},
                                   {"Control", "Max", true}});
    AddHeaderRow(table, headers);
    if (m_output)
        AddCheckBox(table, "automationEnabled", false, "", 0);
    AddCheckBox(table, "midiEnabled", false, "", 0);
    AddDropDown(table, "type", kTypeWidth);
    AddTextBox(table, "channel", kChannelWidth);
    AddTextBox(table, "number", kNumberWidth);
    AddCheckBox(table, "learn", true, "Learn", kLearnWidth);
    AddEmptyCells(table, 2);
    AddDropDown(table, "curve", kCurveWidth);
    AddValueField(table, "min", kValueFieldWidth);
    AddValueField(table, "max", kValueFieldWidth);
}

} // namespace Vesk::Audio::Plugin
