// The editor controller: construction, connections, views, zoom, state changes and the invoker.
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"

#include "audio/plugin/CEditorQuestions.h"
#include "audio/plugin/IConnectNotify.h"

#include "audio/plugin/settingsgui/CEditorWindows.h"

#include <mutex>
#include <utility>

#include "audio/plugin/skingui/CAudioPluginSkinGUIMIDICommands.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIParts.h"
#include "audio/plugin/skingui/CLoadPresetAction.h"
#include "framework/appengine/actions/IDesktopOpener.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ICustomAppModel.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

namespace {

// The editor commands in the order of their creation: title, operation, posted or run at once.
struct SActionEntry {
    // The title is also the key by which FindAction looks the command up.
    const char* title;
    void (CAudioPluginSkinGUI::*run)();
    bool asynchronous;
};

} // namespace

// Construction ---------------------------------------------------------------------------------

ICustomPluginGUI* CAudioPluginSkinGUI::Create()
{
    auto* gui = new CAudioPluginSkinGUI();
    gui->m_ownEditorWindows = std::make_unique<CEditorWindows>();
    // The set-up commands reach the windows through m_editorWindows; here it points at the set the
    // controller owns.
    gui->m_editorWindows = gui->m_ownEditorWindows.get();
    return gui;
}

CAudioPluginSkinGUI::CAudioPluginSkinGUI() : m_stateLock(std::make_unique<CStateLock>())
{
    // The destructor removes these same five listeners, so one added here needs its counterpart
    // there.
    m_skinWidget.GetModelChangedEventProvider().AddListenerRef(m_modelListener);
    m_skinWidget.GetGestureCommittedEventProvider().AddListenerRef(m_gestureListener);
    m_skinWidget.GetCreatedEvent().AddListenerRef(m_viewCreated);
    m_skinWidget.GetDestroyEvent().AddListenerRef(m_viewDestroyed);
    m_skinWidget.GetSizeChangedEvent().AddListenerRef(m_skinWidgetSized);
    // The actions live as long as the controller, whatever is connected, so Attach can count on
    // finding them.
    CreateActions();
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    m_skinWidget.GetModelChangedEventProvider().RemoveListenerRef(m_modelListener);
    m_skinWidget.GetGestureCommittedEventProvider().RemoveListenerRef(m_gestureListener);
    // The model and gesture listeners are already gone, so the teardown does not reach them. The
    // created, destroy and size listeners stay until afterwards, because this call destroys an
    // open view and its end must still be heard.
    SetConnections(nullptr);
    m_skinWidget.GetCreatedEvent().RemoveListenerRef(m_viewCreated);
    m_skinWidget.GetDestroyEvent().RemoveListenerRef(m_viewDestroyed);
    m_skinWidget.GetSizeChangedEvent().RemoveListenerRef(m_skinWidgetSized);
    // The widget was given a pointer into the first action, so it lets go before the actions are
    // destroyed.
    m_skinWidget.SetRightClickAction(nullptr, false);
    if (m_openForQuestions)
        CEditorQuestions::Get().EditorClosed();
}

