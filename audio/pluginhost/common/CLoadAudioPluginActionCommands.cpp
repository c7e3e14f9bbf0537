// The slot menu's commands on the slot itself: the editor, bypass, removal, processing options,
// MIDI routing, name, colour and undo tracking, and what the commands that set a new slot value
// share. Every change of the slot is made on a copy set between the property's begin and end
// capture.
#include <cmath>
#include <memory>

#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessingOptions.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/plugin/InitCustomPropertyValue.h"
#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CParamsMappingEditor.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IPluginEditorControl.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/CLaunchColorDialogAction.h"
#include "framework/appengine/widgets/CGUISysStringFineEditDialog.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/core/runtime/TTypeInfo.h"
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/datamodel/objects/CCustomPropertyDelayLoadHandler.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/gui/dialogs/CColorDialog.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::Audio::PluginHost {

using AppEngine::ActionAttributes::SetInOneEdit;
using MIDI::CMIDIRoutingTable;
using Connection = CMIDIRoutingTable::MIDIConnection;

namespace {

// The display name is appended to this title, so the trailing space has to stay.
constexpr const char* kErrorTitle = "Error Loading ";
// Ends in a line break so that the path or name appended to it stands on a line of its own.
constexpr const char* kErrorLead = "Could not load the following plug-in:\n";

} // namespace

// Editor -------------------------------------------------------------------------------------

void CLoadAudioPluginAction::ShowEditor(bool show, bool updateParam)
{
    // Opening a window takes a held plug-in, an editor control and a host widget. Without the
    // first two no window is touched, but the parameter below is still brought into line.
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    if (plugin != nullptr && m_editor != nullptr) {
        // With show set but no host widget, control falls through to the else branch, so a window
        // that exists is destroyed rather than kept.
        if (show && m_bound.hostWidget != nullptr)
            m_editor->OpenEditor(*plugin);
        else if (m_editor->HasWindow())
            m_editor->DestroyNativeWindow();
    }
    if (m_bound.showEditor == nullptr || !updateParam)
        return;
    // The flag is down for just this one write, so code that checks it can tell the action's own
    // change of the parameter from one made elsewhere.
    m_editorFollowsParam = false;
    // A request to show an empty slot writes 0, not 1, so the parameter does not claim an editor
    // for a plug-in that is not there.
    SetInOneEdit(*m_bound.showEditor, show && plugin != nullptr ? 1.0 : 0.0);
    m_editorFollowsParam = true;
}

void CLoadAudioPluginAction::ShowEditorReportingLoadError(bool show, bool updateParam)
{
    ShowEditor(show, updateParam);
    // A slot that has a value but no plug-in counts as failed only once no delayed load is
    // pending. The test of GetSlotValue also guards ReportLoadError, which dereferences it
    // unchecked. The show argument plays no part here, so a call that hides the editor can report
    // too.
    if (!IsDelayedLoadPending() && GetHeldPlugin() == nullptr && GetSlotValue() != nullptr && m_bound.hostWidget != nullptr)
        ReportLoadError();
}

// Requires a slot value. The text depends on which class identifier the value answers to: a VST
// value is reported by its path, a CAudioPluginPropertyValue by its display name.
void CLoadAudioPluginAction::ReportLoadError()
{
    const IAudioPluginPropertyValue& value = *GetSlotValue();
    const std::string name = value.GetDisplayName() != nullptr ? value.GetDisplayName() : "";
    std::string body;
    if (value.GetMember(kVSTValueClassId) != nullptr) {
        // A null path becomes an empty string, because appending a null pointer to a std::string
        // is undefined.
        body = std::string(kErrorLead) + (value.GetPathText() != nullptr ? value.GetPathText() : "") +
               "\n\nPlease check that your VST plug-in is properly installed and " + "64-bit " + "Intel " +
               "compatible.\n\nYou may also want to verify your VST plug-ins directory in the preferences.";
    } else if (value.GetMember(CAudioPluginPropertyValue::ClassId) != nullptr) {
        body = std::string(kErrorLead) + name + "\n\nPlease check that your plug-in is properly installed and " + "64-bit " +
               "Intel " + "compatible.\n";
    } else {
        // Other kinds of value end here without a message box.
        return;
    }
    GUI::ShowWarningMessage(nullptr, body.c_str(), (kErrorTitle + name).c_str());
}

void CLoadAudioPluginAction::ToggleEditor()
{
    ShowEditorReportingLoadError(!IsEditorShown(), true);
}

void CLoadAudioPluginAction::CenterEditor()
{
    // Calls ShowEditor directly, so a plug-in that did not load brings up no error message here,
    // unlike in ToggleEditor.
    if (m_editor == nullptr || !m_editor->IsWindowCreated())
        ShowEditor(true, true);
    // Asked afresh, since ShowEditor may have left no window, for example with an empty slot or no
    // host widget.
    if (m_editor != nullptr && m_editor->HasWindow())
        m_editor->CenterAndRaise(m_bound.alwaysOnTop != nullptr && m_bound.alwaysOnTop->GetValue() != 0.0);
}

void CLoadAudioPluginAction::OpenEditorUnlessDelayed()
{
    // While the delay handler is registered with a value, the plug-in may still arrive, so neither
    // the editor nor a load error is shown yet.
    const bool delayed = m_delayHandler != nullptr && m_delayHandler->IsRegistered();
    if (!delayed && (m_editor == nullptr || !m_editor->IsWindowCreated()))
        ShowEditorReportingLoadError(true, true);
}

// Bypass, removal, processing options ---------------------------------------------------------

void CLoadAudioPluginAction::ToggleBypass()
{
    Plugin::IAudioPlugin* plugin = GetSlotValue() != nullptr ? GetHeldPlugin() : nullptr;
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    if (processor == nullptr)
        return;
    // The new state is derived from the processor and not from the bypass parameter, so the toggle
    // also works in a slot that has no such parameter.
    const bool bypassed = !processor->IsBypassed();
    processor->SetBypass(bypassed);
    if (m_bound.bypass != nullptr)
        m_bound.bypass->SetValue(bypassed ? 1.0 : 0.0);
}

void CLoadAudioPluginAction::ResetNameAndColor()
{
    if (m_bound.customName != nullptr)
        m_bound.customName->SetValue("");
    // Each component returns to its own default and is tested separately, so a slot with only some
    // colour parameters bound resets those.
    for (DataModel::ICaptureParam* component : m_bound.color) {
        if (component != nullptr)
            SetInOneEdit(*component, component->GetInfo().GetDefault());
    }
}

void CLoadAudioPluginAction::RemovePlugin()
{
    if (m_bound.slotWritable == nullptr)
        return;
    // The mapping editor is called before the commit below, while the slot still has its plug-in.
    if (m_mapping != nullptr)
        (void)m_mapping->ApplyParamMapping(-1);
    ResetNameAndColor();
    // Removal sets an empty value object, not null. The temporary lives until the call returns,
    // which covers the SetValue inside.
    CommitSlotValue(DataModel::Objects::CEmptyDynamicPropertyValue());
}

void CLoadAudioPluginAction::ToggleSuspendOnSilence()
{
    if (m_bound.slotWritable == nullptr)
        return;
    // The capture opens before the value is read, and each path from here on must reach the
    // EndCapture below; an early return in between would leave it open. A value without processing
    // options just gives a capture with no change in it.
    m_bound.slotWritable->BeginCapture();
    const DataModel::Objects::IDynamicPropertyValue& current = m_bound.slotWritable->GetValue();
    if (const auto* options = static_cast<const Plugin::IAudioProcessingOptions*>(
            current.GetMember(Plugin::IAudioProcessingOptions::InterfaceId))) {
        // Read into a local first: the clone then gets the opposite, so true becomes false and the
        // next call turns it back.
        const bool infinite = options->IsInfiniteTail();
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(current.Clone());
        auto* cloneOptions =
            clone != nullptr
                ? static_cast<Plugin::IAudioProcessingOptions*>(clone->GetMember(Plugin::IAudioProcessingOptions::InterfaceId))
                : nullptr;
        if (cloneOptions != nullptr) {
            cloneOptions->SetInfiniteTail(!infinite);
            m_bound.slotWritable->SetValue(*clone);
        }
    }
    m_bound.slotWritable->EndCapture();
}

void CLoadAudioPluginAction::SetRealtimeRatio(double ratio)
{
    // The quality of 0 is a filler: with setRatio true, ChangeOversampling keeps the slot's own
    // quality.
    ChangeOversampling(ratio, 0, false, true);
}

void CLoadAudioPluginAction::SetRealtimeQuality(int quality)
{
    // Here the ratio of 0.0 is the filler, ignored because setRatio is false.
    ChangeOversampling(0.0, quality, false, false);
}

void CLoadAudioPluginAction::SetOfflineRatio(double ratio)
{
    ChangeOversampling(ratio, 0, true, true);
}

void CLoadAudioPluginAction::SetOfflineQuality(int quality)
{
    ChangeOversampling(0.0, quality, true, false);
}

// One setting changes (the ratio or the quality, realtime or offline); the other one stays.
void CLoadAudioPluginAction::ChangeOversampling(double ratio, int quality, bool offline, bool setRatio)
{
    if (m_bound.slotWritable == nullptr)
        return;
    // Points into the property's current value, so it is used for reading and cloning only, before
    // the commit.
    const auto* value = static_cast<const IAudioPluginPropertyValue*>(
        m_bound.slotWritable->GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
    if (value == nullptr)
        return;
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(value->Clone());
    auto* slot = clone != nullptr
                     ? static_cast<IAudioPluginPropertyValue*>(clone->GetMember(IAudioPluginPropertyValue::InterfaceId))
                     : nullptr;
    if (slot == nullptr)
        return;
    if (offline) {
        // The half that is not being set is read back from the clone. With an offline quality of
        // 2, SetOfflineRatio(4.0) arrives here as ratio 4.0 and quality 2, and the realtime pair
        // is left alone.
        slot->SetOfflineOversampling(setRatio ? ratio : slot->GetOfflineOversamplingRatio(),
                                     setRatio ? slot->GetOfflineOversamplingQuality() : quality);
    } else {
        slot->SetOversampling(setRatio ? ratio : slot->GetOversamplingRatio(),
                              setRatio ? slot->GetOversamplingQuality() : quality);
    }
    // The delay handler is registered with the clone ahead of the commit, so that it is not left
    // on the value about to be replaced.
    MoveDelayedValueRegistration(*clone);
    CommitSlotValue(*clone);
}

// MIDI routing --------------------------------------------------------------------------------

void CLoadAudioPluginAction::ChangeRouting(const std::function<bool(MIDI::CMIDIRoutingTable&)>& change)
{
    // An index of -1 means the slot has no number to route by, so nothing is changed. The code
    // below dereferences midiRouting without a test and so relies on GetRoutingTable giving null
    // when that property is not bound.
    const CMIDIRoutingTable* table = m_mappingIndex != -1 ? GetRoutingTable() : nullptr;
    if (table == nullptr)
        return;
    CMIDIRoutingTable copy(*table);
    // The callback returns whether it altered the copy. On false no capture is opened and the
    // property is not set.
    if (!change(copy))
        return;
    m_bound.midiRouting->BeginCapture();
    m_bound.midiRouting->SetValue(copy);
    m_bound.midiRouting->EndCapture();
}

void CLoadAudioPluginAction::RemoveMIDIInput(MIDIInSpec spec)
{
    // Capturing by reference is fine because ChangeRouting runs the callback before it returns.
    // The port is passed on as it is, -1 included, whereas AddMIDIInput expands -1 into single
    // ports.
    ChangeRouting([&](CMIDIRoutingTable& table) {
        return table.RemoveConnections(Connection(CMIDIRoutingTable::kPortEndpoint, spec.port, CMIDIRoutingTable::kSlotEndpoint,
                                                  m_mappingIndex, spec.channel));
    });
}

void CLoadAudioPluginAction::AddMIDIInput(MIDIInSpec spec)
{
    ChangeRouting([&](CMIDIRoutingTable& table) {
        const auto ports = static_cast<int32_t>(m_config.midiInputPorts.size());
        bool changed = false;
        // Port -1 covers the configured list: with three input ports the loop runs 0, 1, 2, while
        // port 2 runs for 2 alone. An empty list adds nothing and returns false. AddConnection
        // stands left of the || on purpose: the other way round, short-circuiting would skip the
        // remaining ports after the first success.
        for (int32_t port = spec.port == -1 ? 0 : spec.port; port < (spec.port == -1 ? ports : spec.port + 1); ++port)
            changed = table.AddConnection(Connection(CMIDIRoutingTable::kPortEndpoint, port, CMIDIRoutingTable::kSlotEndpoint,
                                                     m_mappingIndex, spec.channel)) ||
                      changed;
        return changed;
    });
}

void CLoadAudioPluginAction::RemoveMIDIOutput(int port)
{
    ChangeRouting([&](CMIDIRoutingTable& table) {
        // The direction is the reverse of the input case: the slot is the source and the port the
        // destination, with the channel fixed at 0.
        return table.RemoveConnections(
            Connection(CMIDIRoutingTable::kSlotEndpoint, m_mappingIndex, CMIDIRoutingTable::kPortEndpoint, port, 0));
    });
}

void CLoadAudioPluginAction::AddMIDIOutput(int port)
{
    ChangeRouting([&](CMIDIRoutingTable& table) {
        const auto ports = static_cast<int32_t>(m_config.midiOutputPorts.size());
        bool changed = false;
        // Same expansion as in AddMIDIInput, over the output ports, and again AddConnection must
        // stay left of the ||.
        for (int32_t q = port == -1 ? 0 : port; q < (port == -1 ? ports : port + 1); ++q)
            changed = table.AddConnection(
                          Connection(CMIDIRoutingTable::kSlotEndpoint, m_mappingIndex, CMIDIRoutingTable::kPortEndpoint, q, 0)) ||
                      changed;
        return changed;
    });
}

// Name, colour, undo tracking, mapping ---------------------------------------------------------

void CLoadAudioPluginAction::Rename()
{
    GUI::IWidget* widget = GetHostWidget();
    if (m_bound.customName == nullptr || widget == nullptr)
        return;
    // The old window goes first because it edits through the old control, which the next line
    // destroys.
    m_renameWindow.reset();
    m_renameControl = std::make_unique<DataModel::Controls::CStringControl>(m_bound.customName);
    m_renameWindow = std::make_unique<DataModel::GUIWidgets::CGUISysStringFineEditDialog>(*m_renameControl);
    m_renameWindow->SetEditWidth(120);
    // Kept hidden until it has been created and positioned, so it does not appear in the wrong
    // place first.
    m_renameWindow->Show(false);
    // On failure the hidden window and its control stay in their members until the next rename
    // replaces them.
    if (!m_renameWindow->CreateInWidget(widget))
        return;
    (void)m_renameWindow->SetPosition(m_menuPoint);
    m_renameWindow->ShowOnTop();
    m_renameWindow->Show(true);
    m_renameWindow->RunModal();
}

void CLoadAudioPluginAction::SelectColor()
{
    using AppEngine::GUIActions::CLaunchColorDialogAction;
    CLaunchColorDialogAction::CColorCallback callback;
    callback.m_r = m_bound.color[0];
    callback.m_g = m_bound.color[1];
    callback.m_b = m_bound.color[2];
    // All three components are needed, unlike in ResetNameAndColor. This check is what lets the
    // loops below dereference them without null tests.
    if (!callback.HasAll())
        return;
    const Core::CColor start(CLaunchColorDialogAction::ToByte(callback.m_r->GetValue()),
                             CLaunchColorDialogAction::ToByte(callback.m_g->GetValue()),
                             CLaunchColorDialogAction::ToByte(callback.m_b->GetValue()));
    GUI::Dialogs::CColorDialog dialog;
    dialog.SetInitialColor(&start);
    // The captures stay open for the whole run of the dialog, so the colours it sets through the
    // callback fall within one capture per component.
    for (DataModel::ICaptureParam* component : m_bound.color)
        component->BeginCapture();
    (void)dialog.Run(nullptr, &callback);
    for (DataModel::ICaptureParam* component : m_bound.color)
        component->EndCapture();
}

void CLoadAudioPluginAction::ToggleUndoTracking()
{
    // Load and store are separate steps, which is enough because menu commands run on the main
    // thread; the flag is atomic for the plug-in's threads.
    const bool on = !m_undoTrackingOn.load();
    // Stored before the parameter is written, so an observer notified by that write already finds
    // the new state. It also takes effect when no parameter is bound.
    m_undoTrackingOn.store(on);
    if (m_bound.trackUndo != nullptr)
        SetInOneEdit(*m_bound.trackUndo, on ? 1.0 : 0.0);
}

void CLoadAudioPluginAction::MapAllParamsCommand()
{
    (void)MapAllParamsFromMenu();
}

void CLoadAudioPluginAction::ApplyParamMappingCommand(int paramIndex)
{
    (void)ApplyParamMappingFromMenu(paramIndex);
}

// What the commands that set a new slot value share ------------------------------------------

void CLoadAudioPluginAction::MoveDelayedValueRegistration(const DataModel::Objects::IDynamicPropertyValue& newValue)
{
    if (m_delayHandler != nullptr)
        m_delayHandler->RegisterWith(&newValue);
}

DSP::CAudioInitInfo CLoadAudioPluginAction::BuildAudioInitParams() const
{
    DSP::CAudioInitInfo init;
    init.sampleRate = m_bound.sampleRate != nullptr ? m_bound.sampleRate->GetValue() : 0.0;
    init.maxBlockSize = m_bound.maxBlockSize != nullptr ? static_cast<int32_t>(m_bound.maxBlockSize->GetValue()) : 0;
    const int32_t absent[4] = {-1, -1, 0, 0};
    int32_t* counts[4] = {&init.inputsCount, &init.outputsCount, &init.inputBussesCount, &init.outputBussesCount};
    for (int i = 0; i < 4; ++i)
        *counts[i] = m_bound.counts[i] != nullptr ? static_cast<int32_t>(m_bound.counts[i]->GetValue()) : absent[i];
    init.offline = false;
    return init;
}

void CLoadAudioPluginAction::PrepareNewSlotValue(DataModel::Objects::IDynamicPropertyValue& value)
{
    // Stays null when there is no global object or it offers no such factory, and is handed on as
    // null.
    const Runtime::INamedObjectsFactory* preferences =
        m_bound.global != nullptr ? static_cast<const Runtime::INamedObjectsFactory*>(
                                        m_bound.global->GetMember(Runtime::TTypeInfo<Runtime::INamedObjectsFactory>::Id()))
                                  : nullptr;
    const DSP::CAudioInitInfo init = BuildAudioInitParams();
    const DataModel::Objects::IConstCustomPropertyInfo* info =
        m_bound.slotWritable != nullptr ? &m_bound.slotWritable->GetInfo() : nullptr;
    // The init data is a local passed by address, so it is valid for the duration of this call
    // only.
    Plugin::InitCustomPropertyValue(value, info, preferences, &init);
}

// The caller must have checked that slotWritable is bound. The value is taken by reference and
// stays the caller's, and the begin and end calls must remain a pair around the set.
void CLoadAudioPluginAction::CommitSlotValue(const DataModel::Objects::IDynamicPropertyValue& value)
{
    m_bound.slotWritable->BeginCapture();
    m_bound.slotWritable->SetValue(value);
    m_bound.slotWritable->EndCapture();
}

} // namespace Vesk::Audio::PluginHost
