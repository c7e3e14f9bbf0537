/*
 * Connects a DSP core with its host, editor, presets, MIDI control and plug-in model, from
 * construction until DisconnectAll. The constructor takes over the core and builds the objects
 * around it, BindDSPObjects later attaches the host's parameters, and DisconnectAll undoes both in
 * a fixed order before it deletes the core. Changes of parameters and objects arrive through
 * listener commands, which mark what changed and wake the idle tick. That tick runs only while
 * there is something to do, and otherwise rests or leaves a watch timer behind. Where several
 * locks are taken, the editor's lock comes first, then the state change lock, then the state lock;
 * the processing lock also comes before the state lock.
 */
#include "audio/plugin/CAudioPluginInternalsBase.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/CAudioPluginCoreWrapper.h"
#include "audio/plugin/InitCustomPropertyValue.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/MetadataReaders.h"

namespace Vesk::Audio::Plugin {

using namespace DataModel::Objects;

// What a change of one bound parameter tells the internals, in this order: the DSP core's
// parameter is marked changed (not for the bypass), and the state changed without the host hearing
// of it (for a persistent parameter). One listener per parameter, held in one array; it removes
// itself at the end.
class CAudioPluginInternalsBase::CParamChangedCallback : public Core::ICommand {
public:
    CParamChangedCallback() = default;
    CParamChangedCallback(const CParamChangedCallback&) = delete;
    CParamChangedCallback& operator=(const CParamChangedCallback&) = delete;
    // A callback that never registered has a null m_provider and removes nothing. Otherwise the
    // provider must still exist here, which is why DisconnectAll clears the callbacks before it
    // lets go of the parameters.
    ~CParamChangedCallback() override
    {
        if (m_provider != nullptr)
            m_provider->RemoveListenerRef(*this);
    }

    // Main thread, once. dspIndex -1: no DSP parameter; stateChanged null: not persistent.
    void Listen(CAudioPluginInternalsBase& internals, Core::IEventProvider& provider, int dspIndex, Core::ICommand* stateChanged)
    {
        VESK_ASSERT(m_provider == nullptr);
        m_internals = &internals;
        m_dspIndex = dspIndex;
        m_stateChanged = stateChanged;
        // A parameter that is neither the DSP core's nor persistent has nothing to report, so it
        // costs no listener and m_provider stays null.
        if (dspIndex < 0 && stateChanged == nullptr)
            return;
        m_provider = &provider;
        m_provider->AddListenerRef(*this);
    }