void CAudioPluginSkinGUI::CreateActions()
{
    // The untitled entry must stay first: the right click is bound to the front of m_actions.
    // Attach, UpdatePresetEnabledStates and SetChanged look others up by title, so a title changed
    // here must change there too.
    static const SActionEntry kEntries[] = {
        {"", &CAudioPluginSkinGUI::OpenMenu, true},
        {"Presets", &CAudioPluginSkinGUI::OpenPresetsMenu, true},
        {"Load...", &CAudioPluginSkinGUI::LoadPresetWithDialog, true},
        {"Next Preset", &CAudioPluginSkinGUI::RunStepNext, true},
        {"Previous Preset", &CAudioPluginSkinGUI::RunStepPrevious, true},
        {"About", &CAudioPluginSkinGUI::DisplayAbout, true},
        {"Revert", &CAudioPluginSkinGUI::RevertPreset, true},
        {"Save", &CAudioPluginSkinGUI::SaveCurrentPreset, false},
        {"Save As...", &CAudioPluginSkinGUI::SavePresetAs, false},
        {"Save As User Default", &CAudioPluginSkinGUI::SaveAsUserDefault, false},
        {"Clear User Default", &CAudioPluginSkinGUI::ClearUserDefault, false},
        {"User Manual", &CAudioPluginSkinGUI::OpenManual, false},
        {"Check for Updates", &CAudioPluginSkinGUI::OpenWebsite, false},
        {"Use Global Control Settings", &CAudioPluginSkinGUI::ResetPresetMIDISettings, false},
        {"Save As Global Control Settings", &CAudioPluginSkinGUI::SavePresetMIDISettingsAsGlobal, false},
        {"Legal Information", &CAudioPluginSkinGUI::OpenLegalInformation, false},
        {"Copy", &CAudioPluginSkinGUI::CopyPreset, false},
        {"Paste", &CAudioPluginSkinGUI::PastePreset, false},
        {"Preset Settings...", &CAudioPluginSkinGUI::OpenPresetSettingsLastTab, false},
        {"Global Settings...", &CAudioPluginSkinGUI::OpenGlobalSettings, false},
        {"Reload Skin", &CAudioPluginSkinGUI::ForceReload, false},
    };
    for (const SActionEntry& entry : kEntries)
        (void)AddAction(entry.title, entry.run, entry.asynchronous);
    m_skinWidget.SetRightClickAction(&m_actions.front()->GetTrigger(), false);
}

CAudioPluginSkinGUI::CEditorAction* CAudioPluginSkinGUI::AddAction(const char* title, void (CAudioPluginSkinGUI::*run)(),
                                                                   bool asynchronous)
{
    // Actions are held by pointer, so addresses handed out stay valid when the vector grows.
    m_actions.push_back(std::make_unique<CEditorAction>(*this, title, run, asynchronous));
    return m_actions.back().get();
}

DataModel::Objects::CAction* CAudioPluginSkinGUI::FindAction(const char* title)
{
    // "Undo" and "Redo" are not found here, since they live outside m_actions. Some callers use
    // the result without a check, so the titles they ask for must be in the table.
    for (const auto& action : m_actions)
        if (action->GetTitle() == title)
            return action.get();
    return nullptr;
}

// Connections ----------------------------------------------------------------------------------

void CAudioPluginSkinGUI::SetConnections(const CGUIConnections* connections)
{
    // A preset change is heard under the presets' event lock and then takes the state lock, so
    // the preset listener comes and goes outside the state lock (never the other way round).
    DestroyView();
    // This and the view's teardown still need the old connections: the old presets object drops
    // its listener and the old connectNotify hears that the view is gone. Both therefore come
    // before m_connections is replaced.
    StopHearingPresets();
    {
        CStateLock::CGuard guard(*m_stateLock);
        // Detach takes listeners off the old history, so it must run before the assignment below.
        Detach();
        // Null connections become a default record, and the methods here test its pointers before
        // use.
        m_connections = connections != nullptr ? *connections : CGUIConnections();
        m_connected = connections != nullptr;
        m_skinWidget.SetHistoryTarget(m_connections.undoHistory);
        m_storedSkinStates.SetCaptureProvider(m_connections.modelStateCaptureProvider);
        if (m_connected)
            Attach();
    }
    if (m_connected)
        StartHearingPresets();
}

void CAudioPluginSkinGUI::StopHearingPresets()
{
    if (m_connections.presets != nullptr)
        m_connections.presets->GetPresetChangedEvents().RemoveListenerRef(m_presetChanged);
}

void CAudioPluginSkinGUI::StartHearingPresets()
{
    if (m_connections.presets == nullptr)
        return;
    // Listening starts before the refresh, so a preset change that falls between the two is heard
    // and not lost.
    m_connections.presets->GetPresetChangedEvents().AddListenerRef(m_presetChanged);
    // Under the state lock, as connecting: a change heard meanwhile on another thread refreshes
    // after this refresh, not during it.
    CStateLock::CGuard guard(*m_stateLock);
    RefreshPresetState();
    // The enabled states as connecting sets them, over those the refresh found.
    UpdatePresetEnabledStates();
}

