#pragma once
// The skinned editor of a plug-in: owns one skin widget, chooses which skin file it loads (the
// skin of the state, the global skin or the factory default, with the user's choice in between
// when a skin fails), at which zoom and with which stored skin states; publishes the editor's
// commands and values to the skins that ask for them; carries the preset commands.
//
// The controller lives on the GUI thread. The host may call SetZoom, BeginStateChange,
// EndStateChange and the thread-invoker operations from its own threads: the recursive state lock
// guards them, and skin work is posted to the view's thread. The plug-in takes that lock before its
// own state locks (GetStateLock), so the controller may read the plug-in under it.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/ICustomPluginGUI.h"
#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/skingui/CSkinPreParseAhead.h"
#include "audio/plugin/skingui/CSkinStateDocument.h"
#include "audio/plugin/skingui/IPresetMenuTarget.h"
#include "audio/plugin/skingui/SSettingsDialogRequest.h"
#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/objects/CAction.h"

namespace Vesk::AppEngine {
class CSkinModelFactory;
class ICustomActionFactory;
class ICustomAppModel;
class ICustomWidgetFactory;
class ISkinModelExposure;
namespace GUIActions {
class IDesktopOpener;
}
} // namespace Vesk::AppEngine
namespace Vesk::GUI {
class CPopupMenu;
class IMenu;
} // namespace Vesk::GUI

namespace Vesk::Audio::Plugin {

class IEditorWindows;
class IPreset;
struct SSetupCommandContext;

class CAudioPluginSkinGUI : public ICustomPluginGUI, private System::IThreadInvoker {
public:
    // Texts the user sees (word for word).
    static constexpr const char* kErrorHeading = "Error";
    static constexpr const char* kSkinLoadError =
        "Could not load skin. Please choose a valid skin file or cancel to load default.";
    static constexpr const char* kChosenSkinError = "Could not load skin. Please choose a valid skin file or cancel.";
    static constexpr const char* kDefaultSkinError = "Could not load factory default skin. Please reinstall the software.";
    static constexpr const char* kHostZoomDefine = "PLUGIN_HAS_HOST_ZOOM";
    // The action type of the skin's preset loads (registered with a presets manager).
    static constexpr const char* kLoadPresetAction = "LoadPresetFile";

    // A new controller (no connections, no skin, no view); the caller owns it. Main thread.
    [[nodiscard]] static ICustomPluginGUI* Create();

    CAudioPluginSkinGUI();
    ~CAudioPluginSkinGUI() override;
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;

    // ICustomPluginGUI. Main thread, except SetZoom, BeginStateChange and EndStateChange (any thread).
    [[nodiscard]] bool Open(void* parentView) override;
    void Show(bool visible) override;
    void Close() override;
    bool SetZoom(double factor) override;
    [[nodiscard]] CSize GetSize() const override;
    Core::IEventProvider& GetSizeEvents() override { return m_sizeEvents; }
    void SetConnections(const CGUIConnections* connections) override;
    void BeginStateChange() override;
    void EndStateChange() override;

    // Extensions of the skin engine, applied on every later load. Main thread.
    bool RegisterCustomActionFactory(const char* name, AppEngine::ICustomActionFactory* factory, bool owned);
    // A custom widget type under its element name; false (an owned factory destroyed) for a null
    // factory or an empty or taken name.
    bool RegisterCustomWidgetFactory(const char* name, const AppEngine::ICustomWidgetFactory* factory, bool owned);
    // Stored, replacing an earlier value of the name; every pair reaches the skin at the next load.
    void SetDefine(const char* name, const char* value);
    // The same registrations (and the skin's script engine factory) as a skin-model extension face.
    [[nodiscard]] AppEngine::ICustomAppModel& GetCustomAppModel();
    // A hosted skin editor: the hosted flag reaches the published plug-in objects, and the host's
    // zoom always applies. Main thread.
    void SetHostedFlag(bool hosted) { m_hosted = hosted; }
    [[nodiscard]] bool IsHosted() const { return m_hosted; }
    void SetHostZoomForced(bool forced) { m_hostZoomForced = forced; }
    // A run that nobody attends: a skin that fails to load falls back to the global or default
    // skin at once, without offering a file dialog. Main thread.
    void SetAsksNothing(bool asksNothing) { m_asksNothing = asksNothing; }
    // The next Open leaves the undo history's step of the opened state (a serialization of the
    // whole state) for TakeOpenStep, so that a caller can show the view's window first. The caller
    // takes it before anything can change the state. Main thread.
    void LeaveNextOpenStep() { m_leaveOpenStep = true; }
    // Takes the step the last Open left; nothing when none was left. Main thread.
    void TakeOpenStep();
    // Starts the pre-parse of the skin the first load would choose on a thread of its own (posted to
    // runner when one is given), so that the first load takes its result instead of parsing the file
    // itself (CSkinPreParseAhead). Nothing once a skin was loaded, before the connections, or while
    // one runs. Main thread, with the extensions registered; nothing else changes this editor's skin
    // engine until that load.
    void StartPreParseAhead(System::IThreadInvoker* runner = nullptr);

