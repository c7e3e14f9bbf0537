// The objects the editor publishes to a skin: exactly those the skin refers to.
#include <functional>

#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIMIDICommands.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIParts.h"
#include "audio/plugin/skingui/PublishDSPObjects.h"
#include "framework/appengine/model/ISkinModelExposure.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::Plugin {

namespace {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;

// A parameter bound to an editor value: shows it, follows its event, and hands the skin's writes
// to the editor. Main thread.
class CParamBinding : public CAudioPluginSkinGUI::SPublishedBase {
public:
    // An empty write function makes the value read-only for the skin. The event tells when the
    // editor's value has changed and may be null; it must outlive the binding, whose destructor
    // unregisters from it.
    CParamBinding(std::function<double()> read, std::function<void(double)> write, Core::IEventProvider* event)
        : m_read(std::move(read)), m_write(std::move(write)), m_event(event)
    {
        // Set before the listener is added, so the initial value is not taken for a write of the
        // skin.
        m_param.SetValue(m_read());
        m_param.GetValueChangedEventProvider().AddListenerRef(m_written);
        if (m_event != nullptr)
            m_event->AddListenerRef(m_refresh);
    }
    ~CParamBinding() override
    {
        // Both commands are members, so they must leave the listener lists before they are
        // destroyed; a later event would otherwise reach a dead command.
        if (m_event != nullptr)
            m_event->RemoveListenerRef(m_refresh);
        m_param.GetValueChangedEventProvider().RemoveListenerRef(m_written);
    }
    CCaptureParam& GetParam() { return m_param; }
    // Sets the record's range and default and then the current value; a value pulled into the new
    // range on the way is not a write of the skin.
    void Describe(const char* name, double min, double max, double defaultValue, uint32_t type)
    {
        // Set before the record is touched, because a new range may already move the value.
        // Refresh at the end writes the true value and clears the flag.
        m_refreshing = true;
        DataModel::Objects::CParamInfo& info = m_param.GetInfoRecord();
        info.SetName(name);
        info.SetValueType(type);
        info.SetMin(min);
        info.SetMax(max);
        info.SetDefault(defaultValue);
        Refresh();
    }

private:
    void Refresh()
    {
        // Setting the parameter fires its changed event, which runs OnWritten. The flag stops that
        // call there; without it each refresh would hand the editor its own value back as if the
        // skin had written it.
        m_refreshing = true;
        m_param.SetValue(m_read());
        m_refreshing = false;
    }
    void OnWritten()
    {
        // Gets past the test only for a change that did not come from Refresh or Describe, and
        // only if the value is writable.
        if (!m_refreshing && m_write)
            m_write(m_param.GetValue());
    }

    CCaptureParam m_param;
    std::function<double()> m_read;
    std::function<void(double)> m_write;
    Core::IEventProvider* m_event;
    bool m_refreshing = false;
    Core::TCommand<CParamBinding> m_written{this, &CParamBinding::OnWritten};
    Core::TCommand<CParamBinding> m_refresh{this, &CParamBinding::Refresh};
};

// The same for a text.
class CStringBinding : public CAudioPluginSkinGUI::SPublishedBase {
public:
    CStringBinding(const char* name, const char* defaultText, std::function<std::string()> read,
                   std::function<void(const char*)> write, Core::IEventProvider* event)
        : m_read(std::move(read)), m_write(std::move(write)), m_event(event)
    {
        m_string.GetInfoRecord().SetName(name);
        m_string.GetInfoRecord().SetDefault(defaultText);
        // Runs before m_written is registered, so the first text does not come back as a write.
        Refresh();
        m_string.GetValueChangedEventProvider().AddListenerRef(m_written);
        if (m_event != nullptr)
            m_event->AddListenerRef(m_refresh);
    }
    ~CStringBinding() override
    {
        // As for the parameter, the member commands are taken off both lists before they go.
        if (m_event != nullptr)
            m_event->RemoveListenerRef(m_refresh);
        m_string.GetValueChangedEventProvider().RemoveListenerRef(m_written);
    }
    CCaptureString& GetString() { return m_string; }

private:
    void Refresh()
    {
        // Guards against the same echo as in CParamBinding: the text set here must not return
        // through OnWritten.
        m_refreshing = true;
        m_string.SetValue(m_read().c_str());
        m_refreshing = false;
    }
    void OnWritten()
    {
        if (m_refreshing || !m_write)
            return;
        // The text is a new[] copy that this method owns; the unique_ptr frees it after the write,
        // so the write function must not keep the pointer. Null is passed on as an empty text.
        const std::unique_ptr<char[]> text(m_string.GetValueText());
        m_write(text != nullptr ? text.get() : "");
    }