void CAudioPluginSkinGUI::Detach()
{
    // The skin is unloaded first, while the objects made for it and the message proxy still exist.
    m_skinWidget.UnloadSkin();
    m_perSkinObjects.clear();
    m_ccMessageProxy.reset();
    // m_undoAction doubles as the sign that Attach added the history listeners, which is why
    // undoHistory needs no null check here. The action must not be reset before this block.
    if (m_undoAction != nullptr) {
        m_connections.undoHistory->GetUndoStateEventProvider().RemoveListenerRef(m_historyChanged);
        m_connections.undoHistory->GetRedoStateEventProvider().RemoveListenerRef(m_historyChanged);
        m_skinWidget.GetSkinUI().GetEndCaptureEventProvider().RemoveListenerRef(m_gestureEnded);
        m_connections.undoHistory->GetStepAddedEventProvider().RemoveListenerRef(m_stepAdded);
    }
    m_redoAction.reset();
    m_undoAction.reset();
    // The items point at the commands, so they go first.
    m_triggerItems.clear();
    m_triggerCommands.clear();
    // Registration can be refused, so the flag makes sure that only a factory registered by Attach
    // is taken out.
    if (m_loadPresetRegistered)
        (void)m_skinWidget.GetUIFactory().GetElementsHandler().GetModelFactory().UnregisterCustomActionFactory(kLoadPresetAction);
    m_loadPresetRegistered = false;
}

// A gesture on the plug-in's own controls (a fader, a mute) changes the internals, not the skin's
// persistent values: its end records the internals' state as one step (the history keeps nothing
// when the state did not change).
void CAudioPluginSkinGUI::RecordGestureStep()
{
    Serialization::IHistoryManager* history = m_connections.undoHistory;
    // While an undo or redo is being applied, the state changes because of the history, and
    // recording that would add a step of its own.
    if (history == nullptr || history->IsApplying())
        return;
    // The flag is up only during AddStep, so OnStepAdded can tell a gesture's step from those
    // added elsewhere. When the history keeps nothing, no step is announced and the preset is not
    // marked as changed.
    m_recordingGesture = true;
    history->AddStep();
    m_recordingGesture = false;
}

// A gesture's step says the internals changed: the preset is changed work from then on.
void CAudioPluginSkinGUI::OnStepAdded()
{
    if (m_recordingGesture && !m_loadingPreset)
        SetChanged(true);
}

void CAudioPluginSkinGUI::Attach()
{
    // Without a history there are no undo and redo actions, and GetUndoAction and GetRedoAction
    // return null.
    if (m_connections.undoHistory != nullptr) {
        m_undoAction = std::make_unique<CEditorAction>(*this, "Undo", &CAudioPluginSkinGUI::RunUndo, true);
        m_redoAction = std::make_unique<CEditorAction>(*this, "Redo", &CAudioPluginSkinGUI::RunRedo, true);
        m_connections.undoHistory->GetUndoStateEventProvider().AddListenerRef(m_historyChanged);
        m_connections.undoHistory->GetRedoStateEventProvider().AddListenerRef(m_historyChanged);
        m_skinWidget.GetSkinUI().GetEndCaptureEventProvider().AddListenerRef(m_gestureEnded);
        m_connections.undoHistory->GetStepAddedEventProvider().AddListenerRef(m_stepAdded);
        // The listeners hear only later changes, so the starting states are read once here.
        RefreshHistoryActions();
    }
    if (m_connections.midiController != nullptr) {
        // On the skin's timers, which run only while the editor's window is on screen: a hidden,
        // minimised or offscreen editor keeps no 50 ms tick for the last MIDI message.
        m_ccMessageProxy = std::make_unique<CConstMIDICCMessageTimerProxy>(m_connections.midiController->GetLastMessage(),
                                                                           m_skinWidget.GetTimerSerializer());
        // Comes after the proxy is made, because the commands are given its address.
        CreateTriggerMenuItems();
    }
    if (m_connections.presets != nullptr)
        m_loadPresetRegistered = RegisterCustomActionFactory(kLoadPresetAction, new CLoadPresetActionFactory(*this), true);
    UpdatePresetEnabledStates();
    // The tests run from left to right: a paths object, a name that is not empty, then the file on
    // disk. The disk is asked only here, so a manual that appears later is noticed at the next
    // connecting.
    FindAction("User Manual")
        ->SetEnabled(m_connections.paths != nullptr && m_connections.paths->GetManualFile()[0] != '\0' &&
                     System::PathExists(m_connections.paths->GetManualFile()));
    // Set directly and not through SetSkinFileFromSkin, so connecting causes no reload, undo step
    // or change event.
    if (m_connections.globalSettings != nullptr)
        m_skinFile = GetGlobalOrDefaultSkinFile();
}