    // The invoker faces (the IThreadInvoker base forwards here). Any thread. Invoke must not be
    // called from a foreign thread while that thread holds the state lock (checked in debug).
    bool InvokeCommand(Core::ICommand* command, bool owned);
    bool PostCommand(Core::ICommand* command, bool owned);
    [[nodiscard]] bool IsGUIThread();
    [[nodiscard]] System::IThreadInvoker& GetInvoker() { return *this; }

    // Skin choice and zoom, for the skin state document and the tests. Main thread.
    [[nodiscard]] bool LoadSkin(bool keepState);
    [[nodiscard]] bool IsUsingDefault() const { return m_useDefault; }
    void SetUseDefault(bool useDefault) { m_useDefault = useDefault; }
    // The skin the state names; the file really loaded may be the global skin standing in for it.
    [[nodiscard]] const std::string& GetSkinFile() const { return m_skinFile; }
    [[nodiscard]] const std::string& GetLoadedSkinFile() const { return m_loadFile; }
    // Messages of refused skins, in order.
    [[nodiscard]] const std::vector<std::string>& GetLoggedMessages() const { return m_messages; }
    // The preset's own skin file, without a reload: a different path (compared normalised) stops
    // the use of the global skin, marks the preset changed and records an undo step.
    void SetSkinFile(const char* path);
    [[nodiscard]] double GetSkinZoom() const { return m_skinZoom; }
    [[nodiscard]] bool IsFollowingHostZoom() const { return m_followHostZoom; }
    [[nodiscard]] bool IsHostZoomReceived() const { return m_hostZoomReceived; }
    [[nodiscard]] double GetEffectiveZoom() const;
    [[nodiscard]] bool IsReloadPosted() const { return m_reloadPosted.load(); }
    // Any thread.
    [[nodiscard]] bool HasView() const { return m_viewOpen.load(); }
    [[nodiscard]] void* GetNativeView() const { return m_skinWidget.GetNativeHandle(); }
    [[nodiscard]] AppEngine::CGUISkinWidget& GetSkinWidget() { return m_skinWidget; }
    [[nodiscard]] CStoredSkinStates& GetStoredSkinStates() { return m_storedSkinStates; }
    // How many times a skin file was really loaded (not skipped as identical).
    [[nodiscard]] int GetLoadCount() const { return m_loadCount; }
    // The global skin file, or the default one when the global file does not exist ("" without
    // global settings).
    [[nodiscard]] std::string GetGlobalOrDefaultSkinFile() const;

    // The editor's share of the plug-in state (the object "GUI"). Any thread, under the state lock;
    // a read from a host thread while the view is open is applied on the view's thread.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // The recursive state lock. Any thread.
    [[nodiscard]] Core::ILock* GetStateLock() override;

    // What a state read carries to the view's thread.
    struct CTempState;

    // Values the skin writes. Main thread.
    void SetSkinZoomPercent(double percent);
    void SetFollowHostZoom(bool follow);
    void SetSkinFileFromSkin(const char* path);
    void SetCurrentPresetAbsolutePath(const char* path);
    void SetCurrentPresetPath(const char* path);

