/*
 * Builds the MIDI learn and set-up menus of the skin editor and carries out the chosen row. A menu
 * command's Execute fills a popup and, beside it, a vector of entries; the chosen row index is
 * turned back into an entry and handed to Run, which replaces or drops the learner, changes the
 * setting or shows the set-up window. The dialog command has no menu and goes straight to the
 * window. Windows are made at the first opening and kept until the command dies. The borrowed
 * listener goes on the setting's change events at construction and comes off at destruction, after
 * learner and window are gone.
 */
#include "audio/plugin/skingui/CAudioPluginSkinGUIMIDICommands.h"

#include <vector>

#include "audio/plugin/skingui/IEditorWindows.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::Audio::Plugin {

namespace {

// Pops the menu up at the mouse over the parent and answers the meaning of the chosen row.
template <class Entry>
Entry PopupChoice(GUI::CPopupMenu& menu, GUI::IWidget* parent, const std::vector<Entry>& rows, Entry none)
{
    const Core::C2DPoint mouse = GUI::GetMousePosition();
    const int chosen = parent != nullptr ? menu.PopupOverWidget(*parent, mouse) : menu.PopupInView(nullptr, mouse);
    // The popup's answer indexes rows, so rows needs one element for each menu row, separators
    // included. An answer below zero or past the end gives none. With rows {once, learn, unlearn,
    // none, settings}, answer 4 gives settings and answer 3, the separator, gives none.
    return chosen >= 0 && chosen < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(chosen)] : none;
}

// Adding the entry and its text item in one place keeps the vector and the menu in step. The
// result is the menu's own index of the item, for ticking or disabling it.
template <class Entry>
int AddRow(GUI::CPopupMenu& menu, std::vector<Entry>& rows, const char* title, Entry entry)
{
    rows.push_back(entry);
    return menu.AddTextItem(title, "");
}

// Serves both menu commands, whose entry enums are separate types; Entry must name kLearnOnce,
// kLearn and kUnlearn.
template <class Entry>
void AddLearnRows(GUI::CPopupMenu& menu, std::vector<Entry>& rows, bool learningOnce, bool learningContinuously, Entry none)
{
    menu.SetItemChecked(AddRow(menu, rows, "MIDI Learn Once", Entry::kLearnOnce), learningOnce);
    menu.SetItemChecked(AddRow(menu, rows, "MIDI Learn", Entry::kLearn), learningContinuously);
    (void)AddRow(menu, rows, "MIDI Unlearn", Entry::kUnlearn);
    // The separator counts as a row, so it gets a placeholder. Without it each later row would run
    // the entry after its own.
    rows.push_back(none);
    (void)menu.AddSeparator();
}

// Either side may be null, and both directions make the same test, so a removal in a destructor
// matches the addition in the constructor.
void Listen(Core::IEventProvider* provider, Core::ICommand* listener, bool add)
{
    if (provider == nullptr || listener == nullptr)
        return;
    if (add)
        provider->AddListenerRef(*listener);
    else
        provider->RemoveListenerRef(*listener);
}

// Brackets a command's work with the skin's capture.
class CCaptured {
public:
    explicit CCaptured(Core::ICapture* capture) : m_capture(capture)
    {
        if (m_capture != nullptr)
            m_capture->BeginCapture();
    }
    ~CCaptured()
    {
        if (m_capture != nullptr)
            m_capture->EndCapture();
    }
    // A copy would end the same capture twice.
    CCaptured(const CCaptured&) = delete;
    CCaptured& operator=(const CCaptured&) = delete;

private:
    Core::ICapture* m_capture;
};

} // namespace

// Continuous controls --------------------------------------------------------------------------

using CAutomCommand = CAudioPluginSkinGUI::CMIDIAutomSetupMenuCommand;

CAutomCommand::CMIDIAutomSetupMenuCommand(const SSetupCommandContext& context, IMIDICCSetting& setting,
                                          const DataModel::Objects::IConstParamInfo& param, Core::TIValue<bool>* useGlobal,
                                          bool output, Core::ICommand* allControls, bool automationItem)
    : m_context(context), m_setting(setting), m_param(param), m_useGlobal(useGlobal), m_output(output),
      m_allControls(allControls), m_automationItem(automationItem)
{
    // One listener sits on both providers, so it hears of a change to the setting and of a change
    // to the global flag.
    Listen(m_setting.GetChangedEventProvider(), m_context.changeListener, true);
    if (m_useGlobal != nullptr)
        Listen(&m_useGlobal->GetValueChangedEventProvider(), m_context.changeListener, true);
}

