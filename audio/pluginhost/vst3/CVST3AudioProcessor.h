#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/vst3/CVST3HostParamsAdapter.h"
#include "audio/pluginhost/vst3/CVST3MIDITarget.h"
#include "audio/pluginhost/vst3/CVST3ProcessLists.h"
#include "audio/pluginhost/vst3/IThreadUpdateNotifier.h"
#include "audio/pluginhost/vst3/TVST3Ptr.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CLockableBool.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/CMessageLoopThread.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/TSingletonInstance.h"
#include "platform/vst3/Vst3Controller.h"

namespace Vesk::Audio::VST3Host {

// The processor of a hosted VST3 plug-in: discovers the bus layouts the plug-in accepts (once per
// class and process), prepares it, runs it block by block with parameter changes and MIDI, and
// keeps feeding it parameter changes from a shared message-loop thread while the host does not
// process. Set-up calls (Prepare, Start, Stop, Reset, Release) and Process are serialised by the
// processing lock, which the tick only tries.
class CVST3AudioProcessor : public Plugin::IAudioProcessor, public IThreadUpdateNotifier {
public:
    // The most buses per direction and kind, and channels per bus, taken from a plug-in.
    static constexpr Steinberg::int32 kMaxBuses = 64;
    static constexpr Steinberg::int32 kMaxChannels = 64;
    static constexpr int kEventCapacity = 4096;
    static constexpr int kSliceLength = 1024;
    static constexpr int kTickMs = 150;
    static constexpr int kPollMs = 20;

    // One bus of a configuration's table: whether it is active and its speaker arrangement.
    struct BusSetting {
        bool active = false;
        Steinberg::Vst::SpeakerArrangement arrangement = 0;
    };

    CVST3AudioProcessor(Steinberg::Vst::IAudioProcessor* processor, Steinberg::Vst::IComponent* component,
                        Steinberg::Vst::IEditController* controller, std::string classIdHex);
    ~CVST3AudioProcessor() override;
    CVST3AudioProcessor(const CVST3AudioProcessor&) = delete;
    CVST3AudioProcessor& operator=(const CVST3AudioProcessor&) = delete;

    // Set-up only: reads parameters and buses and starts the timers. False when the plug-in's
    // answers are impossible (too many buses, channels or parameters); the processor must then
    // be released without use.
    [[nodiscard]] bool Init();
    // Set-up only: stops the timers and lets go of the plug-in's interfaces.
    void Release();
    // Set-up only: where pending controller writes are posted (none: they wait for
    // WritePendingToController).
    void SetMainThreadInvoker(System::IThreadInvoker* invoker) { m_mainInvoker = invoker; }

    // Any thread.
    const DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Any thread.
    const DSP::IIOConfiguration& GetIOConfiguration() const override;
    // Any thread.
    int32_t GetTailSize() const override;
    // Any thread.
    int32_t GetLatency() const override;
    // Set-up only (not while processing).
    void Prepare(const Plugin::ProcessSetup& setup, double sampleRate) override;
    // Set-up only (not while processing).
    void Start() override;
    // Audio thread: no allocation (blocks up to the prepared size); takes the processing lock,
    // which the idle tick only ever tries.
    void Process(const DSP::CProcessData& data) noexcept override;
    // Set-up only (not while processing).
    void Reset() override;
    // Set-up only (not while processing).
    void Stop() override;
    // Any thread.
    void SetBypass(bool bypass) override;
    bool IsBypassed() const override { return m_bypassed.load(std::memory_order_acquire); }
    Core::IEventProvider* GetBypassEvents() override { return &m_bypassEvents; }
    void SetParamValue(int32_t index, double value) override;
    CParamsVector* GetParams() override { return &m_params; }
    const CParamsVector* GetParams() const override { return &m_params; }

    // Any thread.
    bool IsUpdateThread() const override;
    // Any thread.
    void RequestUpdate() override { m_outputUpdateRequested.store(true, std::memory_order_release); }

    // Set-up only (main thread): takes the controller's current values as the host's and as
    // already sent, after the plug-in loaded a state.
    void SyncFromController();
    // Main thread.
    void WritePendingToController() { m_params.WritePendingToController(); }
    [[nodiscard]] CVST3HostParamsAdapter& GetParamsAdapter() { return m_params; }
    // Notified every tick on the message-loop thread.
    [[nodiscard]] Core::IEventProvider& GetTickEvents() { return m_tickEvents; }
    // The bus table of configuration index (inputs first, then outputs).
    [[nodiscard]] const std::vector<BusSetting>& GetBusTable(int index) const { return m_busTable[static_cast<size_t>(index)]; }
    [[nodiscard]] int GetBypassParamIndex() const { return m_bypassIndex; }
    [[nodiscard]] int GetProgramChangeParam(int channel) const { return m_programChange[static_cast<size_t>(channel)]; }

    // The tick and the update poll (run by the shared message-loop thread; public for tests).
    void Tick();
    void PollUpdates();

    // The default speaker arrangement of a channel count.
    static Steinberg::Vst::SpeakerArrangement DefaultArrangement(int channels);

private:
    // Buses and configurations (CVST3AudioProcessorBuses.cpp).
    [[nodiscard]] bool ReadBusCounts();
    void DiscoverConfigurations();
    void AddDefaultConfiguration();
    void ProbeArrangements(int mainIn, int mainOut, int auxIn, int auxOut);
    void RecordConfiguration(const std::vector<Steinberg::Vst::SpeakerArrangement>& arrangements, int activeIns, int activeOuts);
    [[nodiscard]] bool StoreConfiguration(const DSP::CIOConfiguration& configuration, const std::vector<BusSetting>& table);
    void FinishDescription();
    void ReadProgramChangeAndBypass();