    // Preset and settings commands. Main thread.
    [[nodiscard]] bool LoadPresetFile(const char* path, const char* context);
    // Whether the path lies inside the factory or the user presets folder.
    [[nodiscard]] bool IsInPresetFolders(const std::string& path) const;
    void LoadPresetWithDialog();
    void StepPreset(int direction);
    void RevertPreset();
    void SaveCurrentPreset();
    void SavePresetAs();
    // Saves the changed work: into the current preset's file, or (a factory preset, or none) into a
    // file the user chooses. True when it was saved; false when it failed (which is said) or the
    // user cancelled the choice.
    [[nodiscard]] bool SaveChanges();
    void SaveAsUserDefault();
    void ClearUserDefault();
    void ResetPresetMIDISettings();
    void SavePresetMIDISettingsAsGlobal();
    void CopyPreset();
    void PastePreset();
    [[nodiscard]] bool CanPastePreset();
    // "Preset_" and the plug-in's identifier (or the maker and short name).
    void GetPresetClipboardType(std::string& type) const;
    void RecordUndoStep();
    void RefreshPresetState();
    [[nodiscard]] bool IsChangedSincePresetLoaded() const { return m_changedSincePresetLoaded; }
    [[nodiscard]] const std::string& GetCurrentPresetPath() const { return m_currentPresetPath; }
    [[nodiscard]] const std::string& GetSavePath() const { return m_savePath; }

    // The editor's command wrappers, by title. Main thread.
    [[nodiscard]] DataModel::Objects::CAction* FindAction(const char* title);
    // "Undo" and "Redo" (null without an undo history). Main thread.
    [[nodiscard]] DataModel::Objects::CAction* GetUndoAction();
    [[nodiscard]] DataModel::Objects::CAction* GetRedoAction();
    // Events of the editor's values. Main thread.
    [[nodiscard]] Core::IEventProvider& GetSkinZoomEvents() { return m_skinZoomEvents; }
    [[nodiscard]] Core::IEventProvider& GetFollowHostZoomEvents() { return m_followHostZoomEvents; }
    [[nodiscard]] Core::IEventProvider& GetHostZoomEvents() { return m_hostZoomEvents; }
    [[nodiscard]] Core::IEventProvider& GetModifiedEvents() { return m_modifiedEvents; }
    [[nodiscard]] Core::IEventProvider& GetModelChangedEvents() { return m_modelChangedEvents; }

    // Menus: built anew at each opening from the connections, popped up at the mouse over the
    // editor and destroyed when they close. Main thread.
    void OpenMenu();
    void OpenPresetsMenu();
    void FillPresetsMenu(GUI::IMenu& menu);
    void DisplayAbout();
    // Links: the manual and the legal folder of the data folder, the product's web pages.
    void OpenManual();
    void OpenLegalInformation();
    void OpenWebsite();
    void OpenSkinsWebsite();
    // Shows the current preset's folder in the file browser.
    void RevealCurrentPreset();
    // The "Current Preset Settings" dialog on the tab (-1: the tab of the last opening).
    void OpenPresetSettings(int tab);
    // What the menus' items run.
    void SelectSkinFile(const char* path);
    void ChooseSkinForPreset();
    void UseGlobalSkin();
    void SaveAsGlobalSkin();
    void LoadPresetFromMenu(IPreset* preset);
    void SetProgramChangeChannel(int channel);
    void ToggleSendBankSelect();
    void ToggleSendProgramChange();
    void ToggleCyclePresetsInBank();
    // The four trigger set-up items of the presets menu ("Next Preset MIDI Settings...", previous
    // preset, next bank, previous bank); null without a MIDI controller.
    [[nodiscard]] DataModel::Objects::CAction* GetTriggerMenuItem(int index);

    // Where links and folders open (the system's opener unless given another; not owned).
    void SetDesktopOpener(AppEngine::GUIActions::IDesktopOpener* opener);
    // The product's set-up windows and settings dialog (not owned; null: none open). Set it
    // before the skin loads: the published set-up commands take it then.
    void SetEditorWindows(IEditorWindows* windows) { m_editorWindows = windows; }

    // The MIDI learn and set-up commands of controls and triggers.
    class CMIDIAutomSetupMenuCommand;
    class CMIDITriggerSetupMenuCommand;
    class CMIDITriggerSetupDialogCommand;

    // Adds to the pre-parsed skin model exactly the objects the skin refers to. Main thread.
    void PublishObjects(const AppEngine::ISkinModelExposure& request);

    // Objects made for one loaded skin derive from this; they die after the skin is unloaded.
    struct SPublishedBase {
        virtual ~SPublishedBase() = default;
    };

private:
    class CStateLock;
    class CEditorAction;

    template <class T, class... Args>
    T& MakePerSkin(Args&&... args);
    void CollectActions(const AppEngine::ISkinModelExposure& request,
                        std::vector<std::pair<const char*, CEditorAction*>>& actions);
    void PublishPresetValues(const AppEngine::ISkinModelExposure& request);
    void PublishZoomValues(const AppEngine::ISkinModelExposure& request);