    void Execute() override
    {
        // The mark is set before the wake, so a tick caused by this change already finds the
        // parameter marked. For the bypass, with index -1, only the state command below can run.
        if (m_dspIndex >= 0) {
            m_internals->m_blockInputs.MarkParamChanged(m_dspIndex);
            m_internals->Wake();
        }
        if (m_stateChanged != nullptr)
            m_stateChanged->Execute();
    }

private:
    CAudioPluginInternalsBase* m_internals = nullptr;
    // Null until Listen has registered, so it also tells the destructor whether there is a
    // listener to remove.
    Core::IEventProvider* m_provider = nullptr;
    Core::ICommand* m_stateChanged = nullptr;
    int m_dspIndex = -1;
};

namespace {

// Runs a command on a change of one object; removes itself at the end.
class CItemChangedCallback : public Core::ICommand {
public:
    // Registers itself by address and keeps references, so the command and the provider must both
    // outlive it. The owner ends the listening by destroying the object.
    CItemChangedCallback(Core::ICommand& command, Core::IEventProvider& provider) : m_command(command), m_provider(provider)
    {
        m_provider.AddListenerRef(*this);
    }
    ~CItemChangedCallback() override { m_provider.RemoveListenerRef(*this); }
    void Execute() override { m_command.Execute(); }

private:
    Core::ICommand& m_command;
    Core::IEventProvider& m_provider;
};

const DataModel::IHostClock& ClockOf(const CAudioPluginInternalsServices& services)
{
    return services.clock != nullptr ? *services.clock : DataModel::CHostClock::Get();
}

// A null name becomes an empty string, and a longer one keeps its first kMaxNameLength bytes.
std::string CutName(const char* name)
{
    std::string text = name != nullptr ? name : "";
    if (text.size() > static_cast<size_t>(CAudioPluginInternalsBase::kMaxNameLength))
        text.resize(CAudioPluginInternalsBase::kMaxNameLength);
    return text;
}

} // namespace

// Takes ownership of record.dspCore, which DisconnectAll deletes. The one entry of m_ownInputInfos
// is the bypass and comes before the core's parameters in m_inputParamsInfo, so host index 0 is
// the bypass and host index 3 is the core's parameter 2. The output factories fetch their values
// through a lambda that reads m_dsp at the time of the call, and they are given m_dspCallLock to
// guard it.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(const CAudioPluginCreationRecord& record, IStaticSettings& settings,
                                                     const char* instanceName, const CAudioPluginInternalsServices& services)
    : m_dsp(record.dspCore), m_gui(record.customGUI), m_ownInputInfos(1),
      m_inputParamsInfo(m_ownInputInfos, m_dsp->GetInputParamsInfo()), m_name(CutName(instanceName)), m_features(record.features),
      m_settings(settings), m_timers(services.timers != nullptr ? services.timers : &m_loop.Get()),
      m_mainThread(services.mainThread), m_clock(ClockOf(services)),
      m_model(record.modelLoader, services.modelThread != nullptr ? *services.modelThread : m_loop.Get()),
      m_midiController(m_inputParamsInfo.GetCount(), m_dsp->GetOutputParamsInfo().GetCount()),
      m_gestureTimers(m_inputParamsInfo.GetCount()), m_inputStrings(m_dsp->GetInputStringsInfo(), &m_stateLock),
      m_inputCurves(m_dsp->GetInputCurvesInfo(), &m_stateLock), m_inputSurfaces(m_dsp->GetInputSurfacesInfo(), &m_stateLock),
      m_inputCustomProperties(m_dsp->GetInputCustomPropertiesInfo(), &m_stateLock),
      m_privateInputs(m_dsp->GetPrivateInputParamsInfo().GetCount()),
      m_privateOutputs(m_dsp->GetPrivateOutputParamsInfo().GetCount()), m_privateOutputsSent(m_privateOutputs.GetCount()),
      m_outputStrings(
          m_dsp->GetOutputStringsInfo(), [this](int i) { return m_dsp->GetOutputStringsValues().GetAt(i); }, &m_dspCallLock),
      m_outputCurves(
          m_dsp->GetOutputCurvesInfo(), [this](int i) { return m_dsp->GetOutputCurvesValues().GetAt(i); }, &m_dspCallLock),
      m_outputSurfaces(
          m_dsp->GetOutputSurfacesInfo(), [this](int i) { return m_dsp->GetOutputSurfacesValues().GetAt(i); }, &m_dspCallLock),
      m_outputCustomProperties(
          m_dsp->GetOutputCustomPropertiesInfo(), [this](int i) { return m_dsp->GetOutputCustomPropertiesValues().GetAt(i); },
          &m_dspCallLock)
{
    // The editor's lock comes before the state locks (a state change reaches the editor).
    m_stateChanges.SetOuterLock(GetEditorLock());
    BuildBypassInfo();
    // The audio thread never grows the loopback buffer: events beyond its room are dropped.
    m_loopback.SetGrowable(false);
    // One handler for each input custom property, at the same index as its factory. It is held
    // back during a state change so that a value that finishes loading late does not land in the
    // middle of it.
    for (int i = 0; i < m_inputCustomProperties.GetCount(); ++i) {
        m_delayLoadHandlers.push_back(std::make_unique<CCustomPropertyDelayLoadHandler>());
        m_delayLoadHandlers.back()->SetTargetFactory(&m_inputCustomProperties.GetFactory(i));
    }
    // Has one slot for each handler; null means that no lock is held for that property.
    m_heldValueLocks.assign(m_delayLoadHandlers.size(), nullptr);
    BuildPrivateParams();
    AttachCustomPropertyInitializers();
    // The record's rate goes in first, so that a positive global rate taken by the next call
    // replaces it.
    m_outputSync.SetRefreshRate(record.outputRefreshRate);
    TakeGlobalSettings();
    m_hasPersistentState = m_dsp->GetPersistentState() != nullptr;
    // The cast gives null when the core does not implement the interface, so the pointer also
    // tells whether revisions are available. A core without persistent state is not asked.
    if (m_hasPersistentState)
        m_stateRevisions = dynamic_cast<const DSP::IPersistentStateRevision*>(m_dsp);
    m_restingOutputs = dynamic_cast<const DSP::IRestingOutputs*>(m_dsp);
    FindOutputDataSync();
    m_inputChannels.store(m_dsp->GetProcessInfo().GetInputs().GetCount());
    m_outputChannels.store(m_dsp->GetProcessInfo().GetOutputs().GetCount());
    BuildMIDIControllerInfo();
    m_undoHistory.SetMaxStates(m_features.undoHistorySize);
    m_undoHistory.SetApplyDifferences(true);
    m_presets.ScanFactoryPresets();
    m_presets.RescanPresets();
    // Comes after the private parameters and custom properties received their first values, so the
    // shared input listener is not called for that setup.
    ListenToInputObjects();
    // The same choice of thread as for m_model in the initializer list: the one from the services,
    // or else the internal loop.
    m_steering.SetItemsThread(services.modelThread != nullptr ? services.modelThread : &m_loop.Get());
    m_steering.ListenToDisplayNames(*m_dsp);
    m_selectedIOConfigEvent.AddListenerRef(m_ioSelectedCommand);
    m_hostObject = record.hostObject;
    if (record.productInfo != nullptr)
        m_productInfo = std::make_unique<DSP::CFilterProductInfo>(*record.productInfo);
    if (record.packageInfo != nullptr) {
        m_packageInfo = std::make_unique<CPackageInfo>(nullptr, nullptr, nullptr);
        m_packageInfo->CopyFrom(*record.packageInfo);
    }
    RegisterTimers();
    // An instance with this name keeps the channel that the member started with. The stored value
    // reaches the MIDI control later, when BindDSPObjects creates it.
    if (m_name != "SelfBuiltin")
        m_programChangeChannel.store(m_settings.GetDefaultSettings().GetProgramChangeChannel());
}

