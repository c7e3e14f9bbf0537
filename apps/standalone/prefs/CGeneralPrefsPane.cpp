// The General pane: its engine value wrappers, its connections, and its reactions to the driver,
// device, sample-rate and restart controls.
#include "apps/standalone/prefs/CGeneralPrefsPane.h"

#include "apps/standalone/prefs/ITriggerSetupDialogFactory.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/gui/dialogs/CToolkitDialog.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/light/CTextLightWidget.h"
#include "framework/gui/windows/CWindow.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamContinuous;
using DataModel::Objects::kParamInteger;

namespace {

CParamValueToText* WholeNumbers()
{
    return new CParamValueToText("%.0f", false, "{value}");
}

// Runs the pane's device-change reaction on the main thread, unless the pane has gone.
class CPostedDeviceChange : public Core::ICommand {
public:
    CPostedDeviceChange(std::weak_ptr<CGeneralPrefsPane*> pane, void (CGeneralPrefsPane::*reaction)())
        : m_pane(std::move(pane)), m_reaction(reaction)
    {
    }
    void Execute() override
    {
        // The lock fails once the pane's destructor has reset m_self, and the command then does
        // nothing.
        if (const auto pane = m_pane.lock())
            ((*pane)->*m_reaction)();
    }

private:
    std::weak_ptr<CGeneralPrefsPane*> m_pane;
    void (CGeneralPrefsPane::*m_reaction)();
};

} // namespace

// The buffer size goes through the pane's own getter and setter, while the other writable values
// bind straight to the engine. The latency has no engine event: it is tied to m_changed, which
// NotifyChanged raises. Value ranges are set before Connect, so no listener is attached while they
// are still being filled in.
CGeneralPrefsPane::CGeneralPrefsPane(CAudioMIDIEngine& engine, Audio::Plugin::IConstMIDICCMessage* messages)
    : CWidgetEventsTarget(m_baseTarget), m_engine(engine),
      m_configIndex(&engine, &CAudioMIDIEngine::GetConfigIndex, &CAudioMIDIEngine::SetConfigIndex, nullptr, nullptr),
      m_bufferSize(this, &CGeneralPrefsPane::GetBufferSize, &CGeneralPrefsPane::SetBufferSize, engine.GetBufferSizeChangedEvent(),
                   nullptr),
      m_sampleRate(&engine, &CAudioMIDIEngine::GetSampleRate, &CAudioMIDIEngine::SetSampleRate,
                   engine.GetSampleRateChangedEvent(), nullptr),
      m_tempo(&engine, &CAudioMIDIEngine::GetTempo, &CAudioMIDIEngine::SetTempo, engine.GetTempoChangedEvent(), nullptr),
      m_tempoProxy(std::make_unique<DataModel::Objects::CCaptureParamTimerProxy>(m_tempo, GetTimerProvider())),
      m_numerator(&engine, &CAudioMIDIEngine::GetTimeSigTop, &CAudioMIDIEngine::SetTimeSigTop, engine.GetTimeSigChangedEvent(),
                  nullptr),
      m_denominator(&engine, &CAudioMIDIEngine::GetTimeSigBottom, &CAudioMIDIEngine::SetTimeSigBottom,
                    engine.GetTimeSigChangedEvent(), nullptr),
      m_latency(&engine, &CAudioMIDIEngine::GetIOLatencyMs, &m_changed, nullptr),
      m_running(&engine, &CAudioMIDIEngine::IsAudioRunning, engine.GetStateChangedEvent(), nullptr), m_messages(messages)
{
    ConfigureWrappers();
    CreateChannelLists();
    if (m_messages != nullptr)
        m_messageProxy = std::make_unique<Audio::Plugin::CConstMIDICCMessageTimerProxy>(*m_messages, GetTimerProvider());
    Connect(true);
}

CGeneralPrefsPane::~CGeneralPrefsPane()
{
    // Going first, this makes device changes that are still posted find no pane. The dialog goes
    // before the message proxy because it was created with a bare pointer to it.
    m_self.reset();
    m_tapTempoDialog.reset();
    m_messageProxy.reset();
    Destroy();
    Connect(false);
    DisconnectChannelLists();
    m_channelCommands.clear();
}