    // IThreadInvoker
    bool Invoke(Core::ICommand* command, bool owned) override { return InvokeCommand(command, owned); }
    bool Post(Core::ICommand* command, bool owned) override { return PostCommand(command, owned); }
    bool IsInvokerThread() override { return IsGUIThread(); }

    class CSaveCurrentState;
    [[nodiscard]] CSkinStateValues GetStateValues() const;
    [[nodiscard]] CSkinStateFolders GetStateFolders() const;
    void ApplySkinFolders(AppEngine::CGUISkinWidget& widget) const;
    void SaveCurrentState(const Containers::IConstNamedAttributes* context);
    void ApplyTempState(CTempState& temp);

    void CreateActions();
    CEditorAction* AddAction(const char* title, void (CAudioPluginSkinGUI::*run)(), bool asynchronous);
    void Detach();
    void Attach();
    void StopHearingPresets();
    void StartHearingPresets();
    void UpdatePresetEnabledStates();
    [[nodiscard]] bool IsSaveEnabledOption() const;

    // Loading.
    [[nodiscard]] bool DoLoadSkin(bool keepState);
    [[nodiscard]] bool LoadSkinFileSteps(bool keepState);
    [[nodiscard]] bool LoadFreshSkin(bool keepState, double zoom);
    void ChooseFileToLoad();
    void LogMessage(const std::string& message);
    // Hooks around each applied skin state.
    void OnBeforeApplySkinState(AppEngine::CModelState& /*state*/) {}
    void OnAfterApplySkinState(AppEngine::CModelState& /*state*/) {}
    [[nodiscard]] bool LoadChosenOrFallback(bool wasDefault);
    [[nodiscard]] bool ChooseSkinFile();
    [[nodiscard]] std::string GetDefaultSkinFile() const;
    [[nodiscard]] std::string GetGlobalSkinFile() const;
    void StoreAsGlobalSkin();
    void ApplyDefines();
    void SetHostZoomDefine();
    // The file the first load will choose; empty when none is there.
    [[nodiscard]] std::string GetFirstLoadFile() const;
    // A skin widget whose pre-parse of path has the first load's inputs; null for a skin that is
    // not one of the product's own.
    [[nodiscard]] std::unique_ptr<AppEngine::CGUISkinWidget> MakePreParseWidget(const std::string& path);
    void ApplyDefinesTo(AppEngine::CSkinModelFactory& factory) const;
    void KeepLastStateAndSave(const Containers::IConstNamedAttributes* context = nullptr);
    void ApplyStoredSkinStates();
    void RunStateHooks();
    void ReloadSkinLater();
    void PostReload();
    void ForceReload();
    void FireSizeWhenPending();
    void OnSkinWidgetSizeChanged();

    // State change.
    void DoBeginStateChange();
    void DoEndStateChange();

    // The core hears whether an editor view is connected: its meters measure only then.
    void OnViewCreated();
    void OnViewDestroyed();

    // Modified tracking.
    void OnSkinModelChanged();
    void OnGestureCommitted();
    void OnStepAdded();
    void SetChanged(bool changed);

    // Menus.
    class CAppModelFace;
    void AddPresetSkinMenu(GUI::IMenu& menu);
    void AddPresetEntries(GUI::IMenu& menu, bool programChange);
    void AddProgramChangeMenu(GUI::IMenu& menu, bool programChange);
    void AddNavigationMenu(GUI::IMenu& menu);
    void AddPresetFileItems(GUI::IMenu& menu);
    void PopupOverEditor(GUI::CPopupMenu& popup);
    [[nodiscard]] bool ReloadSkinFile(const std::string& path);
    void MarkChangedAndRecord();
    // Opens a web address of the editor or a file of the data folder; false when it did not open.
    bool OpenLink(const char* target);
    [[nodiscard]] bool ShowAboutSkin();
    void ApplyPresetSettings(const SSettingsDialogRequest& request, bool useGlobalInput, bool useGlobalOutput,
                             bool midiOutForInputs, bool useGlobalSkin);
    void OpenPresetSettingsLastTab() { OpenPresetSettings(-1); }
    void OpenAllControlsSettings() { OpenPresetSettings(1); }
    void OpenAllControlsOutputSettings() { OpenPresetSettings(2); }
    void OpenGlobalSettings();
    // Runs the settings dialog unless one is open already (then false, as for Cancel).
    [[nodiscard]] bool RunSettingsDialog(SSettingsDialogRequest& request);
    void OnControlSettingsChanged() { m_modelChangedEvents.Notify(); }
    void CreateTriggerMenuItems();
    void PublishSetupCommands(const AppEngine::ISkinModelExposure& request);
    void PublishTransportSetupCommands(const AppEngine::ISkinModelExposure& request, const SSetupCommandContext& context);
    // The action's name is its id unless a name is given.
    void AddSetupAction(const std::string& id, std::unique_ptr<Core::ICommand> command, const char* name = nullptr);
    void RunStepNext() { StepPreset(1); }
    void RunStepPrevious() { StepPreset(-1); }

