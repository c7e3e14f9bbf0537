#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CAudioInitInfo.h"
#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/dsp/core/CFilterBypassManager.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/COutputDataSync.h"
#include "audio/dsp/core/IPersistentStateRevision.h"
#include "audio/dsp/core/IRestingOutputs.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginInternalsServices.h"
#include "audio/plugin/CBlockInputProperties.h"
#include "audio/plugin/CCustomPropertyDelayLoadHandler.h"
#include "audio/plugin/CCustomPropertyValuePostCreateCallback.h"
#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/CGestureAggregate.h"
#include "audio/plugin/CGestureTimers.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/CPluginCpuMeter.h"
#include "audio/plugin/CProcessingGate.h"
#include "audio/plugin/CSentOutputValues.h"
#include "audio/plugin/CSharedMessageLoopThread.h"
#include "audio/plugin/CSteeringMetadataItems.h"
#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "audio/plugin/IConnectNotify.h"
#include "audio/plugin/ICpuMeter.h"
#include "audio/plugin/ICustomPluginGUI.h"
#include "audio/plugin/IStaticSettings.h"
#include "audio/plugin/MTCaptureParamCollections.h"
#include "audio/plugin/TPublishedValue.h"
#include "audio/plugin/midicontrol/CMIDIControl.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "audio/plugin/model/CAudioPluginModel.h"
#include "audio/plugin/presets/CPluginPresets.h"
#include "audio/plugin/presets/IPluginPresetsOwner.h"
#include "audio/plugin/presets/IPresetsManager.h"
#include "audio/plugin/state/CDSPStateProperty.h"
#include "audio/plugin/state/CStateChangeNesting.h"
#include "framework/core/containers/Folder.h"
#include "framework/core/containers/TConstVectorMux.h"
#include "framework/core/core/HotPath.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/serialization/CIncrementalHistoryManager.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/system/CLockableBool.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CIndexedCaptureNotices.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::Audio::Plugin {