void CGeneralPrefsPane::ConfigureWrappers()
{
    const int configurations = m_engine.GetProcessor().GetIOConfigurations().GetCount();
    CParamInfo& config = m_configIndex.GetInfoRecord();
    config.SetValueType(kParamInteger);
    config.SetMin(0);
    // The index counts from zero, so three configurations give the range 0 to 2. With none the
    // maximum is left alone, as it would otherwise become -1, below the minimum.
    if (configurations > 0)
        config.SetMax(configurations - 1);

    m_bufferSize.GetInfoRecord().CopyFrom(
        CParamInfo(kParamInteger, "Buffer Size", nullptr, nullptr, WholeNumbers(), kMinBufferSize, kMaxBufferSize, 256));
    m_tempo.GetInfoRecord().CopyFrom(
        CParamInfo(kParamContinuous, "Tempo", nullptr, nullptr, new CParamValueToText("%.1f", false, "{value}"), 0, 400, 120));
    // Both halves of the time signature share one range, 1 to 4096, and a default of 4, so neither
    // can be set to zero.
    for (auto* signature : {&m_numerator, &m_denominator})
        signature->GetInfoRecord().CopyFrom(
            CParamInfo(kParamInteger, "Time Signature", nullptr, nullptr, WholeNumbers(), 1, 4096, 4));
    m_latency.GetInfoRecord().CopyFrom(CParamInfo(kParamContinuous, "Estimated I/O Latency", "ms", nullptr,
                                                  new CParamValueToText("%.2f", false, "{value}"), 0, 99999999, 0));
    m_running.GetInfoRecord().CopyFrom(
        CParamInfo(kParamBoolean, "Audio Engine", nullptr, nullptr, new CEnumToText("NOT Running;Running", 0, false), 0, 1, 0));
}

// Connecting and disconnecting walk the same table, so a link added here is also removed by the
// destructor. The commands are registered by reference and are members of the pane, so they must
// be taken off before the pane goes.
void CGeneralPrefsPane::Connect(bool connect)
{
    struct Link {
        Core::IEventProvider* event;
        Core::ICommand& command;
    };
    const Link links[] = {
        {&m_configIndex.GetValueChangedEventProvider(), m_configurationCommand},
        {m_engine.GetBufferSizeChangedEvent(), m_notifyCommand},
        {m_engine.GetSampleRateChangedEvent(), m_notifyCommand},
        {m_engine.GetStateChangedEvent(), m_notifyCommand},
        {&m_restart.GetClickEvent(), m_restartCommand},
        {&m_inputSettings.GetClickEvent(), m_inputSettingsCommand},
        {&m_outputSettings.GetClickEvent(), m_outputSettingsCommand},
        {&m_tapTempo.GetClickEvent(), m_tapTempoCommand},
        {m_engine.GetDeviceChangedEvent(), m_deviceChangedCommand},
    };
    for (const Link& link : links) {
        if (connect)
            link.event->AddListenerRef(link.command);
        else
            link.event->RemoveListenerRef(link.command);
    }
}

bool CGeneralPrefsPane::OnCreate(const GUI::IWindowCreateEvent& event)
{
    (void)CWidgetEventsTarget::OnCreate(event);
    CreateContent();
    return true;
}

void CGeneralPrefsPane::OnDestroy(const GUI::IEvent& event)
{
    CWidgetEventsTarget::OnDestroy(event);
    DestroyContent();
}

// ---------------------------------------------------------------------------------------------
// Devices.

void CGeneralPrefsPane::RefreshDeviceLists()
{
    // Filling and selecting below can set off the lists' own selection handlers. While this flag
    // is set, OnDriverTypeChanged and ApplyDeviceSelection return at once, so a half-filled list
    // is not written back to the engine.
    m_refreshingDevices = true;
    m_inputMap.clear();
    m_outputMap.clear();
    Audio::IO::IAudioSubSystem* subSystem = m_engine.GetSelectedSubSystem();
    bool separate = true;
    // Without a sub-system both lists and both maps end up empty, and a selection read through
    // them gives -1.
    if (subSystem == nullptr) {
        m_inputList.RemoveAllItems();
        m_outputList.RemoveAllItems();
    } else {
        separate = subSystem->CanUseDifferentInputAndOutputDevices();
        m_inputList.Show(true);
        // When one device serves both directions, this list takes every device whatever its
        // channel counts, the output row is hidden and the label changes to match.
        FillDeviceList(m_inputList, m_inputMap, subSystem->GetDevices(), separate, true);
        if (separate)
            FillDeviceList(m_outputList, m_outputMap, subSystem->GetDevices(), separate, false);
        if (m_outputRow != nullptr)
            m_outputRow->Show(separate);
        if (m_inputLabel != nullptr)
            m_inputLabel->GetTextValue().SetValue(separate ? "Audio Input:" : "Audio Device:");
    }
    // Turns an engine device index into a list position. With the map {-1, 0, 2}, device 2 is at
    // position 2, while device 1 is not listed and falls back to position 0, the "No Device"
    // entry.
    const auto positionOf = [](const std::vector<int>& map, int32_t device) {
        for (size_t i = 0; i < map.size(); ++i)
            if (map[i] == device)
                return static_cast<int>(i);
        return 0;
    };
    // An empty list has no position 0 to fall back to, so it gets no selection.
    if (m_inputList.GetItemCount() > 0)
        m_inputList.SelectItem(positionOf(m_inputMap, m_engine.GetInputDeviceIndex()));
    if (m_outputList.GetItemCount() > 0)
        m_outputList.SelectItem(positionOf(m_outputMap, m_engine.GetOutputDeviceIndex()));
    UpdateDeviceSettingsButtons();
    m_refreshingDevices = false;
}

