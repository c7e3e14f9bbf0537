// The load-plug-in action's slot state: which plug-in it serves, the slot's name and state, the
// bypass in both directions, and the undo tracking of the plug-in's own state.
#include <string>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CParamsMappingEditor.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IPluginEditorControl.h"
#include "audio/pluginhost/common/IRelocatablePluginValue.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/objects/IDelayLoadedPropertyValue.h"
#include "framework/datamodel/objects/MetadataReaders.h"

namespace Vesk::Audio::PluginHost {

using AppEngine::ActionAttributes::SetInOneEdit;

// Null covers two cases: no slot is bound, or the slot's value does not offer the interface. A
// value that is there but holds no plug-in is a third case, which PublishMissingState and
// UpdateName treat as loading or missing, not as empty.
const IAudioPluginPropertyValue* CLoadAudioPluginAction::GetSlotValue() const
{
    if (m_bound.slot == nullptr)
        return nullptr;
    const DataModel::Objects::IDynamicPropertyValue& value = m_bound.slot->GetValue();
    return static_cast<const IAudioPluginPropertyValue*>(value.GetMember(IAudioPluginPropertyValue::InterfaceId));
}

// A bound showEditor parameter decides alone, even when it disagrees with the window; the window
// is asked only when there is no such parameter.
bool CLoadAudioPluginAction::IsEditorShown() const
{
    if (m_bound.showEditor != nullptr)
        return m_bound.showEditor->GetValue() != 0.0;
    return m_editor != nullptr && m_editor->IsWindowCreated();
}

bool CLoadAudioPluginAction::IsAlive() const
{
    return m_bound.alive == nullptr || m_bound.alive->GetValue() != 0.0;
}

bool CLoadAudioPluginAction::IsDelayedLoadPending() const
{
    if (m_bound.slot == nullptr)
        return false;
    const auto* delayed = static_cast<const DataModel::Objects::IDelayLoadedPropertyValue*>(
        m_bound.slot->GetValue().GetMember(DataModel::Objects::IDelayLoadedPropertyValue::InterfaceId));
    return delayed != nullptr && delayed->IsLoadPending();
}

void CLoadAudioPluginAction::OnPluginChanged()
{
    // Read before LeaveOldPlugin, which detaches or deletes the editor window and may set
    // showEditor to 0.
    const bool wasShown = IsEditorShown();
    const IAudioPluginPropertyValue* value = GetSlotValue();
    Core::IRefCountItem<Plugin::IAudioPlugin*>* holder = value != nullptr ? value->GetPlugin() : nullptr;
    // The same holder again must not be served twice, or its listeners would be added a second
    // time. A null holder does go on, even when none was held before, because error and name still
    // have to follow a slot that turns from empty to loading or missing.
    if (holder != nullptr && holder == m_holder)
        return;
    const bool gone = holder == nullptr;
    m_lastPresetFile.clear();
    if (m_holder != nullptr)
        LeaveOldPlugin(gone);
    // This reference is the action's own; ReleasePlugin gives it back.
    if (holder != nullptr) {
        (void)holder->AddRef();
        m_holder = holder;
    }
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    if (plugin != nullptr)
        ServeNewPlugin();
    else
        PublishMissingState();
    PassPluginToMapping();
    UpdateName();
    if (m_bound.loaded != nullptr)
        m_bound.loaded->SetValue(plugin != nullptr ? 1.0 : 0.0);
    if (plugin == nullptr || m_editor == nullptr)
        return;
    // An editor that was showing goes on with the new plug-in if there is a host widget. Otherwise
    // a window left from the old plug-in is destroyed, not reused.
    if (wasShown && m_bound.hostWidget != nullptr)
        m_editor->OpenEditor(*plugin);
    else if (m_editor->HasWindow())
        m_editor->DestroyNativeWindow();
}

// Takes the editor off the old plug-in, then releases it. With a successor (pluginGone false) the
// window is only detached, so that OnPluginChanged can open the next editor; without one the
// window, its stored position and the showEditor state are all reset.
void CLoadAudioPluginAction::LeaveOldPlugin(bool pluginGone)
{
    if (m_editor != nullptr && m_editor->HasWindow()) {
        if (!pluginGone) {
            m_editor->DetachEditor();
        } else {
            m_editor->DeleteWindow();
            for (DataModel::ICaptureParam* position : {m_bound.editorX, m_bound.editorY}) {
                if (position != nullptr)
                    SetInOneEdit(*position, kNoPosition);
            }
            if (m_bound.showEditor != nullptr) {
                // The flag is down for exactly this write, which the action makes itself, and must
                // come up again afterwards. The write sits inside a begin and end of the undo
                // capture, so the two calls have to stay paired.
                m_editorFollowsParam = false;
                if (m_undoCapture != nullptr)
                    m_undoCapture->BeginCapture();
                SetInOneEdit(*m_bound.showEditor, 0.0);
                if (m_undoCapture != nullptr)
                    m_undoCapture->EndCapture();
                m_editorFollowsParam = true;
            }
        }
    }
    // Last, so that the action's reference keeps the plug-in alive until its editor has let go of
    // it.
    ReleasePlugin();
}

// Needs a held plug-in: the result of GetHeldPlugin is dereferenced unchecked. Undo tracking and
// the error reset come before the processor check because they also apply to a plug-in without a
// processor.
void CLoadAudioPluginAction::ServeNewPlugin()
{
    Plugin::IAudioPlugin& plugin = *GetHeldPlugin();
    if (m_config.trackUndo) {
        ObservePluginState(plugin);
        // The timer delivers changes that OnStateChanged noted off the GUI thread. The null check
        // keeps it to one timer until ReleasePlugin removes it.
        if (m_timers != nullptr && m_changeTimer == nullptr) {
            m_changeTimer = new Command(this, &CLoadAudioPluginAction::OnChangeTimer);
            m_timers->AddTimer(kTimerPeriodMs, m_changeTimer);
        }
    }
    if (m_bound.error != nullptr)
        m_bound.error->SetValue(0.0);
    Plugin::IAudioProcessor* processor = plugin.GetProcessor();
    if (processor == nullptr)
        return;
    // On arrival the plug-in's bypass state goes into the parameter, not the other way round.
    // While the alive parameter is 0, the parameter keeps its value.
    if (m_bound.bypass != nullptr && IsAlive())
        m_bound.bypass->SetValue(processor->IsBypassed() ? 1.0 : 0.0);
    // Bypass changes come by event where the processor offers them, and by polling otherwise.
    // Polling needs a bypass parameter to write to, so without one no timer is started.
    if (Core::IEventProvider* events = processor->GetBypassEvents()) {
        m_bypassEvents = events;
        events->AddListenerRef(m_onPluginBypass);
    } else if (m_timers != nullptr && m_bound.bypass != nullptr && m_bypassPoll == nullptr) {
        m_bypassPoll = new Command(this, &CLoadAudioPluginAction::PollBypass);
        m_timers->AddTimer(kTimerPeriodMs, m_bypassPoll);
    }
}

void CLoadAudioPluginAction::PublishMissingState()
{
    if (m_bound.slot == nullptr || m_bound.error == nullptr)
        return;
    // Meant for the case without a plug-in. An empty slot gives 0, a value still waiting for its
    // delayed load gives 0, and a value that has finished loading yet holds no plug-in gives 1.
    const bool missing = GetSlotValue() != nullptr && !IsDelayedLoadPending();
    m_bound.error->SetValue(missing ? 1.0 : 0.0);
}

// Undoes ServeNewPlugin in full before giving up the reference: Release may be the last one, and
// after it the event providers may no longer exist.
void CLoadAudioPluginAction::ReleasePlugin()
{
    // The mapping's listeners leave the plug-in's parameters before the plug-in may go.
    if (m_mapping != nullptr && m_holder != nullptr)
        m_mapping->SetPluginParams({});
    if (Plugin::IAudioPlugin* plugin = GetHeldPlugin()) {
        if (m_config.trackUndo) {
            StopObservingPluginState(*plugin);
            if (m_changeTimer != nullptr && m_timers != nullptr) {
                m_timers->RemoveTimer(m_changeTimer, true);
                m_changeTimer = nullptr;
            }
        }
        // Removal goes to the remembered provider, the one the listener was added to, so the
        // processor need not be asked again.
        if (m_bypassEvents != nullptr) {
            m_bypassEvents->RemoveListenerRef(m_onPluginBypass);
            m_bypassEvents = nullptr;
        }
        // Clearing the pointer lets ServeNewPlugin start a new poll for the next plug-in.
        if (m_bypassPoll != nullptr && m_timers != nullptr) {
            m_timers->RemoveTimer(m_bypassPoll, true);
            m_bypassPoll = nullptr;
        }
    }
    if (m_holder != nullptr) {
        (void)m_holder->Release();
        m_holder = nullptr;
    }
    // With the listeners gone, a gesture still open on the old plug-in never reports its end. A
    // depth of 1 left over would make the next plug-in's gesture count 2 and then 1, so
    // OnGestureEnd would never see 0.
    m_gestureDepth.store(0);
    m_changePending.store(0);
}

void CLoadAudioPluginAction::OnNameChanged()
{
    UpdateName();
}

void CLoadAudioPluginAction::UpdateName()
{
    if (m_bound.name == nullptr)
        return;
    if (Plugin::IAudioPlugin* plugin = GetHeldPlugin()) {
        const char* productName = plugin->GetProductInfo().GetName();
        std::string name = productName != nullptr ? productName : "";
        std::string prefix = m_config.displayPrefix.str();
        const char* custom = m_bound.customName != nullptr ? m_bound.customName->GetValue() : nullptr;
        // A custom name replaces the product name and also extends the window title. With the
        // display prefix "FX " and the custom name "Bass", the slot is called "Bass" and the title
        // prefix becomes "FX Bass / "; without a custom name the title prefix stays "FX ".
        if (custom != nullptr && custom[0] != '\0') {
            prefix.append(custom).append(" / ");
            name = custom;
        }
        m_bound.name->SetValue(name.c_str());
        if (m_editor != nullptr && m_editor->HasWindow())
            m_editor->SetTitlePrefix(prefix.c_str());
        return;
    }
    if (m_bound.slot == nullptr)
        return;
    const IAudioPluginPropertyValue* value = GetSlotValue();
    const auto* relocatable =
        value != nullptr ? static_cast<const IRelocatablePluginValue*>(value->GetMember(IRelocatablePluginValue::InterfaceId))
                         : nullptr;
    // The order matters: a value waiting for its delayed load has no plug-in either, so loading is
    // tested before any missing text. A status text from the value is preferred to the general
    // one.
    if (value == nullptr)
        m_bound.name->SetValue(m_config.noPluginText.c_str());
    else if (IsDelayedLoadPending())
        m_bound.name->SetValue(kLoadingText);
    else if (relocatable != nullptr && relocatable->GetMissingStatus()[0] != '\0')
        m_bound.name->SetValue(relocatable->GetMissingStatus()); // why it is missing
    else
        m_bound.name->SetValue(kMissingText);
}

void CLoadAudioPluginAction::OnUndoTrackingChanged()
{
    // Copies the parameter into an atomic so that OnGestureEnd can test it on any thread without
    // touching the model. An unbound parameter means tracking is off.
    m_undoTrackingOn.store(m_bound.trackUndo != nullptr && m_bound.trackUndo->GetValue() != 0.0);
}

void CLoadAudioPluginAction::OnBypassParamChanged()
{
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    if (processor != nullptr && m_bound.bypass != nullptr)
        processor->SetBypass(m_bound.bypass->GetValue() != 0.0);
}

void CLoadAudioPluginAction::OnPluginBypassChanged()
{
    // The bypass parameter is written on the invoker's thread. Without an invoker the update runs
    // right here.
    if (m_invoker == nullptr || m_invoker->IsInvokerThread()) {
        UpdateBypassFromPlugin(true);
        return;
    }
    (void)m_posts.Post(*m_invoker, *this, &CLoadAudioPluginAction::PostedBypassUpdate);
}

void CLoadAudioPluginAction::PostedBypassUpdate()
{
    // Asks the held plug-in for its state now, not for the state at the time of the post, so
    // several queued posts all write the current bypass.
    UpdateBypassFromPlugin(true);
}

void CLoadAudioPluginAction::PollBypass()
{
    UpdateBypassFromPlugin(false);
}

// The event path passes true and leaves the parameter alone while the alive parameter is 0; the
// poll passes false and writes regardless. No plug-in or no processor leaves the last value
// standing.
void CLoadAudioPluginAction::UpdateBypassFromPlugin(bool checkAlive)
{
    if (m_bound.bypass == nullptr || (checkAlive && m_bound.alive != nullptr && m_bound.alive->GetValue() == 0.0))
        return;
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    if (processor != nullptr)
        m_bound.bypass->SetValue(processor->IsBypassed() ? 1.0 : 0.0);
}

void CLoadAudioPluginAction::OnDelayedValueLoaded()
{
    // Showing the editor (or why the plug-in did not load) belongs to the editor window.
    if (m_editor == nullptr || m_editor->IsWindowCreated())
        return;
    if (Plugin::IAudioPlugin* plugin = GetHeldPlugin(); plugin != nullptr && m_bound.hostWidget != nullptr)
        m_editor->OpenEditor(*plugin);
}

// Undo tracking ------------------------------------------------------------------------------

void CLoadAudioPluginAction::ObservePluginState(Plugin::IAudioPlugin& plugin)
{
    // Two ways to observe: the plug-in's own state events, used only if it offers both the change
    // event and the capture, or else the events of every single parameter.
    Core::IEventProvider* changed = plugin.GetStateChangedEventProvider();
    Core::ICapture* capture = plugin.GetStateCapture();
    if (changed != nullptr && capture != nullptr) {
        changed->AddListenerRef(m_onStateChanged);
        capture->GetBeginCaptureEventProvider().AddListenerRef(m_onGestureBegin);
        capture->GetEndCaptureEventProvider().AddListenerRef(m_onGestureEnd);
        m_observesCaptureEvents = true;
        return;
    }
    Plugin::IAudioProcessor* processor = plugin.GetProcessor();
    Plugin::IAudioProcessor::CParamsVector* params = processor != nullptr ? processor->GetParams() : nullptr;
    const int count = params != nullptr ? params->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>& param = params->GetAt(i);
        SParamEvents events{&param.GetBeginCaptureEventProvider(), nullptr, &param.GetEndCaptureEventProvider()};
        // A non-persistent parameter is not part of the saved state, so only its gestures are
        // counted. Moving it alone leaves m_changed at 0, and GestureEndStep then makes no undo
        // step.
        if (DataModel::Objects::IsPersistent(param.GetObjectInfo()))
            events.changed = &param.GetValueChangedEventProvider();
        events.begin->AddListenerRef(m_onGestureBegin);
        if (events.changed != nullptr)
            events.changed->AddListenerRef(m_onStateChanged);
        events.end->AddListenerRef(m_onGestureEnd);
        // The record holds the very providers that were subscribed, so removal does not depend on
        // the parameter list or on a second persistence check.
        m_paramEvents.push_back(events);
    }
}