    CCaptureString m_string;
    std::function<std::string()> m_read;
    std::function<void(const char*)> m_write;
    Core::IEventProvider* m_event;
    bool m_refreshing = false;
    Core::TCommand<CStringBinding> m_written{this, &CStringBinding::OnWritten};
    Core::TCommand<CStringBinding> m_refresh{this, &CStringBinding::Refresh};
};

// One set-up command of the skin, wrapped in the action the skin triggers.
class CSetupAction : public CAudioPluginSkinGUI::SPublishedBase {
public:
    // The initialisers rely on the order of the members: m_command is filled before m_action takes
    // its raw pointer.
    CSetupAction(std::string id, std::unique_ptr<Core::ICommand> command)
        : m_id(std::move(id)), m_command(std::move(command)), m_action(m_command.get(), false)
    {
        // The id serves as the name until AddSetupAction sets a better one.
        m_action.GetInfoRecord().SetName(m_id.c_str());
    }
    // The action is disconnected while the command it triggers still exists; of the two members,
    // the action is also the first to be destroyed.
    ~CSetupAction() override { m_action.Disconnect(); }
    [[nodiscard]] const std::string& GetId() const { return m_id; }
    [[nodiscard]] DataModel::Objects::CAction& GetAction() { return m_action; }

private:
    std::string m_id;
    // Must stay above m_action, which holds a raw pointer to this command.
    std::unique_ptr<Core::ICommand> m_command;
    DataModel::Objects::CAction m_action;
};

// The description of one of the transport's switches (they have no parameter of their own): an
// on/off value.
struct SPublishedInfo : CAudioPluginSkinGUI::SPublishedBase {
    explicit SPublishedInfo(const char* name)
    {
        info.SetName(name);
        info.SetValueType(DataModel::Objects::kParamBoolean);
        info.SetMin(0.0);
        info.SetMax(1.0);
        info.SetDefault(0.0);
        info.SetValueToText(new DataModel::Objects::CEnumToText("Off;On"), true);
    }
    DataModel::Objects::CParamInfo info;
};

} // namespace

// Builds an object that belongs to the loaded skin and puts it into m_perSkinObjects, which owns
// it. The object is allocated on its own, so the returned reference stays valid when the list
// grows, for as long as the list keeps the object.
template <class T, class... Args>
T& CAudioPluginSkinGUI::MakePerSkin(Args&&... args)
{
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T& reference = *object;
    m_perSkinObjects.push_back(std::move(object));
    return reference;
}

// Offers the skin model the editor's objects that the request names. Values, set-up commands and
// plugin objects are added first and the editor actions last. The bindings and set-up actions are
// made through MakePerSkin, while the editor actions belong to the editor and are only referred
// to.
void CAudioPluginSkinGUI::PublishObjects(const AppEngine::ISkinModelExposure& request)
{
    // Pairs of the id the skin uses and an action. Neither is owned: the ids are literals, the
    // actions the editor's.
    std::vector<std::pair<const char*, CEditorAction*>> actions;
    CollectActions(request, actions);
    if (m_connections.presets != nullptr)
        PublishPresetValues(request);
    PublishZoomValues(request);
    AppEngine::ISkinModel& model = m_skinWidget.GetSkinUI().GetModel();
    // Set-up commands and MIDI learn need the message proxy; without it the skin gets neither.
    if (m_ccMessageProxy != nullptr) {
        PublishSetupCommands(request);
        PublishMIDILearnSwitches(m_connections, model, &request, *m_ccMessageProxy);
    }
    CDSPObjectCommands commands;
    commands.onInputMIDISettingChange = &m_inputUseGlobalOff;
    commands.onOutputMIDISettingChange = &m_outputUseGlobalOff;
    PublishDSPObjects(m_connections, model, &request, commands, m_hosted);
    // The action and its enabled state are published under the same id, so that a skin can show a
    // command as unavailable.
    for (const auto& [id, action] : actions) {
        (void)model.AddAction(id, action, nullptr, 0);
        (void)PublishEnabledState(model, id, *action, &request);
    }
}

// Wraps the command, which it takes over, in a per-skin action and adds that to the model. A null
// name leaves the id as the action's name.
void CAudioPluginSkinGUI::AddSetupAction(const std::string& id, std::unique_ptr<Core::ICommand> command, const char* name)
{
    auto& action = MakePerSkin<CSetupAction>(id, std::move(command));
    if (name != nullptr)
        action.GetAction().GetInfoRecord().SetName(name);
    // The model is given the id text stored in the action, not the argument: callers build ids in
    // local strings that end before the action does.
    AppEngine::ISkinModel& model = m_skinWidget.GetSkinUI().GetModel();
    (void)model.AddAction(action.GetId().c_str(), &action.GetAction(), nullptr, 0);
}