void CAudioPluginSkinGUI::CreateTriggerMenuItems()
{
    // Needs a MIDI controller; Attach calls this only when there is one. The commands refer to its
    // triggers, so Detach drops them before the connections change.
    CMIDIController& controller = *m_connections.midiController;
    SSetupCommandContext context;
    context.parent = &m_skinWidget;
    context.messages = m_ccMessageProxy.get();
    context.capture = &m_skinWidget.GetSkinUI();
    // The address of the pointer is passed, not the pointer, so a command sees whatever
    // m_editorWindows holds when it runs.
    context.windows = &m_editorWindows;
    context.changeListener = &m_changeCommand;
    // The order fixes the index for GetTriggerMenuItem: 0 is "Next Preset" and 3 is "Previous
    // Bank".
    const std::pair<const char*, IMIDIActionTriggerSetting*> triggers[] = {
        {"Next Preset", &controller.GetNextPresetTrigger()},
        {"Previous Preset", &controller.GetPreviousPresetTrigger()},
        {"Next Bank", &controller.GetNextBankTrigger()},
        {"Previous Bank", &controller.GetPreviousBankTrigger()},
    };
    for (const auto& [name, setting] : triggers) {
        m_triggerCommands.push_back(std::make_unique<CMIDITriggerSetupDialogCommand>(context, *setting, name));
        auto item = std::make_unique<DataModel::Objects::CAction>(m_triggerCommands.back().get(), false);
        // "Next Bank" becomes "Next Bank MIDI Settings...".
        item->GetInfoRecord().SetName((std::string(name) + " MIDI Settings...").c_str());
        m_triggerItems.push_back(std::move(item));
    }
}

DataModel::Objects::CAction* CAudioPluginSkinGUI::GetTriggerMenuItem(int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Without a MIDI
    // controller the list is empty and any index gives null.
    return index >= 0 && index < static_cast<int>(m_triggerItems.size()) ? m_triggerItems[static_cast<std::size_t>(index)].get()
                                                                         : nullptr;
}

DataModel::Objects::CAction* CAudioPluginSkinGUI::GetUndoAction()
{
    // The pointer is good until the next SetConnections, since Detach destroys the action.
    return m_undoAction.get();
}

DataModel::Objects::CAction* CAudioPluginSkinGUI::GetRedoAction()
{
    return m_redoAction.get();
}

void CAudioPluginSkinGUI::RunUndo()
{
    // The action is posted, so the history may have changed since the click; it is asked again
    // here.
    if (m_connections.undoHistory != nullptr && m_connections.undoHistory->CanUndo())
        m_connections.undoHistory->Undo();
}

void CAudioPluginSkinGUI::RunRedo()
{
    if (m_connections.undoHistory != nullptr && m_connections.undoHistory->CanRedo())
        m_connections.undoHistory->Redo();
}

void CAudioPluginSkinGUI::RefreshHistoryActions()
{
    // An existing action implies a history, so the pointer is not tested.
    if (m_undoAction != nullptr)
        m_undoAction->SetEnabled(m_connections.undoHistory->CanUndo());
    if (m_redoAction != nullptr)
        m_redoAction->SetEnabled(m_connections.undoHistory->CanRedo());
}

bool CAudioPluginSkinGUI::IsSaveEnabledOption() const
{
    return m_connections.options.saveEnabled != 0;
}

void CAudioPluginSkinGUI::UpdatePresetEnabledStates()
{
    const bool saveEnabled = IsSaveEnabledOption();
    FindAction("Save As...")->SetEnabled(saveEnabled);
    FindAction("Save As User Default")->SetEnabled(saveEnabled);
    // "Save" also needs a file to write to, which "Save As..." asks for itself: with saving
    // allowed and an empty m_savePath, "Save As..." is on and "Save" is off.
    FindAction("Save")->SetEnabled(saveEnabled && !m_savePath.empty());
    // This looks only at the path. SetChanged later narrows it to changed work whose file exists.
    FindAction("Revert")->SetEnabled(!m_currentPresetPath.empty());
}