void CLoadAudioPluginAction::StopObservingPluginState(Plugin::IAudioPlugin& plugin)
{
    if (m_observesCaptureEvents) {
        if (Core::IEventProvider* changed = plugin.GetStateChangedEventProvider())
            changed->RemoveListenerRef(m_onStateChanged);
        if (Core::ICapture* capture = plugin.GetStateCapture()) {
            capture->GetBeginCaptureEventProvider().RemoveListenerRef(m_onGestureBegin);
            capture->GetEndCaptureEventProvider().RemoveListenerRef(m_onGestureEnd);
        }
        // Resetting the flag here, and clearing the list below, makes a repeated call remove
        // nothing twice.
        m_observesCaptureEvents = false;
    }
    for (const SParamEvents& events : m_paramEvents) {
        events.begin->RemoveListenerRef(m_onGestureBegin);
        if (events.changed != nullptr)
            events.changed->RemoveListenerRef(m_onStateChanged);
        events.end->RemoveListenerRef(m_onGestureEnd);
    }
    m_paramEvents.clear();
}

// Any thread: one atomic operation.
void CLoadAudioPluginAction::OnGestureBegin()
{
    m_gestureDepth.fetch_add(1);
}

// Any thread: atomics only; off the GUI thread the change waits for the next timer tick.
void CLoadAudioPluginAction::OnStateChanged()
{
    // Two flags with separate readers: m_changed tells GestureEndStep that there is something to
    // undo, m_changePending asks for one run of m_stateChanged. A failed exchange overwrites
    // expected, hence the resets between the calls.
    int32_t expected = 0;
    (void)m_changed.compare_exchange_strong(expected, 1);
    expected = 0;
    // A change already pending covers this one too.
    if (!m_changePending.compare_exchange_strong(expected, 1))
        return;
    if (m_invoker == nullptr || !m_invoker->IsInvokerThread())
        return;
    // The flag is taken back before Execute, so a change reported during it counts as new; if the
    // timer took it first, the command does not run twice.
    expected = 1;
    if (m_changePending.compare_exchange_strong(expected, 0) && m_stateChanged != nullptr)
        m_stateChanged->Execute();
}