void CAudioPluginInternalsBase::TakeGlobalSettings()
{
    IAudioPluginDefaultSettings& global = m_settings.GetDefaultSettings();
    // Listening starts before the settings are copied below, so a change announced between the two
    // still calls the handlers.
    global.GetInputCCSettingsEvents().AddListenerRef(m_globalInputCCCommand);
    global.GetOutputCCSettingsEvents().AddListenerRef(m_globalOutputCCCommand);
    m_settings.Init(m_inputParamsInfo, m_dsp->GetOutputParamsInfo());
    global.GetInputCCSettings(m_midiController.GetInputCCSettings());
    global.GetOutputCCSettings(m_midiController.GetOutputCCSettings());
    const double rate = global.GetOutputRefreshRate();
    // A rate of zero or less leaves the rate from the creation record in force.
    if (rate > 0.0) {
        m_outputSync.SetRefreshRate(rate);
        if (DSP::IOutputDataSync* own = m_dsp->GetOutputDataSync())
            own->SetRefreshRate(rate);
    }
}

void CAudioPluginInternalsBase::OnGlobalInputCCSettingsChanged()
{
    // The listener stays registered whatever the flag says. With the flag off, a global change is
    // passed over and the instance keeps the settings it has.
    if (m_useGlobalInputCC.load())
        m_settings.GetDefaultSettings().GetInputCCSettings(m_midiController.GetInputCCSettings());
}

void CAudioPluginInternalsBase::OnGlobalOutputCCSettingsChanged()
{
    if (m_useGlobalOutputCC.load())
        m_settings.GetDefaultSettings().GetOutputCCSettings(m_midiController.GetOutputCCSettings());
}

// Decides only whether later global changes are taken. It copies nothing itself, so the settings
// already in the MIDI controller stay as they are.
void CAudioPluginInternalsBase::SetUseGlobalCCSettings(bool inputs, bool outputs)
{
    m_useGlobalInputCC.store(inputs);
    m_useGlobalOutputCC.store(outputs);
}

// DisconnectAll returns at once if it has already run. The two global listeners are removed here
// because the settings belong to someone else and can outlive this instance, which would leave
// them calling a destroyed command.
CAudioPluginInternalsBase::~CAudioPluginInternalsBase()
{
    DisconnectAll();
    IAudioPluginDefaultSettings& global = m_settings.GetDefaultSettings();
    global.GetInputCCSettingsEvents().RemoveListenerRef(m_globalInputCCCommand);
    global.GetOutputCCSettingsEvents().RemoveListenerRef(m_globalOutputCCCommand);
}

void CAudioPluginInternalsBase::BuildBypassInfo()
{
    // Entry 0 is the only one the constructor made room for. The bypass is a boolean from 0.0 to
    // 1.0 that starts at 0.0, shown as Off.
    CParamInfo& bypass = m_ownInputInfos.GetVector()[0];
    bypass = CParamInfo(kParamBoolean, "Bypass", "", "", new CEnumToText("Off;On", 0, false), 0.0, 1.0, 0.0);
    // Loading a preset leaves the bypass alone.
    CMTSharedMetadata metadata;
    metadata.AddLockedMetadata(1.0);
    bypass.SetFactory(&metadata);
}

void CAudioPluginInternalsBase::BuildMIDIControllerInfo()
{
    CMTSharedMetadata metadata;
    metadata.AddLockedMetadata(0.0);
    m_midiControllerInfo.SetName("MIDIController");
    m_midiControllerInfo.SetFactory(&metadata);
}

void CAudioPluginInternalsBase::AttachCustomPropertyInitializers()
{
    for (int i = 0; i < m_inputCustomProperties.GetCount(); ++i) {
        auto& factory = m_inputCustomProperties.GetFactory(i);
        const IConstCustomPropertyInfo* info = &factory.GetInfo();
        // The audio values are read when the initializer runs, not when it is attached, so a value
        // made after a sample rate change gets the new rate. The lambda keeps this and a pointer
        // to the factory's info, so it must not run after either is gone.
        factory.SetInitializer([this, info](IDynamicPropertyValue* value) {
            if (value == nullptr)
                return;
            const DSP::CAudioInitInfo init = MakeAudioInitInfo();
            InitCustomPropertyValueWithModel(*value, info, &m_model, &init);
        });
    }
    // The factories were built before they had an initializer, so their present values are put
    // through the same setup once here.
    RefreshCustomPropertyValues();
}

void CAudioPluginInternalsBase::RefreshCustomPropertyValues()
{
    for (int i = 0; i < m_inputCustomProperties.GetCount(); ++i) {
        auto& factory = m_inputCustomProperties.GetFactory(i);
        // Works on a value owned by this scope and hands the result back through SetValue, so the
        // factory's own value is not modified in place. A factory that returns null is skipped.
        std::unique_ptr<IDynamicPropertyValue> current(factory.CreateValue());
        if (current == nullptr)
            continue;
        // Stored only when the value took a change (values compare themselves).
        const DSP::CAudioInitInfo init = MakeAudioInitInfo();
        InitCustomPropertyValueWithModel(*current, &factory.GetInfo(), &m_model, &init);
        factory.SetValue(*current);
    }
}