// Keeps list and map in step: the entry at a list position stands for the device index at the same
// place in the map. For separate inputs with 2, 0 and 8 channels the list shows "No Device" and
// the first and third devices, and the map is {-1, 0, 2}. The map is only appended to, so the
// caller clears it beforehand.
void CGeneralPrefsPane::FillDeviceList(GUI::Widgets::CDropDownList& list, std::vector<int>& map,
                                       Containers::IVector<Audio::IO::IAudioDevice>& devices, bool separate, bool inputs)
{
    // The map stays empty here as well, so it never describes entries the list does not hold.
    if (!list.IsCreated())
        return;
    list.RemoveAllItems();
    (void)list.AddItem("No Device");
    map.push_back(-1);
    for (int i = 0; i < devices.GetCount(); ++i) {
        const Audio::IO::IAudioDevice& device = devices.GetAt(i);
        const int32_t channels = inputs ? device.GetInputChannelCount() : device.GetOutputChannelCount();
        if (separate && channels < 1)
            continue;
        (void)list.AddItem(device.GetName());
        map.push_back(i);
    }
}

// The index counts within the selected sub-system's devices, not over all of PortAudio's. The -1
// of "No Device" and an index past the end of the current sub-system both give null, so callers
// must check the result.
Audio::IO::IAudioDevice* CGeneralPrefsPane::FindDevice(int32_t deviceIndex) const
{
    Audio::IO::IAudioSubSystem* subSystem = m_engine.GetSelectedSubSystem();
    if (subSystem == nullptr || deviceIndex < 0 || deviceIndex >= subSystem->GetDevices().GetCount())
        return nullptr;
    return &subSystem->GetDevices().GetAt(deviceIndex);
}

void CGeneralPrefsPane::UpdateDeviceSettingsButtons()
{
    // "No Device" has no settings dialog either, since FindDevice gives null for it.
    const auto hasDialog = [this](int32_t index) {
        const Audio::IO::IAudioDevice* device = FindDevice(index);
        return device != nullptr && device->HasSettingsDialog();
    };
    if (m_inputSettingsCell != nullptr)
        m_inputSettingsCell->Show(hasDialog(m_engine.GetInputDeviceIndex()));
    if (m_outputSettingsCell != nullptr)
        m_outputSettingsCell->Show(hasDialog(m_engine.GetOutputDeviceIndex()));
    // Showing or hiding a cell changes the space its neighbours get, so the layout is worked out
    // again after both.
    Relayout();
}

void CGeneralPrefsPane::OnDriverTypeChanged()
{
    if (m_refreshingDevices)
        return;
    const int position = m_driverList.GetSelectedIndex();
    // The list position is not the sub-system index; the map translates it. No selection, or a
    // position beyond the map, gives -1.
    const int subSystem = position >= 0 && position < static_cast<int>(m_driverMap.size()) ? m_driverMap[position] : -1;
    // The engine must switch first: RefreshDeviceLists reads the devices of the sub-system that
    // the engine has selected.
    m_engine.SetSubSystemIndex(subSystem);
    RefreshDeviceLists();
    RefreshChannelMaps();
    NotifyChanged();
}

void CGeneralPrefsPane::ApplyDeviceSelection()
{
    if (m_refreshingDevices)
        return;
    // Gives -1 both for the "No Device" entry and for no selection at all, so the engine is told
    // the same in either case.
    const auto deviceAt = [](const GUI::Widgets::CDropDownList& list, const std::vector<int>& map) {
        const int position = list.GetSelectedIndex();
        return position >= 0 && position < static_cast<int>(map.size()) ? map[position] : -1;
    };
    m_engine.SetInputDeviceIndex(deviceAt(m_inputList, m_inputMap));
    // With one device for both directions the engine takes the input device for the output too;
    // the output list is empty then, and setting its "no device" would clear both.
    Audio::IO::IAudioSubSystem* subSystem = m_engine.GetSelectedSubSystem();
    if (subSystem == nullptr || subSystem->CanUseDifferentInputAndOutputDevices())
        m_engine.SetOutputDeviceIndex(deviceAt(m_outputList, m_outputMap));
    // These follow the engine's setters because the settings buttons are decided from the engine's
    // device indices, not from the lists.
    RefreshChannelMaps();
    UpdateDeviceSettingsButtons();
    NotifyChanged();
}

