/*
 * Reads a skin's attributes into a config and ties the plug-in slot action to a model. Connect
 * turns the configured ids into the pointers of m_bound and the list vectors, creates the editors,
 * and only then adds the listeners and connects the save, load and scan sub-actions. Most ids are
 * optional: an object that is not found stays null and is tested before it is observed. Disconnect
 * undoes all this and also runs at the start of Connect. CreateLoadSave has to come before
 * Connect, or there is no save or load sub-action to connect.
 */
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"

#include <array>
#include <cctype>
#include <climits>
#include <span>
#include <string_view>

#include "audio/pluginhost/common/CParamsMappingEditor.h"
#include "audio/pluginhost/common/CSharedDirectoryMenuBuilders.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IPluginEditorControl.h"
#include "audio/pluginhost/common/IPluginScanSupport.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/CLaunchObjectSaveDialogAction.h"
#include "framework/appengine/actions/CLoadObjectAction.h"
#include "framework/appengine/actions/CObjectDataProvider.h"
#include "framework/appengine/actions/CObjectDataReceiver.h"
#include "framework/appengine/ui/CDirectoryMenuBuilder.h"
#include "framework/appengine/widgets/CGUISysStringFineEditDialog.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCustomPropertyDelayLoadHandler.h"

namespace Vesk::Audio::PluginHost {

namespace {

// Every token of a ';'-list, empty ones included; none for an absent or empty attribute. Taken
// from lists when given. The attribute's text is read where it stands.
CSharedIdList ReadList(const Containers::IConstNamedAttributes& attributes, const char* name, CSharedIdLists* lists)
{
    // An absent attribute is turned into the empty text first, since a string_view must not be
    // built from a null pointer.
    const char* value = attributes.GetValue(name);
    const std::string_view text = value != nullptr ? value : "";
    return lists != nullptr ? lists->Get(text) : SplitIdList(text);
}

// On unless the attribute is "false" or "0".
bool ReadFlag(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return !Containers::IsAttributeFalse(attributes, name);
}

} // namespace

namespace {

using SConfig = CLoadAudioPluginAction::SConfig;

// How an attribute's text is taken: always (absent: empty), only when given (absent: the
// default), or only when given and not empty.
enum class ETextRule { kText, kOverDefault, kOverDefaultUnlessEmpty };

// One row ties an attribute name to the config field that takes its text, through a pointer to
// member, so that reading and storing can loop over the table.
struct STextAttribute {
    const char* name;
    SConfig::CText SConfig::*field;
    ETextRule rule = ETextRule::kText;
};

// The row number is the shared key: texts[i] in ReadTexts and kept[i] in KeepConfigTexts both
// belong to row i. A new text attribute needs a row here and a field in SConfig; the arrays take
// their size from the table.
constexpr STextAttribute kTextAttributes[] = {
    {"plugin_property_id", &SConfig::pluginPropertyId},
    {"sample_rate_param_id", &SConfig::sampleRateParamId, ETextRule::kOverDefaultUnlessEmpty},
    {"max_block_size_param_id", &SConfig::maxBlockSizeParamId, ETextRule::kOverDefaultUnlessEmpty},
    {"plugin_name_string_id", &SConfig::nameStringId},
    {"plugin_custom_name_string_id", &SConfig::customNameStringId},
    {"plugin_error_param_id", &SConfig::errorParamId},
    {"plugin_bypass_param_id", &SConfig::bypassParamId},
    {"plugin_show_editor_param_id", &SConfig::showEditorParamId},
    {"plugin_editor_h_position_param_id", &SConfig::editorHPositionParamId},
    {"plugin_editor_v_position_param_id", &SConfig::editorVPositionParamId},
    {"plugin_loaded_param_id", &SConfig::loadedParamId},
    {"track_plugin_undo_param_id", &SConfig::trackUndoParamId},
    {"plugin_color_id", &SConfig::colorId},
    {"always_on_top_param_id", &SConfig::alwaysOnTopParamId},
    {"vst_path_string_id", &SConfig::vstPathStringId},
    {"message_string_id", &SConfig::messageStringId},
    {"param_mapping_property_id", &SConfig::mappingPropertyId},
    {"midi_routing_property_id", &SConfig::midiRoutingPropertyId},
    {"display_prefix", &SConfig::displayPrefix},
    {"generic_editor_skin_path", &SConfig::genericEditorSkinPath},
    {"copy_paste_extra_object_id", &SConfig::copyPasteExtraObjectId},
    {"scanner_output_path", &SConfig::scannerOutputPath},
    {"no_plugin_string", &SConfig::noPluginText, ETextRule::kOverDefault},
    {"load_save_object_id", &SConfig::loadSaveObjectId},
};

// The texts of the table in the attributes, null for those that keep their field's default.
void ReadTexts(const Containers::IConstNamedAttributes& attributes, std::span<const char*> texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const char* value = attributes.GetValue(kTextAttributes[i].name);
        // For example, an empty "max_block_size_param_id" keeps the default id, an empty
        // "no_plugin_string" replaces the default with the empty text, and an absent
        // "plugin_property_id" gives the empty text.
        const bool keepDefault = kTextAttributes[i].rule == ETextRule::kOverDefaultUnlessEmpty
                                     ? value == nullptr || *value == '\0'
                                     : kTextAttributes[i].rule == ETextRule::kOverDefault && value == nullptr;
        // Null and "" differ here: null tells KeepConfigTexts to leave the default, "" is a value
        // to store.
        texts[i] = keepDefault ? nullptr : value != nullptr ? value : "";
    }
}

// The texts into the config's own room (see KeepTexts), each field pointing at its copy.
void KeepConfigTexts(std::span<const char* const> texts, SConfig& config)
{
    // Goes into KeepTexts with the current field texts, which are the defaults at this point, and
    // afterwards holds the pointers that the fields take over. They rely on config.room, so the
    // room has to live as long as the fields.
    std::array<const char*, std::size(kTextAttributes)> kept;
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = (config.*kTextAttributes[i].field).c_str();
    config.room = AppEngine::ActionAttributes::KeepTexts(texts, kept);
    for (std::size_t i = 0; i < kept.size(); ++i)
        config.*kTextAttributes[i].field = SConfig::CText(kept[i]);
}

} // namespace

