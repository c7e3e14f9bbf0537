#pragma once
// The skin action that drives one effect slot: bound by identifier to the slot's custom property
// and to the model objects that show the slot's state, it keeps them in step with the slot's
// hosted plug-in (name, missing, loaded, bypass) and tells the host GUI when the plug-in's own
// state changed, so that the change becomes an undo step.
// Threads: everything on the model's (GUI) thread, except the plug-in listeners of the undo and
// bypass tracking, which run on whatever thread the plug-in notifies from: they only touch atomic
// counters and post to the GUI thread invoker, through a guard that Disconnect revokes, so a
// command posted before a skin reload never reaches a destroyed action.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/pluginhost/common/CPostGuard.h"
#include "audio/pluginhost/common/CScanFolderVerdicts.h"
#include "audio/pluginhost/common/CSharedIdLists.h"
#include "audio/pluginhost/common/IPluginAdmissionListener.h"
#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/ICapture.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::Containers {
class IConstNamedAttributes;
}
namespace Vesk::AppEngine {
class CDirectoryMenuBuilder;
class CObjectDataProvider;
namespace GUIActions {
class CObjectDataReceiver;
}
} // namespace Vesk::AppEngine
namespace Vesk::DataModel::Objects {
class CCaptureString;
class CCustomPropertyDelayLoadHandler;
} // namespace Vesk::DataModel::Objects
namespace Vesk::System {
class IThreadInvoker;
class ITimerProvider;
} // namespace Vesk::System
namespace Vesk::Audio::Plugin {
class IAudioPlugin;
}
namespace Vesk::Audio::DSP {
struct CAudioInitInfo;
}
namespace Vesk::Audio::MIDI {
class CMIDIRoutingTable;
}
namespace Vesk::GUI {
class IMenu;
class IWidget;
} // namespace Vesk::GUI
namespace Vesk::DataModel::GUIWidgets {
class CGUISysStringFineEditDialog;
}
namespace Vesk::DataModel::Controls {
class CStringControl;
}

namespace Vesk::Audio::PluginHost {

class CAudioPluginPropertyValue;
class CDirectoryMenuKeyMemo;
class CParamsMappingEditor;
class CParamsMappingTable;
class CPluginPathGate;
class CSlotMenu;
class IAudioPluginPropertyValue;
class IAudioIOEditor;
class IPluginEditorControl;
class IPluginScanSupport;

class CLoadAudioPluginAction : public AppEngine::CBaseCustomAction {
public:
    static constexpr const char* kDefaultNoPluginText = "No Plug-in";
    static constexpr const char* kLoadingText = "Loading...";
    static constexpr const char* kMissingText = "Plug-In Missing!";
    static constexpr const char* kInputPropertyPrefix = "dsp.input_property";
    static constexpr const char* kExtraDataName = "AudioPluginExtraData";
    static constexpr int kTimerPeriodMs = 100;
    // A position parameter at this value means "no position": the window is centred.
    static constexpr double kNoPosition = 9999999.0;
    // The slot value classes of the two file formats whose plug-ins can be relocated.
    static constexpr const char* kVSTValueClassId = "{37B3E375-2258-4189-8507-350088B68F4C}";
    static constexpr const char* kVST3ValueClassId = "{F3E2022D-A285-4F68-9D9A-9BD01C3C1479}";
    // The clipboard kind of the slot's custom name (with the name "PluginName").
    static constexpr const char* kNameDataType = "{A4DF3AE3-ED5B-4804-9290-FDBC9350A708}";
    static constexpr const char* kNameDataName = "PluginName";
    // The most presets and parameters the slot menu lists.
    static constexpr int kMaxMenuItems = 8000;
    static constexpr int kMenuPageSize = 20;

    // What a MIDI input item of the slot menu routes: port -1 = every port; channel 0 = all
    // channels, 1 to 16 one channel.
    struct MIDIInSpec {
        int32_t port = -1;
        int32_t channel = 0;
    };

    // What the element's attributes configure (Read gives the defaults for absent attributes).
    struct SConfig {
        // One text of the configuration (never null): a default, or a copy of the attribute's
        // value in the configuration's room, which its copies share.
        class CText {
        public:
            constexpr CText() = default;
            constexpr explicit CText(const char* text) : m_text(text) {}
            [[nodiscard]] const char* c_str() const { return m_text; }
            [[nodiscard]] bool empty() const { return *m_text == '\0'; }
            [[nodiscard]] std::string_view view() const { return m_text; }
            [[nodiscard]] std::string str() const { return m_text; }
            friend bool operator==(const CText& text, std::string_view other) { return text.view() == other; }