void CGeneralPrefsPane::OnSampleRateSelected()
{
    // The position is used directly as an index into kSampleRates, so the list has to hold the
    // rates in the order of that array. A position outside it leaves the engine's rate as it is.
    const int position = m_sampleRateList.GetSelectedIndex();
    if (position >= 0 && position < static_cast<int>(std::size(kSampleRates)))
        m_sampleRate.SetValue(kSampleRates[position]);
}

void CGeneralPrefsPane::ShowDeviceSettings(int32_t deviceIndex)
{
    Audio::IO::IAudioDevice* device = FindDevice(deviceIndex);
    // Checked again at the moment of use, since the device behind the index may differ from the
    // one the button was shown for.
    if (device == nullptr || !device->HasSettingsDialog())
        return;
    device->ShowSettingsDialog(GetNativeWindow());
}

// Listeners hear of the change before the pane's problem rows are brought up to date. As the
// latency value uses this event, it is announced again here too.
void CGeneralPrefsPane::NotifyChanged()
{
    m_changed.Notify();
    UpdateProblemRows();
}

void CGeneralPrefsPane::UseOfferedSampleRate()
{
    const double offered = m_engine.GetOfferedSampleRate();
    // Zero or less counts as no offer, and the current rate stays.
    if (offered <= 0.0)
        return;
    // The rate is set before the list's selection is brought in line, as that selection follows
    // the engine.
    m_sampleRate.SetValue(offered);
    SelectEngineSampleRate();
    NotifyChanged();
}

void CGeneralPrefsPane::OnRestartEngine()
{
    // The engine may initialise its audio system again (a JACK server started since): it then
    // tells of changed devices, and the lists are read again.
    m_engine.Restart();
    NotifyChanged();
}

// The command gets a weak reference from m_self instead of a bare pointer to the pane, because the
// pane may be destroyed between posting and running.
void CGeneralPrefsPane::PostDeviceChanged()
{
    (void)GetThreadInvoker().Post(new CPostedDeviceChange(m_self, &CGeneralPrefsPane::OnDeviceChanged), true);
}

void CGeneralPrefsPane::OnDeviceChanged()
{
    // Audio is opened again only between Stop and Start, so the engine is not running while its
    // devices are exchanged.
    m_engine.Stop();
    m_engine.OpenAudio(false);
    m_engine.Start();
    // The lists may hold devices of an audio system that was initialised again since: they are
    // read again, each selecting what the engine has chosen, before the selection is applied.
    if (m_driverMap.size() > 0) {
        // Selecting an entry while the driver list is refilled could call OnDriverTypeChanged,
        // which would set the sub-system anew. The flag must be down again before
        // ApplyDeviceSelection below, or that call would return without doing anything.
        m_refreshingDevices = true;
        FillDriverList();
        m_refreshingDevices = false;
    }
    // This has to come before the selection is applied: it rebuilds the maps that
    // ApplyDeviceSelection translates through. Applied with old maps, a position could name a
    // different device.
    RefreshDeviceLists();
    ApplyDeviceSelection();
}

// ---------------------------------------------------------------------------------------------
// Tempo.

void CGeneralPrefsPane::ShowTapTempoSetup()
{
    // The dialog is made on the first request and kept for later ones. With no factory, or when
    // the factory gives none, nothing opens, and the next request tries again.
    if (m_tapTempoDialog == nullptr) {
        if (m_dialogFactory == nullptr)
            return;
        // The proxy is null when the pane was built without messages. Otherwise the dialog gets it
        // as a bare pointer, so the proxy must outlive the dialog.
        m_tapTempoDialog = m_dialogFactory->CreateTriggerSetupDialog(*m_engine.GetTapTempoMIDISetting(), m_messageProxy.get(),
                                                                     "Tap Tempo", m_capture);
        if (m_tapTempoDialog == nullptr)
            return;
    }
    GUI::CWindow& dialog = *m_tapTempoDialog;
    // The window is created hidden, so it does not appear before it has been centred. If creation
    // fails the dialog object is kept, and the next request tries to create its window again.
    if (!dialog.IsCreated()) {
        dialog.Show(false);
        if (!dialog.CreateInWidget(this))
            return;
    }
    // The factory returns a general window; one that is not a toolkit dialog is shown without
    // being centred.
    if (auto* toolkitDialog = dynamic_cast<GUI::Dialogs::CToolkitDialog*>(&dialog))
        toolkitDialog->CenterOnScreen();
    dialog.BringToFront();
    dialog.Show(true);
}

} // namespace VeskExt::StandAlonePlugin