CLoadAudioPluginAction::SConfig CLoadAudioPluginAction::SConfig::Read(const Containers::IConstNamedAttributes& attributes,
                                                                      CSharedIdLists* lists)
{
    SConfig config;
    // Left uninitialised because ReadTexts writes every element. The pointers belong to the
    // attributes, so the texts must be kept in the config before the attributes go away.
    std::array<const char*, std::size(kTextAttributes)> texts;
    ReadTexts(attributes, texts);
    KeepConfigTexts(texts, config);
    // With -1, Connect derives the index from the slot's property id.
    config.mappingIndex = Containers::GetAttributeInt(attributes, "plugin_param_mapping_index", -1);
    config.trackUndo = ReadFlag(attributes, "track_plugin_undo");
    config.enableCopyPaste = ReadFlag(attributes, "enable_copy_paste");
    config.extraMenuActionIds = ReadList(attributes, "extra_menu_actions_ids", lists);
    config.extraMenuCheckedParamIds = ReadList(attributes, "extra_menu_checked_params_ids", lists);
    config.mappingParamIds = ReadList(attributes, "mapping_parameters_ids", lists);
    config.mappingNameStringIds = ReadList(attributes, "mapping_parameters_names_strings_ids", lists);
    config.mappingEnabledParamIds = ReadList(attributes, "mapping_enabled_param_ids", lists);
    config.midiInputPorts = ReadList(attributes, "midi_input_ports", lists);
    config.midiOutputPorts = ReadList(attributes, "midi_output_ports", lists);
    return config;
}