DSP::CAudioInitInfo CAudioPluginInternalsBase::MakeAudioInitInfo() const
{
    DSP::CAudioInitInfo init;
    init.sampleRate = m_sampleRate.load();
    init.maxBlockSize = m_maxBlockSize.load();
    init.inputsCount = m_inputChannels.load();
    init.outputsCount = m_outputChannels.load();
    init.offline = m_offline.load();
    return init;
}

void CAudioPluginInternalsBase::BuildPrivateParams()
{
    // The records are the DSP core's, which holds them as built until it goes (in DisconnectAll):
    // the parameters read them instead of holding a copy each.
    const auto& outputInfos = m_dsp->GetPrivateOutputParamsInfo();
    for (int i = 0; i < outputInfos.GetCount(); ++i) {
        CMTLentInfoParam& param = m_privateOutputs.GetVector()[i];
        param.Describe(&outputInfos.GetAt(i));
        param.SetValue(outputInfos.GetAt(i).GetDefault());
        // Recorded as already sent, with the same default that the parameter was just given, so
        // the two start out equal.
        m_privateOutputsSent.Record(i, outputInfos.GetAt(i).GetDefault());
    }
    const auto& infos = m_dsp->GetPrivateInputParamsInfo();
    for (int i = 0; i < infos.GetCount(); ++i) {
        CMTLentInfoParam& param = m_privateInputs.GetVector()[i];
        param.Describe(&infos.GetAt(i));
        param.SetValue(infos.GetAt(i).GetDefault());
    }
}

// Clears the pointers into records that the DSP core owned. DisconnectAll calls it right after
// deleting the core and still under the processing lock, so code that takes that lock does not
// meet a pointer to a deleted record.
void CAudioPluginInternalsBase::ForgetLentRecords()
{
    for (int i = 0; i < m_privateOutputs.GetCount(); ++i)
        m_privateOutputs.GetVector()[i].Describe(nullptr);
    for (int i = 0; i < m_privateInputs.GetCount(); ++i)
        m_privateInputs.GetVector()[i].Describe(nullptr);
    m_inputStrings.ForgetRecords();
    m_inputCurves.ForgetRecords();
    m_inputSurfaces.ForgetRecords();
    m_inputCustomProperties.ForgetRecords();
    m_outputStrings.ForgetRecords();
    m_outputCurves.ForgetRecords();
    m_outputSurfaces.ForgetRecords();
    m_outputCustomProperties.ForgetRecords();
}

void CAudioPluginInternalsBase::ListenToInputObjects()
{
    // Every input object gets the shared change command. A persistent one also gets a callback of
    // its own, owned by m_listeners, that reports the state change. The two are removed in
    // different places: RemoveInputListeners takes off the shared command, while clearing
    // m_listeners removes the callbacks.
    auto listen = [this](Core::IEventProvider& changed, const DataModel::IConstObjectInfo& info) {
        changed.AddListenerRef(m_inputChangedCommand);
        if (IsPersistent(info))
            m_listeners.push_back(std::make_unique<CItemChangedCallback>(m_stateChangedCommand, changed));
    };
    for (int i = 0; i < m_privateInputs.GetCount(); ++i) {
        auto& param = m_privateInputs.GetVector()[i];
        listen(param.GetValueChangedEventProvider(), param.GetObjectInfo());
        param.GetBeginCaptureEventProvider().AddListenerRef(m_gestures.GetGestureBegunCommand());
        param.GetEndCaptureEventProvider().AddListenerRef(m_gestures.GetGestureEndedCommand());
    }
    // The factories tell their captures to the gestures directly.
    auto listenAll = [&](auto& factories) {
        for (int i = 0; i < factories.GetCount(); ++i) {
            auto& factory = factories.GetFactory(i);
            listen(factory.GetValueChangedEventProvider(), factory.GetObjectInfo());
            factory.NoticeCapturesTo(&m_gestures.GetGestureBegunCommand(), &m_gestures.GetGestureEndedCommand());
        }
    };
    listenAll(m_inputStrings);
    listenAll(m_inputCurves);
    listenAll(m_inputSurfaces);
    listenAll(m_inputCustomProperties);
}

void CAudioPluginInternalsBase::RegisterTimers()
{
    // Only input objects leave values for the cleanup to collect, so without any of them the idle
    // tick skips it.
    const bool hasInputObjects = m_inputStrings.GetCount() > 0 || m_inputCurves.GetCount() > 0 ||
                                 m_inputSurfaces.GetCount() > 0 || m_inputCustomProperties.GetCount() > 0;
    m_cleanupRegistered = hasInputObjects;
    // A signalled timer: Wake, OnWatchTick and ArmNextTick call Signal when they want another
    // tick, which lets the internals go quiet between changes.
    m_timers->AddSignalledTimer(kIdlePeriodMs, &m_idleCommand);
    m_timersRegistered = true;
}

