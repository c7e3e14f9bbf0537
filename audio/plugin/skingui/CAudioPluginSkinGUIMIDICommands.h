#pragma once
// The editor's MIDI learn and set-up commands: the menu of a continuous control (learn once,
// learn, unlearn, automation, its set-up window, the settings of all controls), the menu of an
// action trigger, and the command that opens a trigger's set-up window directly. Each owns its
// learner and its window; destroying it stops both and removes its listeners. Main thread.
#include <memory>
#include <string>

#include "audio/plugin/midicontrol/CMIDILearner.h"
#include "audio/plugin/midicontrol/CMIDITriggerLearner.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/IEditorSetupWindow.h"
#include "framework/core/core/ICapture.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::GUI {
class IWidget;
}

namespace Vesk::Audio::Plugin {

class IEditorWindows;

// What every set-up command works over; all borrowed, outliving the command.
struct SSetupCommandContext {
    // Menus and windows open over it (null: at the mouse without an owner).
    GUI::IWidget* parent = nullptr;
    CConstMIDICCMessageTimerProxy* messages = nullptr;
    Core::ICapture* capture = nullptr;
    // Where the set-up windows come from, read at each opening (null, or pointing at null: none open).
    IEditorWindows* const* windows = nullptr;
    // Registered on the edited setting's change events for the command's whole life (may be null).
    Core::ICommand* changeListener = nullptr;
};

class CAudioPluginSkinGUI::CMIDIAutomSetupMenuCommand : public Core::ICommand {
public:
    // The entries of the menu, whatever their place in it.
    enum class EEntry { kLearnOnce, kLearn, kUnlearn, kAutomation, kSettings, kAllControls, kNone };

    // useGlobal ("MIDIInputDefault" or "MIDIOutputDefault") and allControls may be null; the
    // transport's switches have no automation item.
    CMIDIAutomSetupMenuCommand(const SSetupCommandContext& context, IMIDICCSetting& setting,
                               const DataModel::Objects::IConstParamInfo& param, Core::TIValue<bool>* useGlobal, bool output,
                               Core::ICommand* allControls, bool automationItem);
    ~CMIDIAutomSetupMenuCommand() override;
    CMIDIAutomSetupMenuCommand(const CMIDIAutomSetupMenuCommand&) = delete;
    CMIDIAutomSetupMenuCommand& operator=(const CMIDIAutomSetupMenuCommand&) = delete;

    // Captures the skin, pops the menu up at the mouse and runs the chosen entry.
    void Execute() override;
    // What a chosen entry does.
    void Run(EEntry entry);

    [[nodiscard]] const CMIDILearner* GetLearner() const { return m_learner.get(); }
    [[nodiscard]] bool IsLearningOnce() const { return m_learner != nullptr && m_learner->IsEnabled() && m_once; }
    [[nodiscard]] bool IsLearningContinuously() const { return m_learner != nullptr && m_learner->IsEnabled() && !m_once; }
    [[nodiscard]] IEditorSetupWindow* GetWindow() const { return m_window.get(); }

private:
    [[nodiscard]] IEditorWindows* Windows() const { return m_context.windows != nullptr ? *m_context.windows : nullptr; }
    void StartLearning(bool once);
    void ShowSettingsWindow();
    void OnDialogChanged();

    SSetupCommandContext m_context;
    IMIDICCSetting& m_setting;
    const DataModel::Objects::IConstParamInfo& m_param;
    Core::TIValue<bool>* m_useGlobal;
    bool m_output;
    std::unique_ptr<CMIDILearner> m_learner;
    bool m_once = false;
    std::unique_ptr<IEditorSetupWindow> m_window;
    Core::ICommand* m_allControls;
    Core::TCommand<CMIDIAutomSetupMenuCommand> m_dialogChanged{this, &CMIDIAutomSetupMenuCommand::OnDialogChanged};
    bool m_automationItem;
};

class CAudioPluginSkinGUI::CMIDITriggerSetupMenuCommand : public Core::ICommand {
public:
    enum class EEntry { kLearnOnce, kLearn, kUnlearn, kSettings, kNone };

    CMIDITriggerSetupMenuCommand(const SSetupCommandContext& context, IMIDIActionTriggerSetting& setting, const char* name);
    ~CMIDITriggerSetupMenuCommand() override;
    CMIDITriggerSetupMenuCommand(const CMIDITriggerSetupMenuCommand&) = delete;
    CMIDITriggerSetupMenuCommand& operator=(const CMIDITriggerSetupMenuCommand&) = delete;

    void Execute() override;
    void Run(EEntry entry);

    [[nodiscard]] bool IsLearningOnce() const { return m_learner != nullptr && m_learner->IsEnabled() && m_once; }
    [[nodiscard]] bool IsLearningContinuously() const { return m_learner != nullptr && m_learner->IsEnabled() && !m_once; }
    [[nodiscard]] IEditorSetupWindow* GetWindow() const { return m_window.get(); }

private:
    [[nodiscard]] IEditorWindows* Windows() const { return m_context.windows != nullptr ? *m_context.windows : nullptr; }

    SSetupCommandContext m_context;
    IMIDIActionTriggerSetting& m_setting;
    std::string m_name;
    std::unique_ptr<CMIDITriggerLearner> m_learner;
    bool m_once = false;
    std::unique_ptr<IEditorSetupWindow> m_window;
};

class CAudioPluginSkinGUI::CMIDITriggerSetupDialogCommand : public Core::ICommand {
public:
    CMIDITriggerSetupDialogCommand(const SSetupCommandContext& context, IMIDIActionTriggerSetting& setting, const char* name);
    ~CMIDITriggerSetupDialogCommand() override;
    CMIDITriggerSetupDialogCommand(const CMIDITriggerSetupDialogCommand&) = delete;
    CMIDITriggerSetupDialogCommand& operator=(const CMIDITriggerSetupDialogCommand&) = delete;

    // Shows the trigger's window centred on the screen.
    void Execute() override;

    [[nodiscard]] IEditorSetupWindow* GetWindow() const { return m_window.get(); }

private:
    [[nodiscard]] IEditorWindows* Windows() const { return m_context.windows != nullptr ? *m_context.windows : nullptr; }

    SSetupCommandContext m_context;
    IMIDIActionTriggerSetting& m_setting;
    std::string m_name;
    std::unique_ptr<IEditorSetupWindow> m_window;
};

} // namespace Vesk::Audio::Plugin