// Views ----------------------------------------------------------------------------------------

bool CAudioPluginSkinGUI::OpenView(void* parent)
{
    const bool opened = m_skinWidget.OpenInNativeView(parent);
    // Taken from the widget and not from the result above, so the flag says whether a view exists
    // even when opening reports failure.
    m_viewOpen = m_skinWidget.IsCreated();
    return opened;
}

void CAudioPluginSkinGUI::DestroyView()
{
    // The lock can be taken again by a thread that holds it, as BeginStateChange does through
    // IsGUIThread. If the caller held it, the end of the block below would not free it and the
    // teardown would run under the lock.
    VESK_ASSERT(!m_stateLock->IsHeldByCaller());
    {
        // From here on a host thread that holds the lock sees no view and leaves the widget
        // alone while it goes (the teardown itself runs outside the lock).
        CStateLock::CGuard guard(*m_stateLock);
        m_viewOpen = false;
    }
    if (m_skinWidget.IsCreated())
        m_skinWidget.Destroy();
}

bool CAudioPluginSkinGUI::Open(void* parentView)
{
    if (parentView != nullptr && m_skinWidget.IsCreated()) {
        // An open view moves into the new parent; the skin stays as it is.
        DestroyView();
        // Taken only after DestroyView, which must be called without the lock.
        CStateLock::CGuard guard(*m_stateLock);
        m_parentView = parentView;
        return OpenView(parentView);
    }
    CStateLock::CGuard guard(*m_stateLock);
    // The request to leave the step counts for one opening: it is read and reset together, even
    // when the parent is null or the skin fails to load.
    const bool leaveStep = std::exchange(m_leaveOpenStep, false);
    m_parentView = parentView;
    if (parentView == nullptr)
        return false;
    (void)m_skinWidget.SetPosition({0, 0});
    if (!LoadSkin(false))
        return false;
    m_skinWidget.BringToFront();
    RefreshPresetState();
    // Opening normally updates the history's current step to the state just loaded. When asked to
    // leave it, the update is only noted here, and TakeOpenStep makes it later.
    m_openStepLeft = leaveStep;
    if (!leaveStep && m_connections.undoHistory != nullptr)
        m_connections.undoHistory->UpdateStep();
    return m_skinWidget.IsCreated();
}

void CAudioPluginSkinGUI::TakeOpenStep()
{
    CStateLock::CGuard guard(*m_stateLock);
    // The exchange lets the postponed update happen once; a second call, or one with nothing
    // postponed, does nothing.
    if (std::exchange(m_openStepLeft, false) && m_connections.undoHistory != nullptr)
        m_connections.undoHistory->UpdateStep();
}

void CAudioPluginSkinGUI::OnViewCreated()
{
    if (m_connections.connectNotify != nullptr)
        m_connections.connectNotify->SetConnected(true);
    // The questions about what documents asked for are asked while an editor is open.
    if (!m_openForQuestions)
        CEditorQuestions::Get().EditorOpened();
    // The flag pairs one EditorOpened with one EditorClosed. OnViewDestroyed and the destructor
    // both look at it, so whichever comes first does the closing and the other skips it.
    m_openForQuestions = true;
}

void CAudioPluginSkinGUI::OnViewDestroyed()
{
    if (m_connections.connectNotify != nullptr)
        m_connections.connectNotify->SetConnected(false);
    if (m_openForQuestions)
        CEditorQuestions::Get().EditorClosed();
    m_openForQuestions = false;
}

void CAudioPluginSkinGUI::Show(bool visible)
{
    if (m_skinWidget.IsShown() != visible)
        m_skinWidget.Show(visible);
}

void CAudioPluginSkinGUI::Close()
{
    {
        CStateLock::CGuard guard(*m_stateLock);
        // The state is saved while the widget still exists, so this must come before DestroyView.
        if (m_skinWidget.IsCreated())
            KeepLastStateAndSave();
        m_parentView = nullptr;
        m_sizeChangePending = false;
        // A reload still waiting in the queue finds the flag down and does nothing, so it cannot
        // bring the skin back after closing.
        m_reloadPosted = false;
    }
    // Stands outside the block above because DestroyView asserts that the lock is free.
    DestroyView();
}