CAutomCommand::~CMIDIAutomSetupMenuCommand()
{
    // The learner goes first, as it was built on the setting and the message source. The window
    // then loses its listener while it still exists: m_dialogChanged is declared after m_window,
    // so the implicit member order would destroy the listener before the window.
    m_learner.reset();
    if (m_window != nullptr)
        m_window->GetChangeEvents().RemoveListenerRef(m_dialogChanged);
    m_window.reset();
    if (m_useGlobal != nullptr)
        Listen(&m_useGlobal->GetValueChangedEventProvider(), m_context.changeListener, false);
    Listen(m_setting.GetChangedEventProvider(), m_context.changeListener, false);
}

void CAutomCommand::Execute()
{
    // Declared first and so destroyed last: the popup and whatever Run changes fall within one
    // capture.
    CCaptured captured(m_context.capture);
    GUI::CPopupMenu menu;
    std::vector<EEntry> rows;
    AddLearnRows(menu, rows, IsLearningOnce(), IsLearningContinuously(), EEntry::kNone);
    if (m_automationItem) {
        const int automation =
            AddRow(menu, rows, m_output ? "Enable Automation Output" : "Enable Automation", EEntry::kAutomation);
        menu.SetItemChecked(automation, m_setting.IsAutomationEnabled());
        // An input shows its state; only an output's automation can be switched here.
        menu.SetItemEnabled(automation, m_output);
    }
    (void)AddRow(menu, rows, m_output ? "Control Output Settings..." : "Control Settings...", EEntry::kSettings);
    if (m_allControls != nullptr)
        (void)AddRow(menu, rows, m_output ? "All Controls Output Settings..." : "All Controls Settings...", EEntry::kAllControls);
    Run(PopupChoice(menu, m_context.parent, rows, EEntry::kNone));
}

// Can be called without the menu, so the automation and all-controls cases repeat the tests
// Execute made when it built the rows. It opens no capture of its own.
void CAutomCommand::Run(EEntry entry)
{
    switch (entry) {
    case EEntry::kLearnOnce:
    case EEntry::kLearn: {
        const bool once = entry == EEntry::kLearnOnce;
        // Has to be read before the reset, since both queries look at m_learner. Choosing the
        // ticked row just stops learning; choosing the other one switches mode: while learning
        // once, kLearn finds false here and starts a continuous learner.
        const bool wasChecked = once ? IsLearningOnce() : IsLearningContinuously();
        m_learner.reset();
        if (!wasChecked)
            StartLearning(once);
        break;
    }
    case EEntry::kUnlearn:
        // Also turns MIDI off for the control, whereas unticking a learn row leaves that setting
        // as it is.
        m_learner.reset();
        m_setting.SetMIDIEnabled(false);
        break;
    case EEntry::kAutomation:
        if (!m_automationItem || !m_output)
            break;
        if (m_useGlobal != nullptr)
            m_useGlobal->SetValue(false);
        m_setting.SetAutomationEnabled(!m_setting.IsAutomationEnabled());
        break;
    case EEntry::kSettings: ShowSettingsWindow(); break;
    case EEntry::kAllControls:
        if (m_allControls != nullptr)
            m_allControls->Execute();
        break;
    case EEntry::kNone: break;
    }
}

void CAutomCommand::StartLearning(bool once)
{
    // Run has already dropped the previous learner, so without a message source learning simply
    // ends.
    if (m_context.messages == nullptr)
        return;
    m_learner = std::make_unique<CMIDILearner>(*m_context.messages, m_setting, once);
    // Learner and mode are in place before the settings are touched, so a listener woken by those
    // changes reads the new learning state.
    m_once = once;
    m_learner->SetEnabled(true);
    if (m_useGlobal != nullptr)
        m_useGlobal->SetValue(false);
    m_setting.SetMIDIEnabled(true);
}

void CAutomCommand::ShowSettingsWindow()
{
    // Windows() is read anew at each opening. If no window could be made, m_window stays null and
    // the next opening tries again.
    if (m_window == nullptr && Windows() != nullptr && m_context.messages != nullptr && m_context.capture != nullptr) {
        m_window = Windows()->MakeControlSetupWindow(m_setting, *m_context.messages, m_param, *m_context.capture, m_output);
        if (m_window != nullptr)
            m_window->GetChangeEvents().AddListenerRef(m_dialogChanged);
    }
    if (m_window == nullptr)
        return;
    const Core::C2DPoint mouse = GUI::GetMousePosition();
    m_window->ShowOver(m_context.parent, &mouse);
}