// Removes every occurrence of the prefix and reads the decimal digits that the rest starts with;
// what follows them is ignored. The prefix followed by "12" gives 12, and so does "12abc". Without
// a leading digit the result is -1.
int32_t CLoadAudioPluginAction::IndexFromPropertyId(const std::string& propertyId)
{
    std::string rest = propertyId;
    const std::string_view prefix = kInputPropertyPrefix;
    for (std::string::size_type at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix))
        rest.erase(at, prefix.size());
    // 64 bits leave room for the step that goes over the limit: "2147483648" reaches 214748364 *
    // 10 + 8, which is above INT32_MAX, and returns -1 instead of overflowing.
    int64_t index = 0;
    std::string::size_type digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])) != 0) {
        index = index * 10 + (rest[digits] - '0');
        if (index > INT32_MAX)
            return -1;
        ++digits;
    }
    return digits > 0 ? static_cast<int32_t>(index) : -1;
}

// m_mappingIndex reads m_config, not the parameter, which has been moved from by then. Members are
// initialised in the order of their declaration, so m_config has to be declared before
// m_mappingIndex.
CLoadAudioPluginAction::CLoadAudioPluginAction(Core::ICapture* undoCapture, Core::ICommand* stateChanged,
                                               IPluginScanSupport* scanSupport, SConfig config)
    : m_undoCapture(undoCapture), m_stateChanged(stateChanged), m_scanSupport(scanSupport), m_config(std::move(config)),
      m_mappingIndex(m_config.mappingIndex)
{
}

CLoadAudioPluginAction::~CLoadAudioPluginAction()
{
    m_saveDialog.reset();
    // The path is cleared only if it is still this action's own object, compared by address; a
    // path set by another user of the shared builder stays. This happens while m_currentFile is
    // alive, as members are destroyed after this body.
    if (m_fileMenu != nullptr) {
        // The builder is shared: it must not keep listening to this action's current file.
        if (m_fileMenu->GetPathString() == m_currentFile.get())
            m_fileMenu->SetPathString(nullptr);
        CSharedDirectoryMenuBuilders::Release(m_fileMenuKey);
    }
    m_fileMenu = nullptr;
    m_loadObject.reset();
}

void CLoadAudioPluginAction::CreateLoadSave(const Containers::IConstNamedAttributes& attributes, Core::IMessageLog* log,
                                            CDirectoryMenuKeyMemo* keys)
{
    // The dozen "load_save_" attributes fit in the room: the set is made without an allocation.
    Containers::CNamedAttributes::CElementRoom room;
    // The set works in the room above, so the room must be declared first and outlive it.
    Containers::CNamedAttributes collected(room);
    Containers::CopyAttributesWithPrefix(attributes, collected, "load_save_");
    AppEngine::GUIActions::CLaunchObjectSaveDialogActionFactory saveFactory;
    saveFactory.SetMessageLog(log);
    m_saveDialog.reset(saveFactory.CreateAction(collected));
    AppEngine::GUIActions::CLoadObjectActionFactory loadFactory;
    loadFactory.SetMessageLog(log);
    m_loadObject.reset(loadFactory.CreateAction(collected));
    // A builder is acquired only while none is held, so repeated calls still match the single
    // Release in the destructor. Both branches use m_fileMenuKey, the key that Release gets.
    if (m_fileMenu == nullptr && keys != nullptr) {
        m_fileMenuKey = keys->KeyOf(collected);
        m_fileMenu = &CSharedDirectoryMenuBuilders::AcquireKeyed(m_fileMenuKey, collected);
    } else if (m_fileMenu == nullptr) {
        m_fileMenu = &CSharedDirectoryMenuBuilders::Acquire(collected, m_fileMenuKey);
    }
    m_currentFile = std::make_unique<DataModel::Objects::CCaptureString>();
}

// Passes the log on to the save and load actions that exist now; ones made by a later
// CreateLoadSave use the log given to that call. The result is the previous log of this action,
// not of the sub-actions.
Core::IMessageLog* CLoadAudioPluginAction::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = CBaseCustomAction::SetMessageLog(log);
    for (AppEngine::ICustomAction* action : {m_saveDialog.get(), m_loadObject.get()}) {
        if (action != nullptr)
            (void)action->SetMessageLog(log);
    }
    return previous;
}