ICustomPluginGUI::CSize CAudioPluginSkinGUI::GetSize() const
{
    const Core::C2DSize size = m_skinWidget.GetSize();
    return {static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)};
}

void CAudioPluginSkinGUI::FireSizeWhenPending()
{
    if (m_sizeChangePending && m_skinWidget.IsCreated()) {
        // Cleared before the listeners run, so a size change made in answer can mark itself as
        // pending again. Without a widget the flag stays up for a later call.
        m_sizeChangePending = false;
        m_sizeEvents.Notify();
    }
}

// The skin's layout sized its widget anew (a skin whose size follows what it shows, say): the host
// hears of it as of a skin loaded at another size. A load compares its sizes itself.
// Main thread.
void CAudioPluginSkinGUI::OnSkinWidgetSizeChanged()
{
    if (!m_sizeNotifyEnabled)
        return;
    m_sizeChangePending = true;
    FireSizeWhenPending();
}

// Zoom -----------------------------------------------------------------------------------------

double CAudioPluginSkinGUI::GetEffectiveZoom() const
{
    // With a skin zoom of 1.5 and a host zoom of 2.0 the result is 3.0 when the host is followed
    // or its zoom is forced, and 1.5 otherwise.
    return m_followHostZoom || m_hostZoomForced ? m_skinZoom * m_hostZoom.load() : m_skinZoom;
}

bool CAudioPluginSkinGUI::SetZoom(double factor)
{
    CStateLock::CGuard guard(*m_stateLock);
    // Noted before the comparison, so a host that sends the value already in force still counts as
    // having sent one.
    m_hostZoomReceived = true;
    if (factor == m_hostZoom.load())
        return true;
    m_hostZoom = factor;
    // The zoom events go out only on the GUI thread, which includes any thread while there is no
    // view. Elsewhere the value is stored and, if followed, a reload is posted without them.
    if (IsGUIThread()) {
        m_hostZoomEvents.Notify();
        m_zoomEvents.Notify();
    }
    if (m_followHostZoom)
        PostReload();
    return true;
}

void CAudioPluginSkinGUI::PostReload()
{
    bool expected = false;
    // Only the caller that turns the flag from false to true posts, so several changes before the
    // reload runs lead to one reload.
    if (!m_reloadPosted.compare_exchange_strong(expected, true))
        return;
    // If nothing could be posted the flag comes down again, or later requests would be refused for
    // good.
    if (!HasView() || !m_skinWidget.GetThreadInvoker().Post(&m_reloadCommand, false))
        m_reloadPosted = false;
}

void CAudioPluginSkinGUI::ReloadSkinLater()
{
    // The view may be created here: the host's threads look at it under the lock.
    CStateLock::CGuard guard(*m_stateLock);
    // Lowering the flag before loading lets a change made during the load post another reload. If
    // Close has lowered it meanwhile, the load is skipped.
    bool expected = true;
    if (m_reloadPosted.compare_exchange_strong(expected, false))
        (void)LoadSkin(false);
}

void CAudioPluginSkinGUI::ForceReload()
{
    // Raised before posting, and also when a reload is already waiting, so it is up by the time
    // that reload runs.
    m_forceReload = true;
    PostReload();
}

void CAudioPluginSkinGUI::SetSkinZoomPercent(double percent)
{
    // 150 percent becomes 1.5. An unchanged value stops below, so setting the same zoom again
    // makes no reload, undo step or event.
    const double zoom = percent * 0.01;
    if (zoom == m_skinZoom)
        return;
    // Stored before the reload, the undo step and the events, so that they find the new value.
    m_skinZoom = zoom;
    PostReload();
    RecordUndoStep();
    m_skinZoomEvents.Notify();
    m_zoomEvents.Notify();
    m_modelChangedEvents.Notify();
}

void CAudioPluginSkinGUI::SetFollowHostZoom(bool follow)
{
    if (follow == m_followHostZoom)
        return;
    {
        // SetZoom reads the flag on the host's thread.
        CStateLock::CGuard guard(*m_stateLock);
        m_followHostZoom = follow;
    }
    // The block above has ended, so this method does not itself hold the state lock while the
    // listeners run.
    m_followHostZoomEvents.Notify();
    m_zoomEvents.Notify();
    PostReload();
    RecordUndoStep();
    m_modelChangedEvents.Notify();
}