void CAudioPluginSkinGUI::PublishSetupCommands(const AppEngine::ISkinModelExposure& request)
{
    // Precondition: the MIDI controller is set. It is used here without a test, and PublishObjects
    // calls this only when the message proxy exists.
    CMIDIController& controller = *m_connections.midiController;
    SSetupCommandContext context;
    context.parent = &m_skinWidget;
    context.messages = m_ccMessageProxy.get();
    context.capture = &m_skinWidget.GetSkinUI();
    context.windows = &m_editorWindows;
    context.changeListener = &m_changeCommand;
    for (const bool input : {true, false}) {
        auto& settings = input ? controller.GetInputCCSettings() : controller.GetOutputCCSettings();
        for (int i = 0; i < settings.GetCount(); ++i) {
            // Input 3 gives Show_dsp.input3_ControlSetup, output 0 gives
            // Show_dsp.output0_ControlSetup. The numbers count from zero and are part of what
            // skins refer to.
            const std::string id =
                std::string(input ? "Show_dsp.input" : "Show_dsp.output") + std::to_string(i) + "_ControlSetup";
            if (!request.Contains(id.c_str()))
                continue;
            // The setting and its parameter are matched by index, so both lists must keep the same
            // order. A setting beyond the end of the parameter list has no description and gets no
            // command.
            const DataModel::Objects::IConstParamInfo* info = nullptr;
            if (input && m_connections.params != nullptr && i < m_connections.params->GetCount())
                info = &m_connections.params->GetAt(i).GetInfo();
            if (!input && m_connections.outputParams != nullptr && i < m_connections.outputParams->GetCount())
                info = &m_connections.outputParams->GetAt(i).GetInfo();
            if (info == nullptr)
                continue;
            // Input and output differ in three arguments: the switch for the global settings, the
            // output flag and the command for all controls. They must be changed together.
            AddSetupAction(id, std::make_unique<CMIDIAutomSetupMenuCommand>(
                                   context, settings.GetAt(i), *info,
                                   input ? m_connections.useGlobalInputCCSettings : m_connections.useGlobalOutputCCSettings,
                                   !input, input ? &m_allControlsInput : &m_allControlsOutput, true));
        }
    }
    if (request.Contains("Show_AllControls_Setup"))
        AddSetupAction("Show_AllControls_Setup",
                       std::make_unique<Core::TCommand<CAudioPluginSkinGUI>>(this, &CAudioPluginSkinGUI::OpenAllControlsSettings),
                       "All Controls Settings Window...");
    const std::pair<const char*, IMIDIActionTriggerSetting*> presetTriggers[] = {
        {"Show_NextPreset_ControlSetup", &controller.GetNextPresetTrigger()},
        {"Show_PreviousPreset_ControlSetup", &controller.GetPreviousPresetTrigger()}};
    // Matched by index with presetTriggers above.
    const char* presetNames[] = {"Next Preset", "Previous Preset"};
    for (int i = 0; i < 2; ++i)
        if (request.Contains(presetTriggers[i].first))
            AddSetupAction(presetTriggers[i].first,
                           std::make_unique<CMIDITriggerSetupMenuCommand>(context, *presetTriggers[i].second, presetNames[i]));
    PublishTransportSetupCommands(request, context);
}