        private:
            const char* m_text = "";
        };

        CText pluginPropertyId;
        CText sampleRateParamId{"dsp.sample_rate"};
        CText maxBlockSizeParamId{"dsp.max_block_size"};
        int32_t mappingIndex = -1;
        CText nameStringId;
        CText customNameStringId;
        CText errorParamId;
        CText bypassParamId;
        CText showEditorParamId;
        CText editorHPositionParamId;
        CText editorVPositionParamId;
        CText loadedParamId;
        CText trackUndoParamId;
        bool trackUndo = true;
        CText colorId;
        CText alwaysOnTopParamId;
        CText vstPathStringId;
        CText messageStringId;
        CText mappingPropertyId;
        CText midiRoutingPropertyId;
        CText displayPrefix;
        CText genericEditorSkinPath;
        bool enableCopyPaste = true;
        CText copyPasteExtraObjectId;
        CSharedIdList extraMenuActionIds;
        CSharedIdList extraMenuCheckedParamIds;
        CText scannerOutputPath;
        CText noPluginText{kDefaultNoPluginText};
        CSharedIdList mappingParamIds;
        CSharedIdList mappingNameStringIds;
        CSharedIdList mappingEnabledParamIds;
        CSharedIdList midiInputPorts;
        CSharedIdList midiOutputPorts;
        CText loadSaveObjectId;
        // The given texts, one after the other: one heap block for them all (a skin makes a
        // few hundred slots, whose element's attributes are gone by the time they connect).
        std::shared_ptr<const char[]> room;

        // The lists from lists when given (shared with the other actions given the same texts).
        [[nodiscard]] static SConfig Read(const Containers::IConstNamedAttributes& attributes, CSharedIdLists* lists = nullptr);
    };

    // The mapping index a slot property named "dsp.input_property" + digits gives: every
    // occurrence of the prefix removed, the leading base-10 digits of the rest ("7abc" gives 7);
    // -1 when there are none.
    [[nodiscard]] static int32_t IndexFromPropertyId(const std::string& propertyId);

    // None of the pointers is owned; each may be null. The undo capture brackets the changes the
    // action makes on its own; the state-changed command records the plug-in's own changes.
    CLoadAudioPluginAction(Core::ICapture* undoCapture, Core::ICommand* stateChanged, IPluginScanSupport* scanSupport,
                           SConfig config);
    // Does not disconnect: the owner disconnects first.
    ~CLoadAudioPluginAction() override;

    // Set-up (the factory, when "load_save_object_id" is given): the save-dialog and load-object
    // actions over the attributes named "load_save_" + name (made through their factories with
    // the log) and the shared file menu of their folders (its key from keys when given).
    void CreateLoadSave(const Containers::IConstNamedAttributes& attributes, Core::IMessageLog* log,
                        CDirectoryMenuKeyMemo* keys = nullptr);
    // Set-up (the factory): the decisions on scan output folders that the actions of one skin
    // load share; without them the action decides alone.
    void ShareScanFolderVerdicts(std::shared_ptr<CScanFolderVerdicts> verdicts) { m_scanVerdicts = std::move(verdicts); }
    // Set-up (the factory): what the model answered for the identifier lists at the connects of
    // this pass, shared by the actions of the pass; used at the first Connect only (a later one
    // asks the model itself).
    void ShareIdListAnswers(std::shared_ptr<CIdListAnswers> answers) { m_listAnswers = std::move(answers); }

    // Pops the slot menu up over the skin widget (nothing unless the slot property and the
    // sample rate are bound); the chosen command runs before it returns. Main thread.
    void Execute() override;
    // Fills the menu from the slot's current state, as Execute shows it. Main thread.
    void BuildSlotMenu(CSlotMenu& menu);
    // Also gives the log to the load and save actions.
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    bool Connect(AppEngine::IAppModelConnect& model) override;
    void Disconnect() override;

    // Main thread. The slot's editor window (owned from now on; null: the action's own window,
    // made at each Connect over the bound objects).
    void SetEditorControl(std::unique_ptr<IPluginEditorControl> control);
    // Main thread. What pasted plug-ins must pass before they load (not owned; null: the program's
    // document gate, AdmitDocumentPlugin).
    void SetPathGate(CPluginPathGate* gate) { m_pathGate = gate; }
    // Main thread. What "Audio I/O..." edits the IO map in instead of the plug-in audio I/O window
    // (not owned; null: that window).
    void SetAudioIOEditor(IAudioIOEditor* editor) { m_ioEditor = editor; }
    [[nodiscard]] IPluginEditorControl* GetEditorControl() const { return m_editor.get(); }