void CAutomCommand::OnDialogChanged()
{
    if (m_useGlobal == nullptr)
        return;
    // An edit in the window can come after Execute has returned and its capture has ended, so it
    // takes one of its own.
    CCaptured captured(m_context.capture);
    m_useGlobal->SetValue(false);
}

// Action triggers ------------------------------------------------------------------------------

using CTriggerMenu = CAudioPluginSkinGUI::CMIDITriggerSetupMenuCommand;

// The name is copied, so the caller's buffer may go away; null becomes an empty name.
CTriggerMenu::CMIDITriggerSetupMenuCommand(const SSetupCommandContext& context, IMIDIActionTriggerSetting& setting,
                                           const char* name)
    : m_context(context), m_setting(setting), m_name(name != nullptr ? name : "")
{
    Listen(m_setting.GetChangedEventProvider(), m_context.changeListener, true);
}

CTriggerMenu::~CMIDITriggerSetupMenuCommand()
{
    m_learner.reset();
    // This command has no listener on the window, so there is nothing to detach first.
    m_window.reset();
    Listen(m_setting.GetChangedEventProvider(), m_context.changeListener, false);
}

void CTriggerMenu::Execute()
{
    CCaptured captured(m_context.capture);
    GUI::CPopupMenu menu;
    std::vector<EEntry> rows;
    AddLearnRows(menu, rows, IsLearningOnce(), IsLearningContinuously(), EEntry::kNone);
    (void)AddRow(menu, rows, "Control Settings...", EEntry::kSettings);
    Run(PopupChoice(menu, m_context.parent, rows, EEntry::kNone));
}

void CTriggerMenu::Run(EEntry entry)
{
    switch (entry) {
    case EEntry::kLearnOnce:
    case EEntry::kLearn: {
        const bool once = entry == EEntry::kLearnOnce;
        const bool wasChecked = once ? IsLearningOnce() : IsLearningContinuously();
        m_learner.reset();
        // The old learner is already gone here, so leaving now means learning is off and the
        // setting's MIDI flag is unchanged.
        if (wasChecked || m_context.messages == nullptr)
            break;
        m_learner = std::make_unique<CMIDITriggerLearner>(*m_context.messages, m_setting, once);
        m_once = once;
        m_learner->SetEnabled(true);
        m_setting.SetMIDIEnabled(true);
        break;
    }
    case EEntry::kUnlearn:
        m_learner.reset();
        m_setting.SetMIDIEnabled(false);
        break;
    case EEntry::kSettings: {
        if (m_window == nullptr && Windows() != nullptr && m_context.messages != nullptr && m_context.capture != nullptr)
            m_window = Windows()->MakeTriggerSetupWindow(m_setting, *m_context.messages, m_name.c_str(), *m_context.capture);
        if (m_window != nullptr) {
            const Core::C2DPoint mouse = GUI::GetMousePosition();
            m_window->ShowOver(m_context.parent, &mouse);
        }
        break;
    }
    case EEntry::kNone: break;
    }
}

using CTriggerDialog = CAudioPluginSkinGUI::CMIDITriggerSetupDialogCommand;

CTriggerDialog::CMIDITriggerSetupDialogCommand(const SSetupCommandContext& context, IMIDIActionTriggerSetting& setting,
                                               const char* name)
    : m_context(context), m_setting(setting), m_name(name != nullptr ? name : "")
{
    Listen(m_setting.GetChangedEventProvider(), m_context.changeListener, true);
}

CTriggerDialog::~CMIDITriggerSetupDialogCommand()
{
    m_window.reset();
    Listen(m_setting.GetChangedEventProvider(), m_context.changeListener, false);
}

void CTriggerDialog::Execute()
{
    // Made once and shown again at later calls, as in the trigger menu, but with no capture opened
    // around it.
    if (m_window == nullptr && Windows() != nullptr && m_context.messages != nullptr && m_context.capture != nullptr)
        m_window = Windows()->MakeTriggerSetupWindow(m_setting, *m_context.messages, m_name.c_str(), *m_context.capture);
    if (m_window != nullptr)
        m_window->ShowOver(m_context.parent, nullptr);
}

} // namespace Vesk::Audio::Plugin