// The parameters, and the notices if given, are kept by address and must exist until UnbindParams
// has run. The commands and notices may be null. The command pointers are stored before the first
// listener is added, because a listener may need them as soon as it is registered.
void CAudioPluginInternalsBase::BindDSPObjects(CParams& params, const COutputParams* outputs, Core::ICommand* hostUpdate,
                                               Core::ICommand* outputsUpdated,
                                               DataModel::Objects::CIndexedCaptureNotices* gestures)
{
    m_hostUpdate = hostUpdate;
    m_outputsUpdated = outputsUpdated;
    m_boundOutputs = outputs;
    // Built at its full size in one go. The callbacks cannot be copied, and their addresses are
    // registered as listeners, so the vector must not grow or move its elements afterwards.
    m_paramCallbacks = std::vector<CParamChangedCallback>(static_cast<size_t>(params.GetCount()));
    for (int i = 0; i < params.GetCount(); ++i) {
        auto& param = params.GetAt(i);
        Core::ICommand* stateChanged = IsPersistent(param.GetObjectInfo()) ? &m_stateChangedNoHostCommand : nullptr;
        // Index 0 is the bypass and passes -1, meaning no DSP parameter; host parameter 1 passes
        // 0, the core's first. The bypass can still report a state change if it is persistent.
        m_paramCallbacks[static_cast<size_t>(i)].Listen(*this, param.GetValueChangedEventProvider(), i - 1, stateChanged);
    }
    ListenToGestures(params, gestures);
    {
        // The preset-request timer reads the MIDI control under the state lock (processing lock
        // first, then the state lock, as everywhere).
        std::lock_guard<CProcessingGate> lock(m_processingLock);
        std::lock_guard<System::CCriticalSection> state(m_stateLock);
        m_midiControl = std::make_unique<CMIDIControl>(params, outputs != nullptr ? *outputs : m_noOutputs, m_midiController,
                                                       &m_gestureTimers);
        // The channel chosen earlier is set while both locks are held, so code that takes either
        // lock never sees the new control without it.
        m_midiControl->SetProgramChangeChannel(m_programChangeChannel.load());
        m_boundParams.store(&params);
    }
    m_steering.BindSelfPlugins([this] { return new CAudioPluginCoreWrapper(*this); });
    m_steering.ListenToUpdateTriggers();
    // The connections are filled in before the editor receives them at the end, when the
    // parameters, steering and model they may lead to are already bound.
    FillGUIConnections(params, outputs);
    m_model.Connect(&m_settings.GetPaths());
    if (m_gui != nullptr)
        m_gui->SetConnections(&m_guiConnections);
}

void CAudioPluginInternalsBase::UnbindParams()
{
    CParams* params = nullptr;
    {
        std::lock_guard<CProcessingGate> lock(m_processingLock);
        std::lock_guard<System::CCriticalSection> state(m_stateLock);
        // The exchange makes a second call find null and return, so listeners are removed once.
        // The MIDI control goes under both locks, because the preset timer uses it under the state
        // lock.
        params = m_boundParams.exchange(nullptr);
        m_midiControl.reset();
    }
    if (params == nullptr)
        return;
    // Mirrors ListenToGestures: with indexed notices, no listener was put on the individual
    // parameters, so removing the one from the notices is enough.
    if (m_gestureNotices != nullptr) {
        m_gestureNotices->Remove(m_gestures.GetIndexedListener());
        m_gestureNotices = nullptr;
        return;
    }
    for (int i = 0; i < params->GetCount(); ++i) {
        auto& param = params->GetAt(i);
        param.GetBeginCaptureEventProvider().RemoveListenerRef(m_gestures.GetGestureBegunCommand());
        param.GetEndCaptureEventProvider().RemoveListenerRef(m_gestures.GetGestureEndedCommand());
    }
}

void CAudioPluginInternalsBase::ListenToGestures(CParams& params, DataModel::Objects::CIndexedCaptureNotices* gestures)
{
    m_gestureNotices = gestures;
    if (gestures != nullptr) {
        // The count is set before the listener is added, so a notice that comes at once finds its
        // index in range.
        m_gestures.SetIndexedCount(params.GetCount());
        gestures->Add(m_gestures.GetIndexedListener());
        return;
    }
    for (int i = 0; i < params.GetCount(); ++i) {
        auto& param = params.GetAt(i);
        param.GetBeginCaptureEventProvider().AddListenerRef(m_gestures.GetGestureBegunCommand());
        param.GetEndCaptureEventProvider().AddListenerRef(m_gestures.GetGestureEndedCommand());
    }
}