    void ShowError(const char* heading, const char* text);
    [[nodiscard]] bool SaveAsChosenFile();
    // A relative path resolved against the factory and the user presets folders; false for a
    // path that ends up outside both (or without data paths).
    [[nodiscard]] bool ResolveInPresetFolders(const char* text, std::string& resolved) const;
    void TakeUndoStep();
    [[nodiscard]] bool SaveToPath(const std::string& path);
    void ClearChangedBeforeLoad();

    bool m_useDefault = true;
    std::string m_skinFile;
    std::string m_loadFile;
    std::vector<std::string> m_messages;
    double m_skinZoom = 1.0;
    bool m_followHostZoom = true;
    std::atomic<double> m_hostZoom{1.0};
    bool m_hostZoomForced = false;
    std::atomic<bool> m_hostZoomReceived{false};
    bool m_sizeChangePending = false;
    bool m_sizeNotifyEnabled = true;
    std::atomic<bool> m_reloadPosted{false};
    bool m_forceReload = false;
    bool m_loadingPreset = false;
    bool m_changedSincePresetLoaded = false;
    uint32_t m_changeBaseline = 0;
    // Set while a gesture's end records its step.
    bool m_recordingGesture = false;
    int m_loadCount = 0;
    void* m_parentView = nullptr;
    // Whether the view is up, for the host's threads: changed under the state lock, and false from
    // the moment its teardown begins (the view itself is the GUI thread's).
    std::atomic<bool> m_viewOpen{false};
    // Creates the view in the parent; DestroyView is never called under the state lock (the
    // view's invoker runs posted commands, which take the lock, under a lock of its own).
    [[nodiscard]] bool OpenView(void* parent);
    void DestroyView();

    std::unique_ptr<CStateLock> m_stateLock;
    AppEngine::CGUISkinWidget m_skinWidget;
    CStoredSkinStates m_storedSkinStates;
    CGUIConnections m_connections;
    bool m_connected = false;
    std::vector<std::pair<std::string, std::string>> m_defines;
    bool m_loadPresetRegistered = false;
    std::vector<std::unique_ptr<CEditorAction>> m_actions;
    // With an undo history: "Undo" and "Redo", enabled while the history can.
    std::unique_ptr<CEditorAction> m_undoAction;
    std::unique_ptr<CEditorAction> m_redoAction;
    void RunUndo();
    void RunRedo();
    void RefreshHistoryActions();
    void RecordGestureStep();
    Core::TCommand<CAudioPluginSkinGUI> m_historyChanged{this, &CAudioPluginSkinGUI::RefreshHistoryActions};
    Core::TCommand<CAudioPluginSkinGUI> m_gestureEnded{this, &CAudioPluginSkinGUI::RecordGestureStep};
    Core::TCommand<CAudioPluginSkinGUI> m_stepAdded{this, &CAudioPluginSkinGUI::OnStepAdded};
    std::vector<std::unique_ptr<SPublishedBase>> m_perSkinObjects;

    std::string m_currentPresetName;
    std::string m_savePath;
    std::string m_currentPresetPath;
    std::string m_relativePresetPath;

    Core::CEventProvider m_sizeEvents;
    Core::CEventProvider m_modelChangedEvents;
    Core::CEventProvider m_skinZoomEvents;
    Core::CEventProvider m_followHostZoomEvents;
    Core::CEventProvider m_hostZoomEvents;
    Core::CEventProvider m_modifiedEvents;
    // The actual zoom changed (skin zoom, host zoom or following).
    Core::CEventProvider m_zoomEvents;
    Core::CEventProvider m_skinFileEvents;
    Core::CEventProvider m_presetNameEvents;
    Core::CEventProvider m_presetPathEvents;