bool CLoadAudioPluginAction::ConnectLoadSave(AppEngine::IAppModelConnect& model)
{
    // Stays true when there are no sub-actions, so an action without load and save can still
    // connect.
    bool connected = true;
    for (AppEngine::ICustomAction* action : {m_saveDialog.get(), m_loadObject.get()}) {
        // Connect stands to the left of && on purpose: the other way round, a failed save action
        // would keep the load action from being connected at all.
        if (action != nullptr)
            connected = action->Connect(model) && connected;
    }
    return connected;
}

void CLoadAudioPluginAction::SetEditorControl(std::unique_ptr<IPluginEditorControl> control)
{
    // Has to be noted before the move, which leaves control null. A given control survives
    // Disconnect, which only deletes its window, while one the action made itself is destroyed
    // there.
    m_editorGiven = control != nullptr;
    m_editor = std::move(control);
}

template <class I>
I* CLoadAudioPluginAction::Find(AppEngine::IAppModelConnect& model, const char* id)
{
    // Stays null when the look-up fails; callers test the pointer, so the result of ConnectId is
    // not needed.
    I* out = nullptr;
    (void)ConnectId<I>(model, id, "object", out);
    return out;
}

// The output has one entry for each id, in the same order, with null where nothing was found. The
// ids "a;;b" give three entries with null in the middle, so the positions still match those of the
// configured list.
template <class I>
void CLoadAudioPluginAction::FindList(AppEngine::IAppModelConnect& model, const CSharedIdList& ids, std::vector<I*>& out)
{
    out.assign(ids.size(), nullptr);
    // Without prepared answers each id is looked up on its own.
    if (m_listAnswers == nullptr) {
        for (std::size_t k = 0; k < ids.size(); ++k)
            out[k] = Find<I>(model, ids.Ids()[k]);
        return;
    }
    // What the model answered the pass's first slot given the list, reported as each slot would.
    const CIdListAnswers::SAnswer answer = m_listAnswers->Answer(model, ids, AppEngine::TTypedObjectKind<I>::Id());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        // The cast from the stored pointer is right only because the answer was requested with the
        // kind id of the same I.
        out[k] = static_cast<I*>(answer.faces[k]);
        const char* id = ids.Ids()[k].c_str();
        // An empty id is a deliberate gap in the list and is not reported. The flag tells the
        // report whether an object was there at all.
        if (out[k] == nullptr && *id != '\0')
            AppEngine::ReportLookupFailure(GetMessageLog(), id, answer.objects[k] != nullptr, "object");
    }
}

bool CLoadAudioPluginAction::Connect(AppEngine::IAppModelConnect& model)
{
    // Drops whatever an earlier connection bound; LookUpExtraMenuActions, for one, appends and
    // relies on empty vectors.
    Disconnect();
    // Set before the look-ups, because LookUpFixedObjects hands the invoker to the delay handler.
    m_invoker = model.GetThreadInvoker();
    m_timers = model.GetTimerProvider();
    m_fileAccess = model.GetFileAccess();
    const bool found = LookUpFixedObjects(model);
    LookUpConfiguredObjects(model);
    CreateEditorControl();
    CreateMappingEditor();
    // Runs handlers at once and not just on later changes, so it comes after the look-ups and
    // after both editors have been set up.
    ObserveBoundObjects();
    const bool subActions = ConnectLoadSave(model);
    BindExtraData(model);
    LookUpExtraMenuActions(model);
    ConnectScanAction(model);
    RegisterWithGate();
    AskAboutHeldBackPlugin();
    // The prepared answers serve this one pass; a later Connect that is given none falls back to
    // single look-ups in FindList.
    m_listAnswers.reset();
    // A false result undoes nothing: what was found stays bound and observed until Disconnect.
    return found && subActions;
}