// The counterpart of ListenToInputObjects. The callbacks of persistent objects are not handled
// here, as DisconnectAll has already cleared m_listeners by then.
void CAudioPluginInternalsBase::RemoveInputListeners()
{
    for (int i = 0; i < m_privateInputs.GetCount(); ++i) {
        auto& param = m_privateInputs.GetVector()[i];
        param.GetValueChangedEventProvider().RemoveListenerRef(m_inputChangedCommand);
        param.GetBeginCaptureEventProvider().RemoveListenerRef(m_gestures.GetGestureBegunCommand());
        param.GetEndCaptureEventProvider().RemoveListenerRef(m_gestures.GetGestureEndedCommand());
    }
    auto forgetAll = [&](auto& factories) {
        for (int i = 0; i < factories.GetCount(); ++i) {
            auto& factory = factories.GetFactory(i);
            factory.GetValueChangedEventProvider().RemoveListenerRef(m_inputChangedCommand);
            factory.NoticeCapturesTo(nullptr, nullptr);
        }
    };
    forgetAll(m_inputStrings);
    forgetAll(m_inputCurves);
    forgetAll(m_inputSurfaces);
    forgetAll(m_inputCustomProperties);
}

// Undoes construction and binding from the outside inwards: first the editor, timers and listeners
// that could call in, then the DSP core, and last the leftover values. The order matters because
// each step still uses objects that a later one releases. The parameters passed to BindDSPObjects
// must still exist during the call.
void CAudioPluginInternalsBase::DisconnectAll()
{
    if (m_disconnected)
        return;
    // The editor drops its pointer before the structure behind it is emptied on the next line.
    if (m_gui != nullptr)
        m_gui->SetConnections(nullptr);
    m_guiConnections = CGUIConnections();
    m_steering.StopListening();
    m_selectedIOConfigEvent.RemoveListenerRef(m_ioSelectedCommand);
    for (auto& handler : m_delayLoadHandlers) {
        handler->DropTicket();
        handler->SetTargetFactory(nullptr);
    }
    if (m_timersRegistered)
        m_timers->RemoveTimer(&m_idleCommand, false);
    if (m_watchRegistered)
        m_timers->RemoveTimer(&m_watchCommand, false);
    m_watchRegistered = false;
    m_cleanupRegistered = m_timersRegistered = false;
    // With no main thread set, OnPresetRequestTick posts nothing more to it.
    m_mainThread = nullptr;
    m_outputsUpdated = nullptr;
    m_model.UnloadModels();
    m_blockInputs.ReleaseValues();
    // The callbacks remove themselves from their providers as they are destroyed, so both
    // containers are emptied while the parameters and objects still exist.
    m_listeners.clear();
    m_paramCallbacks.clear();
    UnbindParams();
    RemoveInputListeners();
    // The plug-in's own slots let go of it while its parameters still exist (collected below).
    m_steering.ReleaseSelfPlugins();
    {
        // Held while the core is deleted, so a block that takes this lock cannot be inside the
        // core. The inner lock covers only the release of the output objects and is given back
        // before the deletion.
        std::lock_guard<CProcessingGate> lock(m_processingLock);
        {
            // The output objects refer to the DSP core's values: they let go of them first.
            std::lock_guard<System::CCriticalSection> call(m_dspCallLock);
            auto release = [](auto& factories) {
                for (int i = 0; i < factories.GetCount(); ++i)
                    factories.GetFactory(i).RefreshLocked(nullptr);
            };
            release(m_outputStrings);
            release(m_outputCurves);
            release(m_outputSurfaces);
            release(m_outputCustomProperties);
        }
        delete m_dsp;
        m_dsp = nullptr;
        m_restingOutputs = nullptr;
        // The private parameters' and the objects' records went with the DSP core.
        ForgetLentRecords();
        // With m_dsp null this selects m_outputSync, so m_blockSync no longer points into the
        // deleted core.
        FindOutputDataSync();
    }
    // The timer that used to collect values is gone, so what the steps above released is collected
    // here.
    OnCleanupTimer();
    m_model.Connect(nullptr);
    m_disconnected = true;
}

// The idle tick is woken first, then the host is told, then the listeners. Before BindDSPObjects
// there is no host command, and only the wake and the event happen.
void CAudioPluginInternalsBase::OnStateChanged()
{
    Wake();
    if (m_hostUpdate != nullptr)
        m_hostUpdate->Execute();
    m_stateChangedEvent.Notify();
}

// A state change passes through begun, ending and ended. The editor is told first here and last in
// OnStateChangeEnded, so its bracket encloses the model's. Between begun and ending, the handlers
// keep back values that finish loading.
void CAudioPluginInternalsBase::OnStateChangeBegun()
{
    if (m_gui != nullptr)
        m_gui->BeginStateChange();
    for (auto& handler : m_delayLoadHandlers)
        handler->Hold();
    m_model.BeginStateChange();
}

void CAudioPluginInternalsBase::OnStateChangeEnding()
{
    // Values that finished loading during the change are applied now; then the hosted objects'
    // state locks kept by the reads are given back.
    for (auto& handler : m_delayLoadHandlers)
        handler->ApplyHeld();
    // The loop takes each slot by reference so that it can be set back to null; each lock is then
    // released once, even if this runs again.
    for (Core::ILock*& lock : m_heldValueLocks) {
        if (lock != nullptr)
            lock->Unlock();
        lock = nullptr;
    }
}

void CAudioPluginInternalsBase::OnStateChangeEnded()
{
    // The pending IO configuration is prepared before the values are published, and the model and
    // editor leave the state change only after both.
    PreparePendingIOConfiguration();
    PublishValues();
    m_model.EndStateChange();
    if (m_gui != nullptr)
        m_gui->EndStateChange();
}