    [[nodiscard]] const SConfig& GetConfig() const { return m_config; }
    // The mapping index in use (derived at Connect when configured as -1).
    [[nodiscard]] int32_t GetMappingIndex() const { return m_mappingIndex; }
    [[nodiscard]] bool IsUndoTrackingOn() const { return m_undoTrackingOn.load(); }
    // The plug-in the action serves now, or null.
    [[nodiscard]] Plugin::IAudioPlugin* GetHeldPlugin() const;
    // The scan action embedded in the menu, or null when none is offered.
    [[nodiscard]] AppEngine::ICustomAction* GetScanAction() const { return m_scanAction.get(); }
    // What value loaders that finish later hand their value to (null while disconnected or
    // without a writable slot property): it sets the value on the slot on the GUI thread.
    [[nodiscard]] DataModel::Objects::CCustomPropertyDelayLoadHandler* GetDelayLoadHandler() const
    {
        return m_delayHandler.get();
    }
    // The clipboard faces of the object copied and pasted with the slot ("copy_paste_extra_object_id"),
    // null when it names no object.
    [[nodiscard]] AppEngine::CObjectDataProvider* GetExtraDataProvider() const { return m_extraProvider.get(); }
    [[nodiscard]] AppEngine::GUIActions::CObjectDataReceiver* GetExtraDataReceiver() const { return m_extraReceiver.get(); }
    // The load and save actions and the shared file menu ("load_save_object_id"), null without.
    [[nodiscard]] AppEngine::ICustomAction* GetSaveDialogAction() const { return m_saveDialog.get(); }
    [[nodiscard]] AppEngine::ICustomAction* GetLoadObjectAction() const { return m_loadObject.get(); }
    [[nodiscard]] AppEngine::CDirectoryMenuBuilder* GetFileMenuBuilder() const { return m_fileMenu; }
    // The slot's parameter mapping (null without a mapping property), and the slot menu's
    // commands on it. A failed assignment shows "Parameter Mapping Failed"; "Map All Params"
    // without a message string shows the caution box instead. Main thread.
    [[nodiscard]] CParamsMappingEditor* GetMappingEditor() const { return m_mapping.get(); }
    bool ApplyParamMappingFromMenu(int32_t paramIndex);
    bool MapAllParamsFromMenu();
    void ToggleLearnMode();
    // The extra menu actions and their check parameters, by position (null where skipped).
    [[nodiscard]] const std::vector<DataModel::Objects::IConstAction*>& GetExtraMenuActions() const { return m_extraActions; }
    [[nodiscard]] const std::vector<DataModel::IConstCaptureParam*>& GetExtraMenuChecks() const { return m_extraChecks; }
    // The window of the last "Rename...", null when none is kept.
    [[nodiscard]] DataModel::GUIWidgets::CGUISysStringFineEditDialog* GetRenameWindow() const { return m_renameWindow.get(); }

private:
    using Command = Core::TCommand<CLoadAudioPluginAction>;

    // The model objects bound at Connect; all null while disconnected.
    struct SBound {
        DataModel::ICaptureCustomProperty* slotWritable = nullptr;
        DataModel::IConstCaptureCustomProperty* slot = nullptr;
        DataModel::IConstCaptureParam* sampleRate = nullptr;
        DataModel::IConstCaptureParam* maxBlockSize = nullptr;
        DataModel::IConstCaptureParam* counts[4] = {nullptr, nullptr, nullptr, nullptr};
        DataModel::IConstCaptureParam* alive = nullptr;
        Runtime::IDynamicObject* hostWidget = nullptr;
        // The native widget behind hostWidget (null when it offers none).
        GUI::IWidget* hostView = nullptr;
        Runtime::IDynamicObject* global = nullptr;
        DataModel::IConstCaptureParam* zoom = nullptr;
        DataModel::ICaptureString* name = nullptr;
        DataModel::ICaptureString* customName = nullptr;
        DataModel::ICaptureParam* error = nullptr;
        DataModel::ICaptureParam* loaded = nullptr;
        DataModel::ICaptureParam* bypass = nullptr;
        DataModel::ICaptureParam* showEditor = nullptr;
        DataModel::ICaptureParam* editorX = nullptr;
        DataModel::ICaptureParam* editorY = nullptr;
        DataModel::ICaptureParam* trackUndo = nullptr;
        DataModel::ICaptureParam* color[3] = {nullptr, nullptr, nullptr};
        DataModel::IConstCaptureParam* alwaysOnTop = nullptr;
        DataModel::ICaptureString* vstPath = nullptr;
        DataModel::ICaptureString* message = nullptr;
        DataModel::ICaptureCustomProperty* mapping = nullptr;
        DataModel::ICaptureCustomProperty* midiRouting = nullptr;
    };