bool CLoadAudioPluginAction::LookUpFixedObjects(AppEngine::IAppModelConnect& model)
{
    const char* slotId = m_config.pluginPropertyId.c_str();
    // The writable face is looked up quietly because the next line asks for the same id and
    // reports a failure, so a missing slot is reported once. A slot that can only be read still
    // connects, but gets no delay handler.
    m_bound.slotWritable = AppEngine::FindQuietly<DataModel::ICaptureCustomProperty>(model, slotId);
    m_bound.slot = Find<DataModel::IConstCaptureCustomProperty>(model, slotId);
    if (m_bound.slotWritable != nullptr) {
        m_delayHandler = std::make_unique<DataModel::Objects::CCustomPropertyDelayLoadHandler>(*m_bound.slotWritable, m_invoker);
        m_delayHandler->GetLoadedEventProvider().AddListenerRef(m_onDelayedValue);
    }
    // A configured index wins; otherwise the index comes from the slot's id and may still be -1 if
    // that id has no usable number.
    m_mappingIndex = m_config.mappingIndex != -1 ? m_config.mappingIndex : IndexFromPropertyId(slotId);

    m_bound.sampleRate = Find<DataModel::IConstCaptureParam>(model, m_config.sampleRateParamId.c_str());
    m_bound.maxBlockSize = Find<DataModel::IConstCaptureParam>(model, m_config.maxBlockSizeParamId.c_str());
    // Made once: the look-up takes a text, and these are too long to be held without a block.
    static const std::string counts[4] = {"dsp.connected_inputs_count", "dsp.connected_outputs_count", "dsp.input_busses_count",
                                          "dsp.output_busses_count"};
    for (int i = 0; i < 4; ++i)
        m_bound.counts[i] = Find<DataModel::IConstCaptureParam>(model, counts[i]);
    m_bound.alive = Find<DataModel::IConstCaptureParam>(model, "alive");
    m_bound.hostWidget = Find<Runtime::IDynamicObject>(model, "veskUI.widget");
    m_bound.global = AppEngine::FindQuietly<Runtime::IDynamicObject>(model, "global");
    m_bound.zoom = AppEngine::FindQuietly<DataModel::IConstCaptureParam>(model, "gui.actual_zoom");
    // Only these three are required. The block size, the counts, the host widget and the rest may
    // be null after a successful connection.
    return m_bound.slot != nullptr && m_bound.sampleRate != nullptr && m_bound.alive != nullptr;
}

void CLoadAudioPluginAction::LookUpConfiguredObjects(AppEngine::IAppModelConnect& model)
{
    const SConfig& c = m_config;
    m_bound.name = Find<DataModel::ICaptureString>(model, c.nameStringId.c_str());
    m_bound.customName = Find<DataModel::ICaptureString>(model, c.customNameStringId.c_str());
    m_bound.error = Find<DataModel::ICaptureParam>(model, c.errorParamId.c_str());
    m_bound.bypass = Find<DataModel::ICaptureParam>(model, c.bypassParamId.c_str());
    m_bound.showEditor = Find<DataModel::ICaptureParam>(model, c.showEditorParamId.c_str());
    m_bound.editorX = Find<DataModel::ICaptureParam>(model, c.editorHPositionParamId.c_str());
    m_bound.editorY = Find<DataModel::ICaptureParam>(model, c.editorVPositionParamId.c_str());
    m_bound.loaded = Find<DataModel::ICaptureParam>(model, c.loadedParamId.c_str());
    // With tracking switched off the pointer stays null, so ObserveBoundObjects adds no listener
    // for it.
    if (c.trackUndo)
        m_bound.trackUndo = Find<DataModel::ICaptureParam>(model, c.trackUndoParamId.c_str());
    // The id "tint" would look up "tint.r", "tint.g" and "tint.b". The test keeps an empty id from
    // searching for a bare ".r".
    if (!c.colorId.empty()) {
        const char* const components[3] = {".r", ".g", ".b"};
        for (int i = 0; i < 3; ++i)
            m_bound.color[i] = Find<DataModel::ICaptureParam>(model, c.colorId.str() + components[i]);
    }
    m_bound.alwaysOnTop = Find<DataModel::IConstCaptureParam>(model, c.alwaysOnTopParamId.c_str());
    m_bound.vstPath = Find<DataModel::ICaptureString>(model, c.vstPathStringId.c_str());
    m_bound.message = Find<DataModel::ICaptureString>(model, c.messageStringId.c_str());
    m_bound.mapping = Find<DataModel::ICaptureCustomProperty>(model, c.mappingPropertyId.c_str());
    m_bound.midiRouting = Find<DataModel::ICaptureCustomProperty>(model, c.midiRoutingPropertyId.c_str());
    FindList(model, c.mappingParamIds, m_mappingParams);
    FindList(model, c.mappingNameStringIds, m_mappingNames);
    FindList(model, c.mappingEnabledParamIds, m_mappingEnabled);
}