    // Preparation (CVST3AudioProcessor.cpp).
    void ActivateBuses(int direction, int channelLimit);
    int ChooseConfiguration(const Plugin::ProcessSetup& setup);

    // Blocks (CVST3AudioProcessorProcess.cpp).
    bool QueueChangedParameters();
    void ProcessParamsOnly(Steinberg::Vst::ProcessContext* context);
    void RunHostBypass(const DSP::CProcessData& data, bool paramsQueued);
    void FeedDelay(const DSP::CProcessData& data, bool toOutputs);
    // One slice of the block (at most the prepared size): the plug-in's channels pointed at the
    // streams, or at the work buffers (which hold a slice) where a stream cannot be handed over.
    void MapInputs(const DSP::CProcessData& data, int32_t start, int32_t length);
    void MapOutputs(const DSP::CProcessData& data, int32_t start);
    // The slice's outputs the plug-in wrote into the work buffers, copied to their streams.
    void CopySliceBack(const DSP::CProcessData& data, int32_t start, int32_t length);
    void FillContext(const DSP::CProcessData& data);
    void AdvanceContext(int32_t samples);
    bool SendSliceMIDI(const MIDI::IConstMIDIEvent& event);
    bool SendMappedController(int32_t offset, int channel, int controller, double value);
    bool SendProgramChange(int32_t offset, int channel, int program);
    void DeliverOutputEvents(const DSP::CProcessData& data, int32_t sliceStart);
    void ApplyOutputParameterChanges();
    // The outputs the plug-in does not feed.
    void CopyBack(const DSP::CProcessData& data);
    void CallPlugin(Steinberg::Vst::ProcessData& processData);

    void OnBypassParamChanged();

    TVST3Ptr<Steinberg::Vst::IAudioProcessor> m_processor;
    TVST3Ptr<Steinberg::Vst::IComponent> m_component;
    TVST3Ptr<Steinberg::Vst::IEditController> m_controller;
    TVST3Ptr<Steinberg::Vst::IMidiMapping> m_midiMapping;
    std::string m_classId;
    CVST3HostParamsAdapter m_params;

    CVST3EventList m_inputEvents{kEventCapacity};
    CVST3EventList m_outputEvents{kEventCapacity};
    std::unique_ptr<CVST3ParameterChanges> m_inputChanges;
    std::unique_ptr<CVST3ParameterChanges> m_outputChanges;
    CVST3MIDITarget m_midiTarget{&m_inputEvents};
    std::vector<MIDI::CMIDIEvent> m_outputMIDI;

    Steinberg::int32 m_busCount[2][2] = {{0, 0}, {0, 0}};          // [media][direction]
    std::vector<Steinberg::Vst::AudioBusBuffers> m_buffers[2];     // processing
    std::vector<Steinberg::Vst::AudioBusBuffers> m_nullBuffers[2]; // parameter-only calls
    std::vector<std::vector<float*>> m_channelPointers[2];
    std::vector<std::vector<float*>> m_nullPointers[2];
    int m_totalChannels[2] = {0, 0};

    DSP::CProcessInfo m_processInfo;
    std::vector<std::vector<BusSetting>> m_busTable;
    std::vector<DSP::CIOConfiguration> m_probed;
    int m_chosenConfiguration = -1;

    std::array<int, 16> m_programChange{};
    int m_bypassIndex = -1;
    std::atomic<bool> m_bypassed{false};
    std::atomic<bool> m_suppressBypassNotification{false};
    std::vector<std::vector<float>> m_delay;
    size_t m_delayPosition = 0;
    int32_t m_delayLength = 0;
    std::vector<DSP::CDynamicAudioStream> m_work;
    std::vector<char> m_outputDirect;

    double m_sampleRate = 44100.0;
    int32_t m_maxBlock = 0;
    Steinberg::int32 m_processMode = Steinberg::Vst::kRealtime;
    std::unique_ptr<double[]> m_lastSent;
    // The parameters' change count at the last scan (audio thread).
    uint64_t m_scannedChanges = ~uint64_t(0);
    Steinberg::Vst::ProcessContext m_context{};

    System::CLockableBool m_processing;
    std::atomic<bool> m_processedSinceTick{false};
    std::atomic<bool> m_audioOwnsPlugin{false};
    std::atomic<bool> m_prepared{false};
    std::atomic<bool> m_outputUpdateRequested{false};
    std::atomic<bool> m_mainPostPending{false};
    bool m_started = false;
    int m_idleTicks = 0;
    bool m_timersRunning = false;

    System::CMTEventProvider m_bypassEvents;
    System::CMTEventProvider m_tickEvents;
    Core::TCommand<CVST3AudioProcessor> m_tickCommand{this, &CVST3AudioProcessor::Tick};
    Core::TCommand<CVST3AudioProcessor> m_pollCommand{this, &CVST3AudioProcessor::PollUpdates};
    Core::TCommand<CVST3AudioProcessor> m_bypassCommand{this, &CVST3AudioProcessor::OnBypassParamChanged};
    Core::TSingletonInstance<System::CMessageLoopThread, CVST3AudioProcessor, System::CCriticalSection> m_loop;
    System::IThreadInvoker* m_mainInvoker = nullptr;
    std::shared_ptr<CVST3AudioProcessor*> m_self;
    std::thread::id m_mainThread;
};

} // namespace Vesk::Audio::VST3Host