// Returns null once DisconnectAll has deleted the core. The property refers to the core and to
// m_dspStateLock, so it must not be used after either is gone.
std::unique_ptr<CDSPStateProperty> CAudioPluginInternalsBase::CreateDSPStateProperty()
{
    return m_dsp != nullptr ? std::make_unique<CDSPStateProperty>(*m_dsp, &m_dspStateLock) : nullptr;
}

double CAudioPluginInternalsBase::GetCpuLoad() const
{
    return m_features.cpuMeterEnabled ? m_cpuMeter.GetLoad() : 0.0;
}

double CAudioPluginInternalsBase::GetMaxCpuLoad() const
{
    return m_features.cpuMeterEnabled ? m_cpuMeter.GetMaxLoad() : 0.0;
}

// Leaves m_blockSync pointing to a usable object in every case: the core's own sync if it has one,
// or else m_outputSync. It must run again whenever m_dsp changes, because the pointer may lead
// into the core.
void CAudioPluginInternalsBase::FindOutputDataSync() noexcept
{
    DSP::IOutputDataSync* own = m_dsp != nullptr ? m_dsp->GetOutputDataSync() : nullptr;
    m_blockSync = own != nullptr ? own : &m_outputSync;
    m_ownBlockSync = m_blockSync == &m_outputSync;
}

void CAudioPluginInternalsBase::OnCleanupTimer()
{
    auto clean = [](auto& factories) {
        for (int i = 0; i < factories.GetCount(); ++i)
            factories.GetFactory(i).CollectGarbage();
    };
    clean(m_inputStrings);
    clean(m_inputCurves);
    clean(m_inputSurfaces);
    clean(m_inputCustomProperties);
}

bool CAudioPluginInternalsBase::WritePresetDocument(Serialization::IWriteDataStream& stream) const
{
    return Serialize(stream);
}

void CAudioPluginInternalsBase::ReadPresetDocument(const Serialization::IReadDataStream& stream)
{
    (void)DeSerialize(stream);
}

// The model is switched off while the defaults are restored, and switched on again only if it was
// on before, so a model that was disabled stays disabled.
void CAudioPluginInternalsBase::ResetForInitPreset()
{
    const bool wasEnabled = m_model.IsEnabled();
    if (wasEnabled)
        m_model.SetEnabled(false);
    ResetToDefaults();
    if (wasEnabled)
        m_model.SetEnabled(true);
}

void CAudioPluginInternalsBase::OnCurrentPresetMoved(int bank, int indexInBank)
{
    if (m_midiControl != nullptr)
        m_midiControl->SetCurrentPreset(bank, indexInBank);
}

void CAudioPluginInternalsBase::OnIdleTick()
{
    OnIdleTimer();
    OnPresetRequestTick();
    // Cleans up on every second tick: the counter's low bit is 0 at 2, 4 and 6, and 1 at 1, 3 and
    // 5. The counter does not advance when there is no cleanup to do.
    if (m_cleanupRegistered && (++m_timerTicks & 1u) == 0)
        OnCleanupTimer();
    // Comes last, so the decision to rest sees whatever the work above left pending.
    ArmNextTick();
}

void CAudioPluginInternalsBase::Wake() noexcept
{
    // The flag is set before the state is exchanged. If the state was already ticking, no signal
    // is needed, because ArmNextTick reads the flag at the end of that tick. If it was resting or
    // watching, the exchange makes one caller the one that signals, even when several threads wake
    // at once.
    m_wakeRequested.store(true);
    if (m_tickState.exchange(ETickState::kTicking) != ETickState::kTicking)
        m_timers->Signal();
}

void CAudioPluginInternalsBase::OnWatchTick()
{
    // A wake has already restarted the idle tick, so the watch has nothing to take over.
    if (m_tickState.load() != ETickState::kWatching)
        return;
    if (GetMsSinceLastBlock() < kIdleTakeOverMs) {
        KeepWatch(true);
        return;
    }
    // The host stopped: the idle tick, whose period passed long ago, runs now and takes over.
    m_tickState.store(ETickState::kTicking);
    m_timers->Signal();
}

void CAudioPluginInternalsBase::KeepWatch(bool watch)
{
    if (watch) {
        // At the moment the take-over falls due if no block comes before; a provider's period is
        // whole milliseconds, so the watch is never early.
        const double left = kIdleTakeOverMs - GetMsSinceLastBlock();
        // The remaining time is rounded up: 12.3 ms left gives a period of 13. If the take-over is
        // already due, for example at -4.0, the period is 1, since it must not be zero or
        // negative.
        m_timers->AddTimer(std::max(1, static_cast<int>(std::ceil(left))), &m_watchCommand);
    } else if (m_watchRegistered) {
        m_timers->RemoveTimer(&m_watchCommand, false);
    }
    m_watchRegistered = watch;
}

void CAudioPluginInternalsBase::SetEditorOpen(bool open)
{
    // Stored before the wake, so the tick that follows already decides with the new editor state.
    m_editorOpen.store(open);
    Wake();
}