void CAudioPluginSkinGUI::PublishTransportSetupCommands(const AppEngine::ISkinModelExposure& request,
                                                        const SSetupCommandContext& context)
{
    IAudioEngineControl* engine = m_connections.engineControl;
    if (engine == nullptr)
        return;
    // Tap tempo and rewind change nothing of the preset: nobody listens to them.
    SSetupCommandContext quiet = context;
    quiet.changeListener = nullptr;
    // Each transport control is optional: it needs both a setting from the engine and a skin that
    // asks for it.
    if (engine->GetTapTempoSetting() != nullptr && request.Contains("Show_TapTempo_ControlSetup"))
        AddSetupAction("Show_TapTempo_ControlSetup",
                       std::make_unique<CMIDITriggerSetupMenuCommand>(quiet, *engine->GetTapTempoSetting(), "Tap Tempo"));
    if (engine->GetRewindControlSetting() != nullptr && request.Contains("Show_dsp.transport.Rewind_ControlSetup"))
        AddSetupAction("Show_dsp.transport.Rewind_ControlSetup",
                       std::make_unique<CMIDITriggerSetupMenuCommand>(quiet, *engine->GetRewindControlSetting(), "Rewind"));
    const std::pair<const char*, CMIDICCSetting*> switches[] = {
        {"Show_dsp.transport.playing_ControlSetup", engine->GetPlayControlSetting()},
        {"Show_dsp.transport.recording_ControlSetup", engine->GetRecordControlSetting()}};
    const char* names[] = {"Play", "Recording"};
    for (int i = 0; i < 2; ++i) {
        // Tested before the description is made, so no per-skin object is created for a switch
        // that is not published.
        if (switches[i].second == nullptr || !request.Contains(switches[i].first))
            continue;
        // Kept with the per-skin objects rather than in a local, so the description outlives this
        // pass of the loop. The play and recording commands use the quiet context too.
        auto& info = MakePerSkin<SPublishedInfo>(names[i]);
        AddSetupAction(switches[i].first, std::make_unique<CMIDIAutomSetupMenuCommand>(quiet, *switches[i].second, info.info,
                                                                                       nullptr, false, nullptr, false));
    }
}

// Appends the editor actions that the skin asks for and that the present connections can serve. It
// publishes nothing; PublishObjects adds the collected actions to the model.
void CAudioPluginSkinGUI::CollectActions(const AppEngine::ISkinModelExposure& request,
                                         std::vector<std::pair<const char*, CEditorAction*>>& actions)
{
    // The id is what a skin writes, the title is the key for FindAction. The two can differ
    // misleadingly: SavePreset stands for Save As... and SaveCurrentPreset for Save. A title
    // changed here must also change where the action is made.
    struct SEntry {
        const char* id;
        const char* title;
        bool needsPresets;
        bool needsHistory;
    };
    static const SEntry kEntries[] = {
        {"OpenMenu", "", false, false},
        {"OpenPresetsMenu", "Presets", false, false},
        {"DisplayAbout", "About", false, false},
        {"OpenManual", "User Manual", false, false},
        {"OpenWebsite", "Check for Updates", false, false},
        {"OpenPresetSettings", "Preset Settings...", false, false},
        {"OpenGlobalSettings", "Global Settings...", false, false},
        {"Undo", "Undo", false, true},
        {"Redo", "Redo", false, true},
        {"LoadPreset", "Load...", true, false},
        {"SavePreset", "Save As...", true, false},
        {"SaveCurrentPreset", "Save", true, false},
        {"RevertCurrentPreset", "Revert", true, false},
        {"SaveAsDefaultPreset", "Save As User Default", true, false},
        {"NextPreset", "Next Preset", true, false},
        {"PreviousPreset", "Previous Preset", true, false},
        {"ResetPresetMIDISettings", "Use Global Control Settings", false, false},
        {"SavePresetMIDISettingsAsGlobal", "Save As Global Control Settings", false, false},
    };
    for (const SEntry& entry : kEntries) {
        if (entry.needsHistory) {
            // Undo and redo come from their own members instead of a title search, and a null one
            // is left out.
            CEditorAction* action = std::string(entry.id) == "Undo" ? m_undoAction.get() : m_redoAction.get();
            if (action != nullptr && request.Contains(entry.id))
                actions.emplace_back(entry.id, action);
            continue;
        }
        if (entry.needsPresets && m_connections.presets == nullptr)
            continue;
        // The downcast relies on FindAction returning an action made as a CEditorAction for each
        // title in the table.
        if (request.Contains(entry.id))
            actions.emplace_back(entry.id, static_cast<CEditorAction*>(FindAction(entry.title)));
    }
    if (m_connections.midiController != nullptr && request.Contains("gui.Reload"))
        actions.emplace_back("gui.Reload", static_cast<CEditorAction*>(FindAction("Reload Skin")));
}