    Core::TCommand<CAudioPluginSkinGUI> m_reloadCommand{this, &CAudioPluginSkinGUI::ReloadSkinLater};
    Core::TCommand<CAudioPluginSkinGUI> m_modelListener{this, &CAudioPluginSkinGUI::OnSkinModelChanged};
    Core::TCommand<CAudioPluginSkinGUI> m_gestureListener{this, &CAudioPluginSkinGUI::OnGestureCommitted};
    Core::TCommand<CAudioPluginSkinGUI> m_viewCreated{this, &CAudioPluginSkinGUI::OnViewCreated};
    Core::TCommand<CAudioPluginSkinGUI> m_viewDestroyed{this, &CAudioPluginSkinGUI::OnViewDestroyed};
    Core::TCommand<CAudioPluginSkinGUI> m_skinWidgetSized{this, &CAudioPluginSkinGUI::OnSkinWidgetSizeChanged};
    // Whether this editor counts as open for the questions about documents (CEditorQuestions).
    bool m_openForQuestions = false;
    bool m_asksNothing = false;
    bool m_leaveOpenStep = false;
    bool m_openStepLeft = false;
    Core::TCommand<CAudioPluginSkinGUI> m_presetChanged{this, &CAudioPluginSkinGUI::OnPresetChanged};
    Core::TCommand<CAudioPluginSkinGUI> m_beginCommand{this, &CAudioPluginSkinGUI::DoBeginStateChange};
    Core::TCommand<CAudioPluginSkinGUI> m_endCommand{this, &CAudioPluginSkinGUI::DoEndStateChange};
    Core::TCommand<CAudioPluginSkinGUI> m_presetRefresh{this, &CAudioPluginSkinGUI::RefreshPresetState};
    Core::TCommand<CAudioPluginSkinGUI> m_undoStep{this, &CAudioPluginSkinGUI::TakeUndoStep};
    Core::TCommand<CAudioPluginSkinGUI> m_inputUseGlobalOff{this, &CAudioPluginSkinGUI::SetInputUseGlobalOff};
    Core::TCommand<CAudioPluginSkinGUI> m_outputUseGlobalOff{this, &CAudioPluginSkinGUI::SetOutputUseGlobalOff};
    // The last CC message of the MIDI controller on the editor's timer (with a MIDI controller).
    std::unique_ptr<CConstMIDICCMessageTimerProxy> m_ccMessageProxy;
    void SetInputUseGlobalOff();
    void SetOutputUseGlobalOff();
    std::atomic<bool> m_presetRefreshPosted{false};
    void OnPresetChanged();

    bool m_hosted = false;
    AppEngine::GUIActions::IDesktopOpener* m_opener = nullptr;
    // The editor's own windows when made by Create; tests hand in a fake instead.
    std::unique_ptr<IEditorWindows> m_ownEditorWindows;
    IEditorWindows* m_editorWindows = nullptr;
    // The "Current Preset Settings" dialog's layout between openings.
    Serialization::CMemDataObject m_presetDialogState;
    Serialization::CMemDataObject m_globalDialogState;
    bool m_settingsDialogOpen = false;
    Core::TCommand<CAudioPluginSkinGUI> m_changeCommand{this, &CAudioPluginSkinGUI::OnControlSettingsChanged};
    Core::TCommand<CAudioPluginSkinGUI> m_allControlsInput{this, &CAudioPluginSkinGUI::OpenAllControlsSettings};
    Core::TCommand<CAudioPluginSkinGUI> m_allControlsOutput{this, &CAudioPluginSkinGUI::OpenAllControlsOutputSettings};
    // The trigger set-up items and their commands (with a MIDI controller).
    std::vector<std::unique_ptr<Core::ICommand>> m_triggerCommands;
    std::vector<std::unique_ptr<DataModel::Objects::CAction>> m_triggerItems;
    std::unique_ptr<CAppModelFace> m_appModelFace;
    // What the presets menu's items run.
    class CPresetMenuTarget : public IPresetMenuTarget {
    public:
        explicit CPresetMenuTarget(CAudioPluginSkinGUI& owner) : m_owner(owner) {}
        void LoadPresetFromMenu(IPreset* preset) override { m_owner.LoadPresetFromMenu(preset); }

    private:
        CAudioPluginSkinGUI& m_owner;
    };
    CPresetMenuTarget m_presetMenuTarget{*this};
    // The first load's pre-parse running ahead; it goes (waited for) before every other member.
    std::unique_ptr<CSkinPreParseAhead> m_preParseAhead;
};

} // namespace Vesk::Audio::Plugin