    // Connect's steps.
    bool LookUpFixedObjects(AppEngine::IAppModelConnect& model);
    void LookUpConfiguredObjects(AppEngine::IAppModelConnect& model);
    void LookUpExtraMenuActions(AppEngine::IAppModelConnect& model);
    void BindExtraData(AppEngine::IAppModelConnect& model);
    void ObserveBoundObjects();
    void ConnectScanAction(AppEngine::IAppModelConnect& model);
    // The document gate: an open slot action is a window to ask in, and is told when the user lets
    // a held-back plug-in load (CLoadAudioPluginActionAdmission.cpp).
    class CAdmissionListener;
    void RegisterWithGate();
    void UnregisterFromGate();
    // A slot whose plug-in the gate held back while nobody could be asked asks now.
    void AskAboutHeldBackPlugin();
    void OnPluginAdmitted(const char* formatName, const char* path);
    // The format name of the slot's value ("VST", "VST3"), or null for other values.
    [[nodiscard]] const char* GetFileFormatName() const;
    [[nodiscard]] bool ConnectLoadSave(AppEngine::IAppModelConnect& model);
    void StopObserving();
    template <class I>
    I* Find(AppEngine::IAppModelConnect& model, const char* id);
    template <class I>
    I* Find(AppEngine::IAppModelConnect& model, const std::string& id)
    {
        return Find<I>(model, id.c_str());
    }
    template <class I>
    void FindList(AppEngine::IAppModelConnect& model, const CSharedIdList& ids, std::vector<I*>& out);

    // The parameter mapping: its editor over the bound objects, the plug-in's parameters, the
    // mapping and "alive" changes (mapped parameters act only while the slot is alive).
    void CreateMappingEditor();
    void DeleteMappingEditor();
    void PassPluginToMapping();
    void OnMappingChanged();
    void OnAliveChanged();
    void RebuildMappingWhileAlive();

    // Slot state (the plug-in, its name and state, bypass).
    void OnPluginChanged();
    [[nodiscard]] const IAudioPluginPropertyValue* GetSlotValue() const;
    [[nodiscard]] bool IsEditorShown() const;
    void LeaveOldPlugin(bool pluginGone);
    void ServeNewPlugin();
    void PublishMissingState();
    void ReleasePlugin();
    void OnNameChanged();
    void UpdateName();
    void OnUndoTrackingChanged();
    void OnBypassParamChanged();
    void OnPluginBypassChanged();
    void PostedBypassUpdate();
    void UpdateBypassFromPlugin(bool checkAlive);
    void PollBypass();
    [[nodiscard]] bool IsAlive() const;
    [[nodiscard]] bool IsDelayedLoadPending() const;
    void OnDelayedValueLoaded();

    // The slot menu: the terms it is built from, its parts and the file menu's choice.
    struct SMenuTerms;
    [[nodiscard]] SMenuTerms ReadMenuTerms() const;
    void AddSlotItems(CSlotMenu& menu, SMenuTerms& terms);
    void AddLoadedItems(CSlotMenu& menu, const SMenuTerms& terms);
    void AddWritableItems(CSlotMenu& menu, const SMenuTerms& terms);
    void AddRoutingItems(CSlotMenu& menu, const SMenuTerms& terms);
    void AddClosingItems(CSlotMenu& menu, const SMenuTerms& terms);
    void AddPresetsMenu(GUI::IMenu& parent, Plugin::IAudioPlugin& plugin);
    void AddParamsMapMenu(GUI::IMenu& parent, Plugin::IAudioPlugin& plugin);
    void AddMIDIInputMenu(GUI::IMenu& parent, const MIDI::CMIDIRoutingTable* table);
    void AddMIDIOutputMenu(GUI::IMenu& parent, const MIDI::CMIDIRoutingTable* table);
    void AddOversamplingMenus(GUI::IMenu& parent, const IAudioPluginPropertyValue& value);
    [[nodiscard]] GUI::IWidget* GetHostWidget() const;
    [[nodiscard]] const MIDI::CMIDIRoutingTable* GetRoutingTable() const;
    [[nodiscard]] const CParamsMappingTable* GetMappingTable() const;
    void OnFileChosen();