void CAudioPluginSkinGUI::SetSkinFileFromSkin(const char* path)
{
    // A null path counts as an empty one, so going from empty to null is no change.
    const std::string text = path != nullptr ? path : "";
    if (text == m_skinFile)
        return;
    m_skinFile = text;
    m_skinFileEvents.Notify();
    PostReload();
    RecordUndoStep();
    m_modelChangedEvents.Notify();
}

// State changes --------------------------------------------------------------------------------

void CAudioPluginSkinGUI::BeginStateChange()
{
    // The lock is held from the look at the view to the posting, so DestroyView cannot mark the
    // view closed in between.
    CStateLock::CGuard guard(*m_stateLock);
    if (!HasView() || IsGUIThread()) {
        DoBeginStateChange();
        return;
    }
    (void)m_skinWidget.GetThreadInvoker().Post(&m_beginCommand, false);
}

void CAudioPluginSkinGUI::EndStateChange()
{
    CStateLock::CGuard guard(*m_stateLock);
    // The same test as in BeginStateChange, so on a foreign thread with a view both halves are
    // posted to the GUI thread.
    if (!HasView() || IsGUIThread()) {
        DoEndStateChange();
        return;
    }
    (void)m_skinWidget.GetThreadInvoker().Post(&m_endCommand, false);
}

// The skin's model runs only while the view is up (its teardown stops it, on the view's thread
// and outside the lock): without a view there is nothing to hold back or to restart.
void CAudioPluginSkinGUI::DoBeginStateChange()
{
    // As a posted command this may run after the view has closed, so the view is looked at again.
    CStateLock::CGuard guard(*m_stateLock);
    if (HasView())
        m_skinWidget.GetSkinUI().GetModel().SetEnabled(false);
}

void CAudioPluginSkinGUI::DoEndStateChange()
{
    CStateLock::CGuard guard(*m_stateLock);
    // The model restarts only if a skin is loaded. Calls are not counted here: after two begins,
    // the first end already enables it.
    if (HasView())
        m_skinWidget.GetSkinUI().GetModel().SetEnabled(m_skinWidget.IsLoaded());
}

// Invoker --------------------------------------------------------------------------------------

bool CAudioPluginSkinGUI::InvokeCommand(Core::ICommand* command, bool owned)
{
    if (command == nullptr)
        return false;
    // Without a view each thread counts as the GUI thread, so the command then runs at once on the
    // caller's.
    if (IsGUIThread()) {
        command->Execute();
        if (owned)
            delete command;
        return true;
    }
    // A foreign thread that waits for the GUI thread while holding the state lock would stop a
    // GUI thread that needs the lock: never allowed.
    VESK_ASSERT(!m_stateLock->IsHeldByCaller());
    return m_skinWidget.GetThreadInvoker().Invoke(command, owned);
}

bool CAudioPluginSkinGUI::PostCommand(Core::ICommand* command, bool owned)
{
    // Holding the lock keeps DestroyView from marking the view closed between the test and the
    // posting.
    CStateLock::CGuard guard(*m_stateLock);
    if (!HasView()) {
        // An owned command is deleted even though it was never run, so the caller must not touch
        // it after a false. Unlike InvokeCommand, nothing is executed when there is no view.
        if (owned)
            delete command;
        return false;
    }
    return m_skinWidget.GetThreadInvoker().Post(command, owned);
}

bool CAudioPluginSkinGUI::IsGUIThread()
{
    CStateLock::CGuard guard(*m_stateLock);
    // With no view there is no view thread to hand work to, so the caller may do it directly.
    if (!HasView())
        return true;
    return m_skinWidget.GetThreadInvoker().IsInvokerThread();
}

void CAudioPluginSkinGUI::SetInputUseGlobalOff()
{
    if (m_connections.useGlobalInputCCSettings != nullptr)
        m_connections.useGlobalInputCCSettings->SetValue(false);
}

void CAudioPluginSkinGUI::SetOutputUseGlobalOff()
{
    if (m_connections.useGlobalOutputCCSettings != nullptr)
        m_connections.useGlobalOutputCCSettings->SetValue(false);
}