// The format-independent heart of a plug-in core: it owns the DSP core and everything around it
// that a host, the editor and the skin see: the "Bypass" parameter (input parameter 0, DSP input
// parameter k being input parameter k + 1), the capture objects of the DSP core's input objects,
// the process values, the MIDI controller settings, the plug-in model, the CPU meter, the gesture
// timers, the locks that separate the audio thread from the rest, and timers on a message-loop
// thread.
//
// Lock order, outer first: processing lock (a whole block) -> state lock (a whole state change)
// -> DSP call lock -> DSP state lock. The audio thread only try-locks the state lock and the DSP
// state lock.
//
// The internals are their own presets manager (through the presets they own, CPluginPresets), and
// they write and read the plug-in's whole state as one document of named values (for a host's project, preset files, the user
// default and undo snapshots, told apart by the stream's context).
class CAudioPluginInternalsBase : private IStateChangeSteps,
                                  private IPluginPresetsOwner,
                                  public IPresetsManager,
                                  public virtual Serialization::ISerializable,
                                  public IConnectNotify,
                                  public ICpuMeter {
public:
    using CParams = CMIDIControl::CInputParams;
    using COutputParams = CMIDIControl::COutputParams;
    static constexpr int kMaxNameLength = 255;
    // One timer of this period runs the idle take-over and the preset requests at every tick
    // and the clean-up at every second one, so that an idle instance wakes its timer thread 20
    // times a second rather than 50.
    static constexpr int kIdlePeriodMs = 50;
    static constexpr int kCleanupPeriodMs = 2 * kIdlePeriodMs;
    static constexpr int kIdleTakeOverMs = 1500;
    // Room of the loopback MIDI buffer; the DSP core's loopback events beyond it are dropped.
    static constexpr int kLoopbackCapacity = 4096;
    static constexpr int kPresetRequestPeriodMs = kIdlePeriodMs;
    // The state document's version as written; readers accept every older one.
    static constexpr int32_t kStateVersion = 4;
    using CPresetsTree = CPluginPresets::CPresetsTree;

    // The section serializers of the state document.
    class CInputParamsSerializer;
    class COutputParamsMetadataSerializer;

    // Main thread. Takes the record's DSP core; the static settings outlive the internals.
    CAudioPluginInternalsBase(const CAudioPluginCreationRecord& record, IStaticSettings& settings, const char* instanceName,
                              const CAudioPluginInternalsServices& services = {});
    virtual ~CAudioPluginInternalsBase();
    CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
    CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;

    // Main thread, once: the face's parameter capture objects (index 0 "Bypass") and outputs.
    // The commands may be null. The parameters' gestures are heard from gestures, by their index,
    // when it is given, otherwise on each parameter's capture events. Everything given must
    // outlive DisconnectAll.
    void BindDSPObjects(CParams& params, const COutputParams* outputs, Core::ICommand* hostUpdate, Core::ICommand* outputsUpdated,
                        DataModel::Objects::CIndexedCaptureNotices* gestures = nullptr);
    // Main thread: stops timers and listeners and destroys the DSP core; runs once.
    void DisconnectAll();

    // Audio thread: no allocation, no lock (waits only on set-up work that holds the block frame).
    // Inline: a block with nothing to measure costs a few loads and stores here.
    void BeginProcessingBlock() noexcept
    {
        m_blockSeen.store(true, std::memory_order_release);
        if (m_tickState.load(std::memory_order_relaxed) == ETickState::kResting)
            Wake();
        m_processingLock.EnterBlock();
        StartBlockFrame();
    }
    void EndProcessingBlock(int samples) noexcept
    {
        FinishBlockFrame(samples);
        m_processingLock.LeaveBlock();
        m_blockSeen.store(true, std::memory_order_release);
    }
    // The timers tick again after they rested (an instance that no editor shows and that the host
    // does not call keeps none of them running) or only watched the host, for a second at least.
    // Any thread, the audio thread too: no lock, no allocation.
    void Wake() noexcept;
    // Whether the timers tick, if only to watch the host. Any thread.
    [[nodiscard]] bool IsAwake() const noexcept { return m_tickState.load() != ETickState::kResting; }
    // The editor opened or closed: an open editor keeps the timers ticking. Main thread.
    void SetEditorOpen(bool open);
    // Any thread. Not the audio thread inside a block: the block frame held against the audio
    // thread; waits for a running block to end. Recursive.
    void BeginSetUpBlock();
    void EndSetUpBlock(int samples);
    // Set-up only (not while processing).
    void PrepareDSP(const DSP::CProcessSetup& setup, double sampleRate);
    void SetDSPSuspended(bool suspended);
    // Audio thread: no allocation, no wait. The properties for this block, or null.
    const DSP::IConstFilterPropertiesVariations* TryGetBlockInputProperties(int samples) noexcept
    {
        // Most blocks change nothing: they take no lock.
        if (!m_blockInputs.HasPendingChange() && !m_steering.IsUpdateTriggerPending() &&
            !(m_hasPersistentState && m_loadedStatePending.load(std::memory_order_acquire))) {
            m_blockInputs.SkipUnchangedBlock(samples);
            return nullptr;
        }
        return TakeBlockInputProperties(samples);
    }
    // Audio thread: commits the properties after the DSP core used them.
    void CommitBlockInputProperties() noexcept;
    // Audio thread (or the idle timer in its place): no allocation, no lock.
    // The bound parameters are read only while a timer runs.
    void AdvanceTimers(int samples) noexcept
    {
        if (m_gestureTimers.IsRunning())
            m_gestureTimers.Advance(samples, m_boundParams.load());
    }
    void AdvanceOutputSyncAndTimers(int samples) noexcept
    {
        if (m_ownBlockSync)
            m_outputSync.AddSamples(samples);
        AdvanceTimers(samples);
    }
    // Audio thread (or set-up work holding the block frame): whether the outputs are due for a
    // refresh, and the restart of their period. The own sync is asked without a virtual call.
    [[nodiscard]] bool TakeDueOutputSync() noexcept
    {
        if (m_ownBlockSync) {
            if (!m_outputSync.COutputDataSync::IsDue())
                return false;
        } else if (!m_blockSync->IsDue()) {
            return false;
        }
        m_blockSync->Rewind(false);
        return true;
    }
    // Audio thread: false when a non-blocking call found the DSP call lock busy.
    bool SyncOutputsFromDSP(bool blocking) noexcept;
    // Audio thread: whether the DSP core's outputs stand as the last synchronisation handed them
    // on, so that a due synchronisation has nothing to do: the DSP core tells so (a core that
    // cannot tell never does), and no synchronisation waits for the DSP call lock.
    [[nodiscard]] bool AreDSPOutputsSynced() const noexcept
    {
        return m_restingOutputs != nullptr && !m_outputSyncPending.load(std::memory_order_relaxed) &&
               m_restingOutputs->AreOutputsAtRest();
    }

    // Main thread: every input back to its default ("Bypass" included); properties that hold the
    // plug-in itself ("self_plugin") keep their value.
    void ResetToDefaults();
    void ResetInputObjectsToDefaults();
    void ResetCustomPropertiesToDefaults();
    // Audio thread: no allocation, no wait. Lets the DSP core update its savable state when the
    // DSP state lock is free; a core that counts its state's revisions is not asked again until
    // the count moves.
    VESK_HOT_PATH void TryRefreshDSPState() noexcept;

    // Inside a state change, on its thread: the callback for one read of the input custom
    // properties; init must outlive it. The value locks it keeps are released when the outermost
    // state change ends.
    [[nodiscard]] CCustomPropertyValuePostCreateCallback MakePostCreateCallback(const DSP::CAudioInitInfo& init)
    {
        return CCustomPropertyValuePostCreateCallback(nullptr, &init, m_delayLoadHandlers, m_heldValueLocks);
    }
    [[nodiscard]] DSP::CAudioInitInfo GetAudioInitInfo() const { return MakeAudioInitInfo(); }

    // Any thread but the audio thread; begin and end on one thread.
    void BeginStateChange() { m_stateChanges.Begin(); }
    // As BeginStateChange when no other thread is inside a state change; false otherwise.
    [[nodiscard]] bool TryBeginStateChange() { return m_stateChanges.TryBegin(); }
    void EndStateChange() { m_stateChanges.End(); }

    // The state document. Main thread, or a host's state thread; never the audio thread. Writing
    // is true when every write succeeded. Reading takes what the stream holds and falls back to
    // defaults (complete stream) or keeps current values (partial stream) for the rest; a
    // stream's counts and indexes never reach past the plug-in's own collections. Reading is
    // false only for a document it refuses (a "version" that is not a number of 0 or more), which
    // then changes nothing.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The presets manager (main thread unless the interface says otherwise): the presets.
    const Containers::IVector<IPreset>& GetPresets() const override { return m_presets.GetPresets(); }
    Containers::IVector<IPreset>& GetPresets() override { return m_presets.GetPresets(); }
    const Containers::IFolder<int>& GetFactoryPresetsTree() const override { return m_presets.GetFactoryPresetsTree(); }
    const Containers::IVector<IPreset>& GetUserPresets() const override { return m_presets.GetUserPresets(); }
    Containers::IVector<IPreset>& GetUserPresets() override { return m_presets.GetUserPresets(); }
    const Containers::IFolder<int>& GetUserPresetsTree() const override { return m_presets.GetUserPresetsTree(); }
    void RescanPresets() override { m_presets.RescanPresets(); }
    [[nodiscard]] char* GetCurrentPresetName() const override { return m_presets.GetCurrentPresetName(); }
    [[nodiscard]] char* GetCurrentPresetPath() const override { return m_presets.GetCurrentPresetPath(); }
    [[nodiscard]] int GetCurrentPresetIndex() const override { return m_presets.GetCurrentPresetIndex(); }
    void LoadPreviousPreset() override { m_presets.LoadPreviousPreset(); }
    void LoadNextPreset() override { m_presets.LoadNextPreset(); }
    Core::IEventProvider& GetPresetChangedEvents() override { return m_presets.GetPresetChangedEvents(); }
    void SetCurrentPresetPath(const char* path) override { m_presets.SetCurrentPresetPath(path); }
    [[nodiscard]] bool SavePresetFile(const char* path, const char* context) override
    {
        return m_presets.SavePresetFile(path, context);
    }
    [[nodiscard]] bool LoadPresetFile(const char* path, const char* context) override
    {
        return m_presets.LoadPresetFile(path, context);
    }
    [[nodiscard]] bool SaveUserDefault() override { return m_presets.SaveUserDefault(); }
    bool LoadInitPreset() override { return m_presets.LoadInitPreset(); }
    void ClearUserDefault() override { m_presets.ClearUserDefault(); }
    // The presets themselves: banks, steps and the current preset's bank and index.
    [[nodiscard]] CPluginPresets& GetPluginPresets() { return m_presets; }
    [[nodiscard]] const CPluginPresets& GetPluginPresets() const { return m_presets; }

    // Any thread: the switches of MIDI preset control that the state document carries.
    void SetProgramChangeChannel(int channel);
    [[nodiscard]] bool IsCycleInBankEnabled() const { return m_presets.CycleInBank().load(); }
    void SetCycleInBankEnabled(bool enabled) { m_presets.CycleInBank().store(enabled); }
    // Any thread: the chosen I/O configuration (-1: the DSP core's default), when the features
    // allow choosing one; listeners are told of a change.
    [[nodiscard]] int GetSelectedIOConfig() const { return m_selectedIOConfig.load(); }
    void SetSelectedIOConfig(int index);
    [[nodiscard]] Core::IEventProvider& GetSelectedIOConfigEvents() { return m_selectedIOConfigEvent; }
    // The object under whose name the MIDI controller settings are saved; its metadata item
    // "locked" keeps a preset from changing them.
    [[nodiscard]] const DataModel::IConstObjectInfo& GetMIDIControllerInfo() const { return m_midiControllerInfo; }
    // Main thread: the undo history, incremental snapshots of the state document ("Undo").
    [[nodiscard]] Serialization::CIncrementalHistoryManager& GetUndoHistory() { return m_undoHistory; }
    // Any thread: whether a state document is being read.
    [[nodiscard]] bool IsLoadingState() const { return m_stateBeingLoaded.load(); }

    // Any thread.
    [[nodiscard]] double GetCpuLoad() const override;
    [[nodiscard]] double GetMaxCpuLoad() const override;
    void SetConnected(bool connected) override { m_connected.store(connected); }
    [[nodiscard]] bool IsConnected() const { return m_connected.load(); }
    [[nodiscard]] double GetSampleRate() const { return m_sampleRate.load(); }
    [[nodiscard]] int GetMaxBlockSize() const { return m_maxBlockSize.load(); }
    [[nodiscard]] int GetLatency() const { return m_latency.load(); }
    [[nodiscard]] int GetInputChannelsCount() const { return m_inputChannels.load(); }
    [[nodiscard]] int GetOutputChannelsCount() const { return m_outputChannels.load(); }
    [[nodiscard]] int GetInputBussesCount() const { return m_inputBusses.load(); }
    [[nodiscard]] int GetOutputBussesCount() const { return m_outputBusses.load(); }
    // The configuration index of the last preparation (-1: the DSP core's default).
    [[nodiscard]] int GetIOConfigurationIndex() const { return m_ioConfigurationIndex.load(); }
    // Fired on the preparing thread, under the processing lock, after the DSP core was prepared
    // again for a new IO configuration. Main thread (listener registration).
    [[nodiscard]] Core::IEventProvider& GetIOChangedEvents() { return m_ioChangedEvent; }
    [[nodiscard]] bool IsProcessingActive() const { return m_processingActive.load(); }
    [[nodiscard]] bool IsPrepared() const { return m_prepared.load(); }
    [[nodiscard]] bool IsDisconnected() const { return m_disconnected; }
    // -1: none; 0: any channel; 1 to 16.
    [[nodiscard]] int GetProgramChangeChannel() const { return m_programChangeChannel.load(); }
    // Main thread: whether the global default CC settings are followed.
    void SetUseGlobalCCSettings(bool inputs, bool outputs);

    // Main thread: a new custom property over the DSP core's persistent state, owned by the caller
    // (the GUI is offered it only when the DSP core has such a state).
    [[nodiscard]] std::unique_ptr<CDSPStateProperty> CreateDSPStateProperty();
    [[nodiscard]] bool HasPersistentState() const { return m_hasPersistentState; }

    // Main thread: accessors for the face and the other parts of the core.
    [[nodiscard]] DSP::IFilter* GetDSPCore() { return m_dsp; }
    [[nodiscard]] const DSP::IFilter* GetDSPCore() const { return m_dsp; }
    // Null when the plug-in has no interface of its own.
    [[nodiscard]] ICustomPluginGUI* GetCustomGUI() { return m_gui.get(); }
    // Any thread: the parameters the face bound (index 0 "Bypass"); null before the binding and
    // after DisconnectAll.
    [[nodiscard]] CParams* GetBoundParams() { return m_boundParams.load(); }
    // Audio thread: the bypass manager that runs the DSP core.
    [[nodiscard]] DSP::CFilterBypassManager& GetBypassManager() { return m_bypass; }
    // Audio thread: where the DSP core's loopback MIDI waits when the caller gives no target.
    [[nodiscard]] MIDI::IMIDITarget& GetLoopbackMIDI() { return m_loopback; }
    // Audio thread: no allocation within events' capacity, no lock. The queued MIDI input (what
    // the interface and other non-audio sources sent) that falls inside a block of samples:
    // appended to events in time order; the later events stay queued, moved back by samples.
    // True when it appended any.
    bool TakeQueuedMIDIInput(Core::Array<MIDI::CMIDIEvent>& events, int samples) noexcept
    {
        // Nearly always none waits: a load instead of a call.
        return HasLoopbackMIDI() && PullLoopbackMIDI(events, samples);
    }
    // The plug-in side of the private extension between Lumbra's hosts and its plug-ins. command
    // 0 writes the extension level (4 bytes), 1 takes the host's level (4 bytes), 2 and 3 begin
    // and end a state change (nested), 4 passes an editor zoom factor (an 8-byte double), 5
    // writes the bypass state (4 bytes). 1 when the command was accepted, 0 for a wrong size, a
    // null pointer or another command. Not the audio thread; 2 and 3 on one thread.
    [[nodiscard]] int32_t HandleExtension(int32_t command, void* data, int32_t* size);
    // Main thread: the host's name for the track the plug-in sits on (null: none). Nothing in
    // this product uses it.
    void SetHostTrackName(const char* name) { (void)name; }
    static constexpr int32_t kExtensionLevel = 2;

    // Audio thread: no allocation within events' capacity, no lock. Appends the waiting loopback
    // events earlier than samples to events (in time order) and keeps the later ones, moved back
    // by samples, for the next blocks; true when it appended any.
    bool PullLoopbackMIDI(Core::Array<MIDI::CMIDIEvent>& events, int samples) noexcept;
    [[nodiscard]] const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const
    {
        return m_inputParamsInfo;
    }
    [[nodiscard]] const std::string& GetInstanceName() const { return m_name; }
    [[nodiscard]] CMIDIController& GetMIDIController() { return m_midiController; }
    [[nodiscard]] CGestureTimers& GetGestureTimers() { return m_gestureTimers; }
    // Null until the binding.
    [[nodiscard]] CMIDIControl* GetMIDIControl() { return m_midiControl.get(); }
    [[nodiscard]] DataModel::CMTCapture& GetGestureCapture() { return m_gestures.GetCapture(); }
    [[nodiscard]] CAudioPluginModel& GetPluginModel() { return m_model; }
    [[nodiscard]] CStringInputFactories& GetInputStrings() { return m_inputStrings; }
    [[nodiscard]] const CStringInputFactories& GetInputStrings() const { return m_inputStrings; }
    [[nodiscard]] CCustomPropertyInputFactories& GetInputCustomProperties() { return m_inputCustomProperties; }
    [[nodiscard]] CCurveInputFactories& GetInputCurves() { return m_inputCurves; }
    [[nodiscard]] CSurfaceInputFactories& GetInputSurfaces() { return m_inputSurfaces; }
    [[nodiscard]] CMTLentInfoParams& GetPrivateInputParams() { return m_privateInputs; }
    [[nodiscard]] CMTLentInfoParams& GetPrivateOutputParams() { return m_privateOutputs; }
    [[nodiscard]] CStringOutputFactories& GetOutputStrings() { return m_outputStrings; }
    [[nodiscard]] const CAudioPluginFeatures& GetFeatures() const { return m_features; }
    [[nodiscard]] Core::IEventProvider& GetStateChangedEventProvider() { return m_stateChangedEvent; }
    // The DSP core's own output synchronisation, else the internals' (found at construction and at
    // each preparation).
    [[nodiscard]] DSP::IOutputDataSync& GetOutputDataSync() { return *m_blockSync; }
    // Audio thread: whether loopback MIDI waits for the next block.
    [[nodiscard]] bool HasLoopbackMIDI() const { return m_loopback.GetCount() > 0; }
    [[nodiscard]] const Containers::IConstValueVector<double>& GetRiseSlopes() const { return m_blockInputs.GetRiseSlopes(); }
    [[nodiscard]] const Containers::IConstValueVector<double>& GetFallSlopes() const { return m_blockInputs.GetFallSlopes(); }
    [[nodiscard]] CSharedMessageLoopThread& GetMessageLoopHolder() { return m_loop; }
    // Any thread: where the internals run their timers, and the invoker of the main thread (null
    // when there is none).
    [[nodiscard]] System::ITimerProvider& GetTimerProvider() { return *m_timers; }
    [[nodiscard]] System::IThreadInvoker* GetMainThreadInvoker() { return m_mainThread; }
    // Any thread: the record's product information, null when it gave none.
    [[nodiscard]] const DSP::IConstFilterProductInfo* GetOwnProductInfo() const { return m_productInfo.get(); }
    // Main thread: what the interface and the models read; empty before the binding and after
    // DisconnectAll.
    [[nodiscard]] const CGUIConnections& GetGUIConnections() const { return m_guiConnections; }
    // Main thread: the "display_name" item of DSP input (or output) parameter index; null when it
    // has none. Valid until DisconnectAll.
    [[nodiscard]] const DataModel::IConstCaptureString* GetDisplayNameItem(bool output, int index) const
    {
        return m_steering.GetDisplayNameItem(output, index);
    }
    // Any thread: whether a display name changed since the last call.
    [[nodiscard]] bool TakeDisplayNameChanged() { return m_steering.TakeDisplayNameChanged(); }

    // Timer thread (the shared message-loop thread): the idle take-over at every tick and the
    // clean-up of replaced input values at every second one.
    void OnIdleTimer();
    void OnCleanupTimer();
    // The preset-request timer's work (on the timer thread, or posted to the main thread): loads
    // the preset a MIDI program change asked for, then the bank and preset steps of the triggers.
    void ApplyPendingPresetRequest();

private:
    // Timer thread: whether the MIDI control holds a program change or a step to apply.
    [[nodiscard]] bool HasPendingPresetWork();
    // Construction steps.
    void BuildBypassInfo();
    void BuildPrivateParams();
    // With the processing lock held, once the DSP core went: the private parameters and the input
    // and output objects let go of its records.
    void ForgetLentRecords();
    void ListenToInputObjects();
    void RegisterTimers();
    // Gives each input custom property's factory its initialiser (`CAudioPluginCustomPropertyInit`,
    // made by `CAudioCustomPropInitFactory` in the product's design).
    void AttachCustomPropertyInitializers();
    void BuildMIDIControllerInfo();
    void TakeGlobalSettings();
    void OnGlobalInputCCSettingsChanged();
    void OnGlobalOutputCCSettingsChanged();
    [[nodiscard]] DSP::CAudioInitInfo MakeAudioInitInfo() const;
    void RefreshCustomPropertyValues();
    // Block frame and preparation.
    void UpdateChannelCounts(const DSP::CProcessSetup& setup);
    [[nodiscard]] DSP::CProcessSetup WithSelectedIOConfiguration(const DSP::CProcessSetup& setup) const;
    void PrepareForNewIOConfiguration();
    // A change of the selected IO configuration (-1: the DSP core's default, heeded when the
    // features record allows the selection): after the first preparation the DSP core is prepared
    // again, then the IO-change events fire; every change counts as a state change.
    void OnSelectedIOConfigChanged();
    // After a state change ended: the preparation a selection made during it asked for.
    void PreparePendingIOConfiguration();
    // The input objects that changed reach the DSP core, under the state lock (and the DSP state
    // lock with a persistent state). The set-up waits for the locks; the idle step does not
    // (waitForLocks false: false, nothing applied, while a state change holds one): it runs on the
    // timer thread, which also runs the plug-in models' work that the change may be waiting for.
    bool ApplyInputPropertiesToDSP(bool waitForLocks);
    // Timer thread: never waits for a state change (the inputs wait for a later step).
    void IdleStep(int samples);
    // Reads the DSP core's latency (one virtual call); a change is published out of line.
    void RefreshLatency() noexcept
    {
        if (m_dsp == nullptr)
            return;
        const int latency = m_dsp->GetLatency();
        if (m_latency.load(std::memory_order_relaxed) != latency)
            PublishLatency(latency);
    }
    void PublishLatency(int latency) noexcept;
    // The steps of a block frame around the DSP core, audio thread or set-up alike: the CPU
    // meter's watch (out of line, only when it runs) and the latency.
    void StartBlockFrame() noexcept
    {
        if (!m_processingActive.load(std::memory_order_relaxed))
            m_processingActive.store(true);
        m_watchRunning = m_features.cpuMeterEnabled && m_connected.load(std::memory_order_relaxed);
        if (m_watchRunning)
            StartWatch();
    }
    VESK_HOT_PATH void StartWatch() noexcept;
    void FinishBlockFrame(int samples) noexcept
    {
        if (m_watchRunning)
            FinishWatch(samples);
        RefreshLatency();
        // The coarse reading: the take-over needs the block's end to a few milliseconds only.
        m_lastBlockEnd.store(m_clock.NowCoarse(), std::memory_order_relaxed);
    }
    VESK_HOT_PATH void FinishWatch(int samples) noexcept;
    // Audio thread, with a change pending: try-locks the state and takes the block's properties.
    const DSP::IConstFilterPropertiesVariations* TakeBlockInputProperties(int samples) noexcept;
    void FindOutputDataSync() noexcept;
    void RefreshOutputObjects() noexcept;
    void ApplyLoadedStateLocked() noexcept;
    void NotifyOutputObjects() noexcept;
    // State and listeners.
    void OnStateChangeBegun() override;
    void OnStateChangeEnding() override;
    void OnStateChangeEnded() override;
    void OnStateChanged();
    void OnStateChangedNoHostUpdate() { m_stateChangedEvent.Notify(); }
    void OnInputObjectChanged()
    {
        m_blockInputs.MarkInputChanged();
        Wake();
    }
    // The one timer's tick (timer thread).
    void OnIdleTick();
    // The watch's tick, at the moment the idle take-over falls due: it arms the idle tick, unless
    // a block came since; then it looks again at the moment that block makes (timer thread).
    void OnWatchTick();
    // Registers the watch's timer to run at the moment the idle take-over falls due, or removes it
    // (timer thread).
    void KeepWatch(bool watch);
    // The milliseconds since the last block frame ended, by the host clock's coarse reading (any
    // thread).
    [[nodiscard]] double GetMsSinceLastBlock() const noexcept;
    // At the end of a tick: arms the next tick, or lets the timers rest when nothing asks for
    // them (timer thread).
    void ArmNextTick();
    [[nodiscard]] bool StaysAwake();
    void OnPresetRequestTick();
    // The editor's state lock (null without an editor), taken before the state locks. Any thread.
    [[nodiscard]] Core::ILock* GetEditorLock() const;
    void RemoveInputListeners();
    // The table of what the interface reads, and its observable values.
    void FillGUIConnections(CParams& params, const COutputParams* outputs);
    void PublishValues();
    void OnGUITick();
    void UnbindParams();
    // Main thread (binding): the bound parameters' gestures reach the plug-in's gesture.
    void ListenToGestures(CParams& params, DataModel::Objects::CIndexedCaptureNotices* gestures);
    // State document steps.
    [[nodiscard]] bool WriteMIDIControllerPart(Serialization::IWriteDataStream& stream) const;
    [[nodiscard]] bool WriteProgramChangePart(Serialization::IWriteDataStream& stream) const;
    [[nodiscard]] bool WriteInputSections(Serialization::IWriteDataStream& stream) const;
    [[nodiscard]] bool WriteTrailingSections(Serialization::IWriteDataStream& stream) const;
    void ReadSelectedIOConfig(const Serialization::IReadDataStream& stream);
    void SetCaptures(bool capturing);
    [[nodiscard]] bool ReadMIDIControllerPart(const Serialization::IReadDataStream& stream);
    void ReadProgramChangePart(const Serialization::IReadDataStream& stream);
    void ReadInputSections(const Serialization::IReadDataStream& stream, int32_t version);
    [[nodiscard]] bool ReadDSPState(const Serialization::IReadDataStream& stream, int32_t version);
    void ReadTrailingSections(const Serialization::IReadDataStream& stream);
    // The presets' owner: the state document in preset files, the init preset's defaults and the
    // MIDI control told of the current preset.
    [[nodiscard]] bool WritePresetDocument(Serialization::IWriteDataStream& stream) const override;
    void ReadPresetDocument(const Serialization::IReadDataStream& stream) override;
    void ResetForInitPreset() override;
    void OnCurrentPresetMoved(int bank, int indexInBank) override;

    class CParamChangedCallback;

    // The DSP core (owned until DisconnectAll) and its bypass.
    DSP::IFilter* m_dsp;
    std::unique_ptr<ICustomPluginGUI> m_gui;
    DSP::CFilterBypassManager m_bypass;
    // "Bypass", then the DSP core's input parameters.
    CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo,
                                      Containers::IConstVector<DataModel::Objects::IConstParamInfo>>
        m_ownInputInfos;
    Containers::TConstVectorMux<DataModel::Objects::IConstParamInfo> m_inputParamsInfo;
    std::string m_name;
    CAudioPluginFeatures m_features;
    IStaticSettings& m_settings;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_useGlobalInputCC{true};
    std::atomic<bool> m_useGlobalOutputCC{true};
    std::atomic<int> m_programChangeChannel{-1};
    Core::TCommand<CAudioPluginInternalsBase> m_globalInputCCCommand{this,
                                                                     &CAudioPluginInternalsBase::OnGlobalInputCCSettingsChanged};
    Core::TCommand<CAudioPluginInternalsBase> m_globalOutputCCCommand{
        this, &CAudioPluginInternalsBase::OnGlobalOutputCCSettingsChanged};

    CSharedMessageLoopThread m_loop;
    System::ITimerProvider* m_timers;
    System::IThreadInvoker* m_mainThread;
    const DataModel::IHostClock& m_clock;
    CAudioPluginModel m_model;
    CMIDIController m_midiController;

    std::atomic<double> m_sampleRate{0.0};
    std::atomic<int> m_maxBlockSize{0};
    std::atomic<int> m_inputChannels{0};
    std::atomic<int> m_outputChannels{0};
    std::atomic<int> m_inputBusses{0};
    std::atomic<int> m_outputBusses{0};
    std::atomic<int> m_ioConfigurationIndex{-1};
    Core::CEventProvider m_ioChangedEvent;
    Core::TCommand<CAudioPluginInternalsBase> m_ioSelectedCommand{this, &CAudioPluginInternalsBase::OnSelectedIOConfigChanged};
    std::atomic<bool> m_ioPreparationPending{false};
    std::atomic<int> m_latency{0};
    mutable System::CMTEventProvider m_latencyEvent;
    // Written under the processing lock; the offline flag is also read by value initialisers.
    DSP::CProcessSetup m_lastSetup;
    std::atomic<bool> m_offline{false};

    CGestureTimers m_gestureTimers;
    MIDI::CBufferMIDITarget m_loopback{kLoopbackCapacity};
    CPluginCpuMeter m_cpuMeter;
    uint64_t m_blockStart = 0;
    bool m_watchRunning = false;

    // Locks, outer first (the processing lock is the frame's, then the editor's lock when there is
    // one, then the state-change lock around a whole read, then these).
    System::CCriticalSection m_stateLock;
    System::CCriticalSection m_dspCallLock;
    mutable System::CCriticalSection m_dspStateLock;
    bool m_hasPersistentState = false;
    // A DSP core that counts its state's revisions, and the count its state was last refreshed
    // at: the refresh of a block is skipped, lock and all, while the count stays there. Audio
    // thread (set-up holding it off may forget the count).
    const DSP::IPersistentStateRevision* m_stateRevisions = nullptr;
    uint32_t m_refreshedRevision = 0;
    bool m_refreshedRevisionKnown = false;
    CStateChangeNesting m_stateChanges{m_stateLock, *this};

    // Input objects of the DSP core.
    CStringInputFactories m_inputStrings;
    CCurveInputFactories m_inputCurves;
    CSurfaceInputFactories m_inputSurfaces;
    CCustomPropertyInputFactories m_inputCustomProperties;
    std::vector<std::unique_ptr<CCustomPropertyDelayLoadHandler>> m_delayLoadHandlers;
    // The state locks of hosted objects kept by a state read, one entry per custom property.
    std::vector<Core::ILock*> m_heldValueLocks;
    CMTLentInfoParams m_privateInputs;
    // Output objects of the DSP core, refreshed by the output synchronisation.
    CMTLentInfoParams m_privateOutputs;
    // What the synchronisation last handed each private output object.
    CSentOutputValues m_privateOutputsSent;
    // The DSP core's private output values as the dense list they mostly are (null for another
    // kind), cast once for the list it last handed over.
    const DSP::FilterValues::Params* m_privateValuesSeen = nullptr;
    const DSP::CDynamicParamsValues* m_privateDense = nullptr;
    CStringOutputFactories m_outputStrings;
    CCurveOutputFactories m_outputCurves;
    CSurfaceOutputFactories m_outputSurfaces;
    CCustomPropertyOutputFactories m_outputCustomProperties;

    // A DSP core that tells when its outputs stand as its last updates left them (null for one
    // that cannot tell), found once with the core.
    const DSP::IRestingOutputs* m_restingOutputs = nullptr;
    DSP::COutputDataSync m_outputSync;
    DSP::IOutputDataSync* m_blockSync = &m_outputSync;
    // m_blockSync is m_outputSync: a flag for the block's two questions.
    bool m_ownBlockSync = true;
    std::atomic<bool> m_outputSyncPending{false};
    // A refresh of the output objects has not been notified yet (the factories start refreshed).
    std::atomic<bool> m_outputObjectsRefreshed{true};

    // The DSP core's input values of each block (after the input objects it reads).
    CBlockInputProperties m_blockInputs{
        {m_boundParams, m_privateInputs, m_inputStrings, m_inputCurves, m_inputSurfaces, m_inputCustomProperties}, *m_dsp};

    // The metadata items that steer the internals ("self_plugin", "update_triggers", "display_name").
    CSteeringMetadataItems m_steering{m_inputCustomProperties, m_stateChangedCommand};

    // Listeners and commands.
    std::vector<std::unique_ptr<Core::ICommand>> m_listeners;
    // One per bound parameter (sized once, never moved while they listen).
    std::vector<CParamChangedCallback> m_paramCallbacks;
    CGestureAggregate m_gestures;
    // Where the bound parameters' gestures are heard from (null: their own capture events).
    DataModel::Objects::CIndexedCaptureNotices* m_gestureNotices = nullptr;
    System::CMTEventProvider m_stateChangedEvent;
    Core::ICommand* m_hostUpdate = nullptr;
    Core::ICommand* m_outputsUpdated = nullptr;
    Core::TCommand<CAudioPluginInternalsBase> m_stateChangedCommand{this, &CAudioPluginInternalsBase::OnStateChanged};
    Core::TCommand<CAudioPluginInternalsBase> m_stateChangedNoHostCommand{this,
                                                                          &CAudioPluginInternalsBase::OnStateChangedNoHostUpdate};
    Core::TCommand<CAudioPluginInternalsBase> m_inputChangedCommand{this, &CAudioPluginInternalsBase::OnInputObjectChanged};
    Core::TCommand<CAudioPluginInternalsBase> m_idleCommand{this, &CAudioPluginInternalsBase::OnIdleTick};
    Core::TCommand<CAudioPluginInternalsBase> m_watchCommand{this, &CAudioPluginInternalsBase::OnWatchTick};
    Core::TCommand<CAudioPluginInternalsBase> m_applyPresetRequestCommand{this,
                                                                          &CAudioPluginInternalsBase::ApplyPendingPresetRequest};
    std::atomic<bool> m_cleanupRegistered{false}; // read by the timer's ticks
    bool m_timersRegistered = false;
    uint32_t m_timerTicks = 0; // timer thread
    // Ticking: the idle tick armed its next tick. Watching: only the host processes, and the watch
    // looks at the moment the idle take-over would fall due. Resting: the last tick found nothing
    // to do and armed no other. A wake out of either of the last two signals the timers; a block
    // wakes only a rest.
    enum class ETickState : uint8_t { kTicking, kWatching, kResting };
    std::atomic<ETickState> m_tickState{ETickState::kTicking};
    // Timer thread: the watch's timer is registered.
    bool m_watchRegistered = false;
    std::atomic<bool> m_wakeRequested{true};
    std::atomic<bool> m_editorOpen{false};
    // Ticks left before the timers may rest (timer thread).
    int m_ticksBeforeRest = 0;
    static constexpr int kTicksAwakeAfterWake = 1000 / kIdlePeriodMs;

    // The block frame.
    CProcessingGate m_processingLock;
    std::atomic<bool> m_blockSeen{false};
    std::atomic<bool> m_processingActive{false};
    int m_idleTicks = 0; // timer thread
    // Where the last block frame ended, in host clock ticks (coarse reading); written by the frame,
    // read by the timer thread.
    std::atomic<uint64_t> m_lastBlockEnd{0};
    // Set by the binding under the processing lock; read by the timer thread too.
    std::atomic<CParams*> m_boundParams{nullptr};
    // MIDI control of the bound parameters, built by the binding.
    std::unique_ptr<CMIDIControl> m_midiControl;
    CConstMTCaptureParams m_noOutputs{0};
    const COutputParams* m_boundOutputs = nullptr;
    bool m_disconnected = false;
    std::atomic<bool> m_stateBeingLoaded{false};
    std::atomic<bool> m_prepared{false};

    // State document: the lock around a whole read (outermost), the MIDI preset switches, the
    // selected I/O configuration, and a read DSP state that the next block applies.
    System::CCriticalSection m_stateChangeLock;
    // The object under whose name the MIDI controller settings are saved (metadata "locked").
    DataModel::CObjectInfo m_midiControllerInfo;
    std::atomic<int> m_selectedIOConfig{-1};
    System::CMTEventProvider m_selectedIOConfigEvent;
    std::atomic<bool> m_loadedStatePending{false};
    Serialization::CIncrementalHistoryManager m_undoHistory{this};

    // The presets (after the settings and the features they read).
    CPluginPresets m_presets{*this, m_settings, m_features};

    // What the interface reads (filled by the binding), the record's package information and
    // host-side object, and the observable faces of the process values and MIDI switches.
    CGUIConnections m_guiConnections;
    std::unique_ptr<CPackageInfo> m_packageInfo;
    std::unique_ptr<DSP::CFilterProductInfo> m_productInfo;
    void* m_hostObject = nullptr;
    Core::TCommand<CAudioPluginInternalsBase> m_guiTickCommand{this, &CAudioPluginInternalsBase::OnGUITick};
    TPublishedValue<int> m_publishedSelectedIOConfig{m_selectedIOConfig, [this](int index) { SetSelectedIOConfig(index); },
                                                     &m_selectedIOConfigEvent};
    TPublishedValue<int> m_publishedInputChannels{m_inputChannels};
    TPublishedValue<int> m_publishedOutputChannels{m_outputChannels};
    TPublishedValue<int> m_publishedInputBusses{m_inputBusses};
    TPublishedValue<int> m_publishedOutputBusses{m_outputBusses};
    TPublishedValue<int> m_publishedLatency{m_latency, {}, &m_latencyEvent};
    TPublishedValue<bool> m_publishedUseGlobalInputCC{
        m_useGlobalInputCC, [this](bool use) { SetUseGlobalCCSettings(use, m_useGlobalOutputCC.load()); }};
    TPublishedValue<bool> m_publishedUseGlobalOutputCC{
        m_useGlobalOutputCC, [this](bool use) { SetUseGlobalCCSettings(m_useGlobalInputCC.load(), use); }};
    TPublishedValue<int> m_publishedProgramChangeChannel{m_programChangeChannel,
                                                         [this](int channel) { SetProgramChangeChannel(channel); }};
    TPublishedValue<bool> m_publishedCycleInBank{m_presets.CycleInBank(), [this](bool cycle) { SetCycleInBankEnabled(cycle); }};
    TPublishedValue<double> m_publishedSampleRate{m_sampleRate};
    TPublishedValue<int> m_publishedMaxBlockSize{m_maxBlockSize};
};

} // namespace Vesk::Audio::Plugin