// Each listener added here has its counterpart in StopObserving; a new one must be added in both.
void CLoadAudioPluginAction::ObserveBoundObjects()
{
    if (m_bound.slot != nullptr) {
        m_bound.slot->GetValueChangedEventProvider().AddListenerRef(m_onPluginChanged);
        // The listener reports later changes only, so the value already in the slot is handled by
        // a direct call. The custom name below is treated the same way; undo tracking, bypass and
        // show editor get no such first call here.
        OnPluginChanged();
    }
    if (m_bound.customName != nullptr) {
        m_bound.customName->GetValueChangedEventProvider().AddListenerRef(m_onNameChanged);
        OnNameChanged();
    }
    if (m_bound.trackUndo != nullptr)
        m_bound.trackUndo->GetValueChangedEventProvider().AddListenerRef(m_onUndoTrackingChanged);
    if (m_bound.bypass != nullptr)
        m_bound.bypass->GetValueChangedEventProvider().AddListenerRef(m_onBypassParamChanged);
    if (m_bound.showEditor != nullptr)
        m_bound.showEditor->GetValueChangedEventProvider().AddListenerRef(m_onShowEditorChanged);
    ObserveHost(true);
}

void CLoadAudioPluginAction::BindExtraData(AppEngine::IAppModelConnect& model)
{
    if (m_config.copyPasteExtraObjectId.empty())
        return;
    // A missing object is not an error: provider and receiver both stay null and Connect's result
    // is unaffected.
    Runtime::IDynamicObject* object = model.GetObject(m_config.copyPasteExtraObjectId.c_str());
    if (object == nullptr)
        return;
    m_extraProvider = std::make_unique<AppEngine::CObjectDataProvider>(kExtraDataName, "");
    m_extraProvider->SetObject(object);
    m_extraReceiver = std::make_unique<AppEngine::GUIActions::CObjectDataReceiver>(kExtraDataName, "");
    m_extraReceiver->SetObject(object);
}

void CLoadAudioPluginAction::LookUpExtraMenuActions(AppEngine::IAppModelConnect& model)
{
    const std::vector<std::string>& actions = m_config.extraMenuActionIds;
    const std::vector<std::string>& checks = m_config.extraMenuCheckedParamIds;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        DataModel::Objects::IConstAction* action = nullptr;
        DataModel::IConstCaptureParam* check = nullptr;
        if (!actions[i].empty()) {
            action = Find<DataModel::Objects::IConstAction>(model, actions[i]);
            // The list of checked parameters may be shorter than the list of actions; actions
            // beyond its end have no check.
            if (i < checks.size())
                check = Find<DataModel::IConstCaptureParam>(model, checks[i]);
        }
        // Pushed even when null, so that entry i of both vectors belongs to configured id i.
        // Actions "a;;c" with checks "p" give a, null, c and p, null, null.
        m_extraActions.push_back(action);
        m_extraChecks.push_back(check);
    }
}