// Modified tracking ----------------------------------------------------------------------------

void CAudioPluginSkinGUI::SetChanged(bool changed)
{
    // The rest runs only when the state flips, so "Revert" is not looked at again while the flag
    // stays the same.
    if (m_changedSincePresetLoaded == changed)
        return;
    m_changedSincePresetLoaded = changed;
    // Revert is there once the preset's file has something to bring back.
    if (DataModel::Objects::CAction* revert = FindAction("Revert"))
        revert->SetEnabled(!m_currentPresetPath.empty() && changed && System::PathExists(m_currentPresetPath.c_str()));
    // Sent last, so that listeners find the flag and "Revert" already up to date.
    m_modifiedEvents.Notify();
}

void CAudioPluginSkinGUI::OnSkinModelChanged()
{
    // A model change marks the preset only when it comes from a gesture in progress, not from
    // undo, redo or a preset load. The change event below goes out in either case.
    const bool historyIdle = m_connections.undoHistory == nullptr || !m_connections.undoHistory->IsApplying();
    if (m_skinWidget.GetSkinUI().IsCapturing() && historyIdle && !m_loadingPreset)
        SetChanged(true);
    m_modelChangedEvents.Notify();
}

void CAudioPluginSkinGUI::OnGestureCommitted()
{
    // Only changes beyond the baseline count: with a baseline of 3, a pending count of 5 marks the
    // preset and a count of 3 does not. The baseline serves one gesture and then returns to 0.
    if (!m_loadingPreset && m_changeBaseline < m_skinWidget.GetPendingChangeCount())
        SetChanged(true);
    m_changeBaseline = 0;
}

void CAudioPluginSkinGUI::SetDefine(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0')
        return;
    const std::string text = value != nullptr ? value : "";
    // A known name gets the new value in its old place, so a name appears once and the order of
    // the defines holds.
    for (auto& define : m_defines)
        if (define.first == name) {
            define.second = text;
            return;
        }
    m_defines.emplace_back(name, text);
}

bool CAudioPluginSkinGUI::RegisterCustomActionFactory(const char* name, AppEngine::ICustomActionFactory* factory, bool owned)
{
    return m_skinWidget.GetUIFactory().GetElementsHandler().GetModelFactory().RegisterCustomActionFactory(name, factory, owned);
}

bool CAudioPluginSkinGUI::RegisterCustomWidgetFactory(const char* name, const AppEngine::ICustomWidgetFactory* factory,
                                                      bool owned)
{
    return m_skinWidget.GetUIFactory().GetElementsHandler().AddCustomWidgetType(name, factory, owned);
}

// The controller as a skin-model extension: its own registrations and defines.
class CAudioPluginSkinGUI::CAppModelFace : public AppEngine::ICustomAppModel {
public:
    explicit CAppModelFace(CAudioPluginSkinGUI& owner) : m_owner(owner) {}
    bool RegisterCustomActionFactory(const char* name, AppEngine::ICustomActionFactory* factory, bool owned) override
    {
        return m_owner.RegisterCustomActionFactory(name, factory, owned);
    }
    void SetDefine(const char* name, const char* value) override { m_owner.SetDefine(name, value); }
    AppEngine::IAppScriptEngineFactory* SetScriptEngineFactory(AppEngine::IAppScriptEngineFactory* factory) override
    {
        return m_owner.m_skinWidget.GetUIFactory().GetElementsHandler().GetModelFactory().SetScriptEngineFactory(factory);
    }

private:
    // The controller owns this face through m_appModelFace, so the reference stays good for as
    // long as the face is used through it.
    CAudioPluginSkinGUI& m_owner;
};

AppEngine::ICustomAppModel& CAudioPluginSkinGUI::GetCustomAppModel()
{
    // Made on the first request and then kept, so later calls return the same object.
    if (m_appModelFace == nullptr)
        m_appModelFace = std::make_unique<CAppModelFace>(*this);
    return *m_appModelFace;
}

void CAudioPluginSkinGUI::SetDesktopOpener(AppEngine::GUIActions::IDesktopOpener* opener)
{
    // Only the pointer is stored, so the opener must stay alive while it is set here.
    m_opener = opener;
}

} // namespace Vesk::Audio::Plugin