// Any thread: atomics, and one post when the outermost gesture ends off the GUI thread.
void CLoadAudioPluginAction::OnGestureEnd()
{
    // Overlapping gestures count as one: begin, begin, end leaves depth 1 and waits; the second
    // end reaches 0 and goes on.
    const int32_t depth = m_gestureDepth.fetch_sub(1) - 1;
    // An end without a counted begin, such as one begun before the listeners were added, gives -1.
    // The count is put back to 0 and the end is treated as an outermost one.
    if (depth < 0)
        m_gestureDepth.fetch_add(1);
    if (depth > 0)
        return;
    if (m_invoker == nullptr || !m_undoTrackingOn.load())
        return;
    if (m_invoker->IsInvokerThread())
        GestureEndStep();
    else
        (void)m_posts.Post(*m_invoker, *this, &CLoadAudioPluginAction::GestureEndStep);
}

void CLoadAudioPluginAction::GestureEndStep()
{
    // The flag is consumed first, even if tracking was switched off after the post, so this change
    // is not credited to a later gesture. A gesture that changed nothing opens no capture.
    int32_t expected = 1;
    if (!m_changed.compare_exchange_strong(expected, 0) || !m_undoTrackingOn.load())
        return;
    if (m_undoCapture != nullptr)
        m_undoCapture->BeginCapture();
    if (m_stateChanged != nullptr)
        m_stateChanged->Execute();
    if (m_undoCapture != nullptr)
        m_undoCapture->EndCapture();
}

void CLoadAudioPluginAction::OnChangeTimer()
{
    // However many changes arrived since the last tick, they lead to one Execute.
    int32_t expected = 1;
    if (m_changePending.compare_exchange_strong(expected, 0) && m_stateChanged != nullptr)
        m_stateChanged->Execute();
}

} // namespace Vesk::Audio::PluginHost