// A scan writes its lists and descriptions into the folder the skin names: skins are outside
// content, so that folder must lie inside the product's data folders.
void CLoadAudioPluginAction::ConnectScanAction(AppEngine::IAppModelConnect& model)
{
    if (m_config.scannerOutputPath.empty() || m_scanSupport == nullptr)
        return;
    // The scan action is kept across connections, so the folder is judged when the action is made
    // and not at each Connect. After a refusal there is no action, and the next Connect asks
    // again.
    if (m_scanAction == nullptr) {
        const std::string folder = m_config.scannerOutputPath.str();
        // Verdicts set beforehand are used as they are; otherwise the action starts its own set
        // and keeps it for later connections.
        if (m_scanVerdicts == nullptr)
            m_scanVerdicts = std::make_shared<CScanFolderVerdicts>();
        if (!m_scanVerdicts->IsAllowed(*m_scanSupport, folder)) {
            LogError((folder + ": Scan output folder refused (outside the data folders).").c_str());
            return;
        }
        // What the scan lists there is for the skin's menus; the documents' gate reads only the
        // lists of the product's standard scan folder.
        m_scanAction.reset(m_scanSupport->CreateScanAction(folder.c_str()));
        if (m_scanAction == nullptr)
            return;
        (void)m_scanAction->SetMessageLog(GetMessageLog());
    }
    (void)m_scanAction->Connect(model);
}

// Needs the pointers that ObserveBoundObjects used, so Disconnect calls it before it resets
// m_bound.
void CLoadAudioPluginAction::StopObserving()
{
    if (m_bound.slot != nullptr)
        m_bound.slot->GetValueChangedEventProvider().RemoveListenerRef(m_onPluginChanged);
    if (m_bound.customName != nullptr)
        m_bound.customName->GetValueChangedEventProvider().RemoveListenerRef(m_onNameChanged);
    if (m_bound.trackUndo != nullptr)
        m_bound.trackUndo->GetValueChangedEventProvider().RemoveListenerRef(m_onUndoTrackingChanged);
    if (m_bound.bypass != nullptr)
        m_bound.bypass->GetValueChangedEventProvider().RemoveListenerRef(m_onBypassParamChanged);
    if (m_bound.showEditor != nullptr)
        m_bound.showEditor->GetValueChangedEventProvider().RemoveListenerRef(m_onShowEditorChanged);
    ObserveHost(false);
}

void CLoadAudioPluginAction::Disconnect()
{
    UnregisterFromGate();
    // Only disconnected, not destroyed: ConnectScanAction connects the same object again.
    if (m_scanAction != nullptr)
        m_scanAction->Disconnect();
    for (AppEngine::ICustomAction* action : {m_saveDialog.get(), m_loadObject.get()}) {
        if (action != nullptr)
            action->Disconnect();
    }
    m_extraProvider.reset();
    m_extraReceiver.reset();
    StopObserving();
    DeleteMappingEditor();
    // The handler was built on m_bound.slotWritable, so it goes, after its listener, while that
    // slot is still bound.
    if (m_delayHandler != nullptr) {
        m_delayHandler->GetLoadedEventProvider().RemoveListenerRef(m_onDelayedValue);
        m_delayHandler.reset();
    }
    m_renameWindow.reset();
    m_renameControl.reset();
    if (m_editor != nullptr && m_editor->HasWindow())
        m_editor->DeleteWindow();
    // The action's own window follows objects that go with this connection.
    if (!m_editorGiven)
        m_editor.reset();
    // From here on the model's objects are out of reach; everything that had to remove a listener
    // from them is done above.
    m_bound = SBound();
    ReleasePlugin();
    // The plug-in's listeners are gone: nothing posts any more, and what was posted stays inert.
    m_posts.Revoke();
    m_invoker = nullptr;
    // These vectors hold pointers into the model being left, and the next Connect fills them
    // again.
    m_mappingParams.clear();
    m_mappingNames.clear();
    m_mappingEnabled.clear();
    m_extraActions.clear();
    m_extraChecks.clear();
    m_timers = nullptr;
}

// Null while there is no holder, so callers have to test the result.
Plugin::IAudioPlugin* CLoadAudioPluginAction::GetHeldPlugin() const
{
    return m_holder != nullptr ? m_holder->Get() : nullptr;
}

} // namespace Vesk::Audio::PluginHost