    // The slot menu's commands.
    void ToggleEditor();
    void RelocateVST();
    void RelocateVST3();
    void Relocate(const char* classId);
    void CenterEditor();
    void ToggleBypass();
    void LoadVST();
    void LoadVST3();
    void LoadAU();
    void LoadPresetFile();
    void SavePresetFile();
    void Cut();
    void Copy();
    void Paste();
    [[nodiscard]] bool PasteSlot();
    void PasteWithMap();
    void RemovePlugin();
    void EditAudioIO();
    void ToggleSuspendOnSilence();
    void SetRealtimeRatio(double ratio);
    void SetRealtimeQuality(int quality);
    void SetOfflineRatio(double ratio);
    void SetOfflineQuality(int quality);
    void ChangeOversampling(double ratio, int quality, bool offline, bool setRatio);
    void RemoveMIDIInput(MIDIInSpec spec);
    void AddMIDIInput(MIDIInSpec spec);
    void RemoveMIDIOutput(int port);
    void AddMIDIOutput(int port);
    void ChangeRouting(const std::function<bool(MIDI::CMIDIRoutingTable&)>& change);
    void Rename();
    void SelectColor();
    void ToggleUndoTracking();
    void MapAllParamsCommand();
    void ApplyParamMappingCommand(int paramIndex);

    // What the commands share.
    void ShowEditor(bool show, bool updateParam);
    void ShowEditorReportingLoadError(bool show, bool updateParam);
    void ReportLoadError();
    void LoadPluginFromFile(const std::string& folder, const char* patterns, const char* formatName);
    void MoveDelayedValueRegistration(const DataModel::Objects::IDynamicPropertyValue& newValue);
    [[nodiscard]] DSP::CAudioInitInfo BuildAudioInitParams() const;
    void PrepareNewSlotValue(DataModel::Objects::IDynamicPropertyValue& value);
    void CommitSlotValue(const DataModel::Objects::IDynamicPropertyValue& value);
    void ResetNameAndColor();
    void OpenEditorUnlessDelayed();
    [[nodiscard]] std::vector<std::string> GetVSTFolders() const;
    [[nodiscard]] bool AdmitPastedValue(const IAudioPluginPropertyValue& value) const;
    // The editor window: made over the bound objects unless one was given, following the
    // show-editor parameter, and turning it off when the user closes the window.
    void CreateEditorControl();
    void OnShowEditorParamChanged();
    void OnEditorClosedByUser();
    // The host widget moved into another window, got its native view or lost it.
    void OnHostReattached();
    void OnHostCreated();
    void OnHostDestroyed();
    void ObserveHost(bool observe);

    // Undo tracking of the plug-in's own state.
    void ObservePluginState(Plugin::IAudioPlugin& plugin);
    void StopObservingPluginState(Plugin::IAudioPlugin& plugin);
    void OnGestureBegin();
    void OnStateChanged();
    void OnGestureEnd();
    void GestureEndStep();
    void OnChangeTimer();

    Core::ICapture* m_undoCapture;
    Core::ICommand* m_stateChanged;
    IPluginScanSupport* m_scanSupport;
    const SConfig m_config;
    int32_t m_mappingIndex;

    SBound m_bound;
    std::vector<DataModel::ICaptureParam*> m_mappingParams;
    // Handed over to the mapping editor when it is made.
    std::vector<DataModel::ICaptureString*> m_mappingNames;
    std::vector<DataModel::ICaptureParam*> m_mappingEnabled;
    std::vector<DataModel::Objects::IConstAction*> m_extraActions;
    std::vector<DataModel::IConstCaptureParam*> m_extraChecks;
    System::IThreadInvoker* m_invoker = nullptr;
    System::ITimerProvider* m_timers = nullptr;
    std::unique_ptr<DataModel::Objects::CCustomPropertyDelayLoadHandler> m_delayHandler;
    std::unique_ptr<AppEngine::ICustomAction> m_scanAction;
    std::shared_ptr<CScanFolderVerdicts> m_scanVerdicts;
    std::shared_ptr<CIdListAnswers> m_listAnswers;
    std::unique_ptr<CAdmissionListener> m_admission;
    CPluginPathGate* m_admissionGate = nullptr;
    std::unique_ptr<AppEngine::ICustomAction> m_saveDialog;
    std::unique_ptr<AppEngine::ICustomAction> m_loadObject;
    AppEngine::CDirectoryMenuBuilder* m_fileMenu = nullptr;
    std::string m_fileMenuKey;
    // The file rule of the skin this action belongs to (the file menu lists what it allows).
    Graphics::CSkinFileAccess m_fileAccess;
    std::unique_ptr<DataModel::Objects::CCaptureString> m_currentFile;
    std::unique_ptr<AppEngine::CObjectDataProvider> m_extraProvider;
    std::unique_ptr<AppEngine::GUIActions::CObjectDataReceiver> m_extraReceiver;
    std::unique_ptr<IPluginEditorControl> m_editor;
    bool m_editorGiven = false;