void CAudioPluginSkinGUI::PublishPresetValues(const AppEngine::ISkinModelExposure& request)
{
    AppEngine::ISkinModel& model = m_skinWidget.GetSkinUI().GetModel();
    if (request.Contains("current_preset.name")) {
        // No write function and AddConstString: the skin can show the name but not change it. The
        // lambda reads the member anew on each name event.
        auto& name = MakePerSkin<CStringBinding>(
            "Preset Name", "No Name", [this] { return m_currentPresetName; }, nullptr, &m_presetNameEvents);
        (void)model.AddConstString("current_preset.name", &name.GetString(), nullptr, 0);
    }
    if (request.Contains("current_preset.absolute_path")) {
        auto& path = MakePerSkin<CStringBinding>(
            "Preset Path", "", [this] { return m_currentPresetPath; },
            [this](const char* text) { SetCurrentPresetAbsolutePath(text); }, &m_presetPathEvents);
        (void)model.AddString("current_preset.absolute_path", &path.GetString(), nullptr, 0);
    }
    if (request.Contains("current_preset.path")) {
        // Shows the path relative to its presets folder and accepts one in the same form, since
        // SetCurrentPresetPath resolves it against those folders. A path that leads elsewhere
        // changes nothing.
        auto& path = MakePerSkin<CStringBinding>(
            "Preset Path", "", [this] { return m_relativePresetPath; }, [this](const char* text) { SetCurrentPresetPath(text); },
            &m_presetPathEvents);
        (void)model.AddString("current_preset.path", &path.GetString(), nullptr, 0);
    }
    if (request.Contains("current_preset.modified")) {
        auto& flag =
            MakePerSkin<CParamBinding>([this] { return m_changedSincePresetLoaded ? 1.0 : 0.0; }, nullptr, &m_modifiedEvents);
        // Described before it is added to the model, so the model receives a parameter with its
        // final range and value.
        flag.Describe("Preset Modified", 0.0, 1.0, 0.0, DataModel::Objects::kParamBoolean);
        (void)model.AddConstParam("current_preset.modified", &flag.GetParam(), nullptr, 0);
    }
}

void CAudioPluginSkinGUI::PublishZoomValues(const AppEngine::ISkinModelExposure& request)
{
    AppEngine::ISkinModel& model = m_skinWidget.GetSkinUI().GetModel();
    if (request.Contains("gui.zoom")) {
        // The editor keeps a factor, the skin sees percent: 1.25 is shown as 125. The write
        // function passes the percent on unconverted, as SetSkinZoomPercent expects it.
        auto& zoom = MakePerSkin<CParamBinding>([this] { return m_skinZoom * 100.0; },
                                                [this](double value) { SetSkinZoomPercent(value); }, &m_skinZoomEvents);
        zoom.Describe("Zoom", 70.0, 200.0, 100.0, DataModel::Objects::kParamContinuous);
        zoom.GetParam().GetInfoRecord().SetUnit("%");
        zoom.GetParam().GetInfoRecord().SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), true);
        (void)model.AddParam("gui.zoom", &zoom.GetParam(), nullptr, 0);
    }
    if (request.Contains("gui.follow_host_zoom")) {
        auto& follow =
            MakePerSkin<CParamBinding>([this] { return m_followHostZoom ? 1.0 : 0.0; },
                                       [this](double value) { SetFollowHostZoom(value >= 0.5); }, &m_followHostZoomEvents);
        follow.Describe("Follow Host Zoom", 0.0, 1.0, 1.0, DataModel::Objects::kParamBoolean);
        follow.GetParam().GetInfoRecord().SetValueToText(new DataModel::Objects::CEnumToText("Off;On"), true);
        (void)model.AddParam("gui.follow_host_zoom", &follow.GetParam(), nullptr, 0);
    }
    if (request.Contains("gui.actual_zoom")) {
        // The zoom in effect, again as percent but read-only. Its range of 0 to 1000 is wider than
        // the 70 to 200 of gui.zoom, so an effective factor of 2.5 still shows as 250.
        auto& actual = MakePerSkin<CParamBinding>([this] { return GetEffectiveZoom() * 100.0; }, nullptr, &m_zoomEvents);
        actual.Describe("Actual Zoom", 0.0, 1000.0, 100.0, DataModel::Objects::kParamContinuous);
        actual.GetParam().GetInfoRecord().SetUnit("%");
        actual.GetParam().GetInfoRecord().SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"),
                                                         true);
        (void)model.AddConstParam("gui.actual_zoom", &actual.GetParam(), nullptr, 0);
    }
    if (request.Contains("gui.skin_file")) {
        // This only fills the record's default; the value shown is m_skinFile, and a text written
        // by the skin goes to SetSkinFileFromSkin.
        const std::string defaultFile = GetGlobalOrDefaultSkinFile();
        auto& file = MakePerSkin<CStringBinding>(
            "Skin File", defaultFile.c_str(), [this] { return m_skinFile; },
            [this](const char* text) { SetSkinFileFromSkin(text); }, &m_skinFileEvents);
        (void)model.AddString("gui.skin_file", &file.GetString(), nullptr, 0);
    }
}

} // namespace Vesk::Audio::Plugin