// The preset check stands last because it tries a lock; when an earlier condition already holds,
// it is not reached.
bool CAudioPluginInternalsBase::StaysAwake()
{
    // An editor shows the values that the ticks sync while the host does not process, or
    // something waits for a tick: a wake's second, a gesture's timer, outputs to sync, a state
    // read, a preset request. The host's calls alone (with the editor open or not: its blocks
    // sync the values then) only keep the watch.
    return m_ticksBeforeRest > 0 || (m_editorOpen.load() && !m_processingActive.load()) || m_gestureTimers.IsRunning() ||
           m_outputSyncPending.load() || m_stateBeingLoaded.load() || HasPendingPresetWork();
}

void CAudioPluginInternalsBase::ArmNextTick()
{
    // A wake refills the counter, and each tick without one takes one off. If kTicksAwakeAfterWake
    // were 3, the tick that takes up the wake would set 3, the next ones would leave 2, 1 and 0,
    // and the last could rest if nothing else keeps it awake.
    if (m_wakeRequested.exchange(false))
        m_ticksBeforeRest = kTicksAwakeAfterWake;
    else if (m_ticksBeforeRest > 0)
        --m_ticksBeforeRest;
    // On this path the state stays at ticking, so a wake during the wait for the next tick sends
    // no second signal.
    if (StaysAwake()) {
        KeepWatch(false);
        m_timers->Signal();
        return;
    }
    // The host calls until the idle take-over sees it stop: the watch looks when it would fall due.
    const bool watch = m_processingActive.load();
    KeepWatch(watch);
    m_tickState.store(watch ? ETickState::kWatching : ETickState::kResting);
    // A wake that came while this tick looked did not see the rest: it is taken up here.
    if (m_wakeRequested.load() && m_tickState.exchange(ETickState::kTicking) != ETickState::kTicking)
        m_timers->Signal();
}

void CAudioPluginInternalsBase::OnPresetRequestTick()
{
    // When the feature is on but there is no main thread, the requests are handled on the timer
    // thread by the code below.
    if (m_features.presetRequestsOnMainThread && m_mainThread != nullptr) {
        // Only a waiting request or step is handed over: an idle program's main thread is not
        // woken at every tick to find nothing.
        if (HasPendingPresetWork())
            (void)m_mainThread->Post(&m_applyPresetRequestCommand, false);
        return;
    }
    // The timer thread is also the thread that runs the plug-in model's work, which a state change
    // on another thread may be waiting for: it never waits for that state change. A busy state
    // (or editor) leaves the requests pending until a later tick.
    Core::ILock* editor = GetEditorLock();
    if (editor != nullptr && !editor->TryLock())
        return;
    // Each lock is only tried, and those already taken are released in reverse order when a later
    // one is busy. The request is not taken from the MIDI control until all of them are held, so
    // giving up loses nothing.
    if (m_stateChangeLock.TryLock()) {
        if (m_stateLock.TryLock()) {
            ApplyPendingPresetRequest();
            m_stateLock.Unlock();
        }
        m_stateChangeLock.Unlock();
    }
    if (editor != nullptr)
        editor->Unlock();
}

// Null when there is no editor, or when the editor offers no lock; callers must allow for both.
Core::ILock* CAudioPluginInternalsBase::GetEditorLock() const
{
    return m_gui != nullptr ? m_gui->GetStateLock() : nullptr;
}

// True can also mean that the state was busy and the answer is unknown. The cost is one more tick
// or one post that finds nothing, whereas false would let the timer rest with a request waiting.
bool CAudioPluginInternalsBase::HasPendingPresetWork()
{
    // The MIDI control is read under the state lock; a busy state lets the main thread look.
    if (!m_stateLock.TryLock())
        return true;
    const bool pending = m_midiControl != nullptr && m_midiControl->HasPresetWork();
    m_stateLock.Unlock();
    return pending;
}

// The caller must hold the state lock. UnbindParams destroys the MIDI control under that lock, so
// the plain pointer taken here stays valid to the end. Before binding and after unbinding there is
// no control, and nothing happens.
void CAudioPluginInternalsBase::ApplyPendingPresetRequest()
{
    CMIDIControl* control = m_midiControl.get();
    if (control == nullptr)
        return;
    CMIDIControl::CPresetRequest request;
    if (control->TakePresetRequest(request)) {
        // A negative index means that the bank and program match no preset. Nothing is loaded
        // then, but the request is still completed below, so it does not stay open.
        if (const int index = m_presets.PresetIndexOfRequest(request.bank, request.program); index >= 0)
            m_presets.LoadPresetAtIndex(index);
        control->CompletePresetRequest();
    }
    // The current index is read again for each step, so the moves add up: a request, then one bank
    // forward, then two presets forward ends two presets on from where the bank step arrived. A
    // count of zero means that no step was asked for.
    if (const int banks = control->TakeBankSteps(); banks != 0)
        m_presets.StepBank(m_presets.GetCurrentPresetIndex(), banks);
    if (const int presets = control->TakePresetSteps(); presets != 0)
        m_presets.StepPreset(m_presets.GetCurrentPresetIndex(), presets);
}

} // namespace Vesk::Audio::Plugin