    Core::IRefCountItem<Plugin::IAudioPlugin*>* m_holder = nullptr;
    Core::IEventProvider* m_bypassEvents = nullptr;
    bool m_observesCaptureEvents = false;
    // The parameter events listened to when the plug-in reports no state events: begin, changed
    // (null for a parameter that is not saved), end.
    struct SParamEvents {
        Core::IEventProvider* begin;
        Core::IEventProvider* changed;
        Core::IEventProvider* end;
    };
    std::vector<SParamEvents> m_paramEvents;
    std::atomic<int32_t> m_gestureDepth{0};
    std::atomic<int32_t> m_changed{0};
    std::atomic<int32_t> m_changePending{0};
    std::atomic<bool> m_undoTrackingOn{true};
    bool m_editorFollowsParam = true;
    std::string m_lastPresetFile;
    Command* m_changeTimer = nullptr;
    Command* m_bypassPoll = nullptr;
    CPostGuard m_posts;

    Command m_onPluginChanged{this, &CLoadAudioPluginAction::OnPluginChanged};
    Command m_onNameChanged{this, &CLoadAudioPluginAction::OnNameChanged};
    Command m_onUndoTrackingChanged{this, &CLoadAudioPluginAction::OnUndoTrackingChanged};
    Command m_onBypassParamChanged{this, &CLoadAudioPluginAction::OnBypassParamChanged};
    Command m_onPluginBypass{this, &CLoadAudioPluginAction::OnPluginBypassChanged};
    Command m_onGestureBegin{this, &CLoadAudioPluginAction::OnGestureBegin};
    Command m_onStateChanged{this, &CLoadAudioPluginAction::OnStateChanged};
    Command m_onGestureEnd{this, &CLoadAudioPluginAction::OnGestureEnd};
    Command m_onDelayedValue{this, &CLoadAudioPluginAction::OnDelayedValueLoaded};
    Command m_onMappingChanged{this, &CLoadAudioPluginAction::OnMappingChanged};
    Command m_onAliveChanged{this, &CLoadAudioPluginAction::OnAliveChanged};
    Command m_onShowEditorChanged{this, &CLoadAudioPluginAction::OnShowEditorParamChanged};
    Command m_onEditorClosed{this, &CLoadAudioPluginAction::OnEditorClosedByUser};
    Command m_onHostReattached{this, &CLoadAudioPluginAction::OnHostReattached};
    Command m_onHostCreated{this, &CLoadAudioPluginAction::OnHostCreated};
    Command m_onHostDestroyed{this, &CLoadAudioPluginAction::OnHostDestroyed};
    std::unique_ptr<CParamsMappingEditor> m_mapping;
    bool m_remapPending = false;
    CPluginPathGate* m_pathGate = nullptr;
    IAudioIOEditor* m_ioEditor = nullptr;
    // The window of the last "Rename..." (kept until the next one or Disconnect) and the control
    // it edits the custom name through (declared first: it outlives the window).
    std::unique_ptr<DataModel::Controls::CStringControl> m_renameControl;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysStringFineEditDialog> m_renameWindow;
    Core::C2DPoint m_menuPoint;
    Command m_onFileChosen{this, &CLoadAudioPluginAction::OnFileChosen};
};

// Hands the gate's news to the action (CLoadAudioPluginActionAdmission.cpp). Main thread.
class CLoadAudioPluginAction::CAdmissionListener : public IPluginAdmissionListener {
public:
    explicit CAdmissionListener(CLoadAudioPluginAction& action) : m_action(action) {}
    void OnPluginAdmitted(const char* formatName, const char* path) override { m_action.OnPluginAdmitted(formatName, path); }

private:
    CLoadAudioPluginAction& m_action;
};

} // namespace Vesk::Audio::PluginHost
