#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/pluginhost/common/CPostGuard.h"
#include "audio/pluginhost/vst3/CVST3MIDITarget.h"
#include "audio/pluginhost/vst3/IQVAExtensionInterface.h"
#include "audio/pluginhost/vst3/IThreadUpdateNotifier.h"
#include "framework/core/core/Array.h"
#include "framework/core/events/TCommand.h"
#include "platform/vst3/Vst3Controller.h"
#include "plugins/vst3/CVST3ProductEntry.h"

namespace VeskExt::VST3Plugin {

class CVST3Controller;

// One instance of the plug-in as a VST3 host creates it: the component and the audio processor
// in one object, with its edit controller handed out by queryInterface. It owns a whole plug-in
// core and maps the VST3 model onto it: buses and speaker arrangements onto the core's IO
// configurations, set-up and activation onto its preparation, the component state onto its
// state document, latency and tail onto the host's restart requests, and each process call
// onto blocks of the core's processor.
//
// Host calls arrive on the host's main thread, process on its audio thread. Host notifications
// (restart requests, parameter edits made off the update thread) wait in atomic flags for a
// 20 ms timer, which hands them to the core's main-thread invoker (or runs them itself when the
// core has none); those still waiting there when the plug is destroyed do nothing. No entry lets an exception out: every one
// answers a result code.
class CVST3Plug : public Steinberg::Vst::IComponent,
                  public Steinberg::Vst::IAudioProcessor,
                  public Steinberg::Vst::IProcessContextRequirements,
                  public Steinberg::Vst::ChannelContext::IInfoListener,
                  public Vesk::Audio::VST3Host::IThreadUpdateNotifier,
                  public Vesk::Audio::VST3Host::IQVAExtensionInterface {
public:
    static constexpr int kTimerPeriodMs = 20;
    static constexpr int kMIDIEventsCapacity = 2048;
    // The largest state a host may hand back (its length comes from the host's project).
    static constexpr Steinberg::int32 kMaxStateSize = 64 << 20;
    // The block size assumed when the host announces none.
    static constexpr int kDefaultMaxBlockSize = 4096;
    // How much audio passes between two reads of the core's tail (about 20 ms at 48 kHz).
    static constexpr int kTailRefreshSamples = 1024;
    // The most pieces one host event gives (a data event is cut into 4-byte pieces; a longer one
    // is cut short).
    static constexpr int kMaxPiecesPerEvent = 256;

    struct CBusRecord {
        Steinberg::Vst::BusInfo info{};
        Steinberg::Vst::SpeakerArrangement arrangement = 0;
        bool active = false;
    };
    // Where a stream of the core meets the host: its bus and its channel there. A stream past
    // every bus, or on a bus without a record or not active, has bus kNoBus.
    struct CStreamSource {
        int bus = 0;
        int channel = 0;
    };
    static constexpr int kNoBus = 0x7fffffff;

    // Main thread: a new instance with one reference; null when the core cannot be built.
    [[nodiscard]] static CVST3Plug* Create(const CVST3ProductEntry& entry) noexcept;

    // FUnknown (every face).
    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override;
    Steinberg::uint32 addRef() override;
    Steinberg::uint32 release() override;

    // IComponent (main thread).
    Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult terminate() override;
    Steinberg::tresult getControllerClassId(Steinberg::TUID classId) override;
    Steinberg::tresult setIoMode(Steinberg::int32 mode) override;
    Steinberg::int32 getBusCount(Steinberg::int32 type, Steinberg::int32 dir) override;
    Steinberg::tresult getBusInfo(Steinberg::int32 type, Steinberg::int32 dir, Steinberg::int32 index,
                                  Steinberg::Vst::BusInfo& bus) override;
    Steinberg::tresult getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo, Steinberg::Vst::RoutingInfo& outInfo) override;
    Steinberg::tresult activateBus(Steinberg::int32 type, Steinberg::int32 dir, Steinberg::int32 index,
                                   Steinberg::TBool state) override;
    Steinberg::tresult setActive(Steinberg::TBool state) override;
    Steinberg::tresult setState(Steinberg::IBStream* state) override;
    Steinberg::tresult getState(Steinberg::IBStream* state) override;

    // IAudioProcessor (main thread; process on the audio thread).
    Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                          Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
    Steinberg::tresult getBusArrangement(Steinberg::int32 dir, Steinberg::int32 index,
                                         Steinberg::Vst::SpeakerArrangement& arr) override;
    Steinberg::tresult canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 getLatencySamples() override;
    Steinberg::tresult setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 getTailSamples() override;

    // IProcessContextRequirements: every field of the context.
    Steinberg::uint32 getProcessContextRequirements() override { return 2047; }
    // IInfoListener (main thread): the track's name goes to the core.
    Steinberg::tresult setChannelContextInfos(Steinberg::Vst::IAttributeList* list) override;

    // IThreadUpdateNotifier (any thread).
    [[nodiscard]] bool IsUpdateThread() const override;
    void RequestUpdate() override
    {
        m_updateRequested.store(1);
        GetInternals().Wake();
    }

    // IQVAExtensionInterface (main thread).
    Steinberg::int32 Handle(Steinberg::int32 command, void* data, Steinberg::int32* size) override;

    // Main thread: the core's editor (null when the product has no GUI).
    [[nodiscard]] Vesk::Audio::Plugin::IPluginEditor* GetCoreEditor() { return m_plugin->GetEditor(); }
    [[nodiscard]] Vesk::Audio::Plugin::CAudioPluginInternalsBase& GetInternals() { return m_plugin->GetInternals(); }
    [[nodiscard]] Vesk::Audio::Plugin::CCoreProcessor& GetCoreProcessor() { return m_plugin->GetCoreProcessor(); }
    [[nodiscard]] CVST3Controller& GetController() { return *m_controller; }
    [[nodiscard]] const std::vector<CBusRecord>& GetInputBuses() const { return m_inputBuses; }
    [[nodiscard]] const std::vector<CBusRecord>& GetOutputBuses() const { return m_outputBuses; }
    [[nodiscard]] const Vesk::Audio::Plugin::ProcessSetup& GetCurrentSetup() const { return m_setup; }
    // How many times the core was prepared.
    [[nodiscard]] int GetPreparationCount() const { return m_preparations; }

    // The timer's work (on the timer thread; public for tests).
    void OnTimer();

private:
    explicit CVST3Plug(const CVST3ProductEntry& entry);
    virtual ~CVST3Plug();
    CVST3Plug(const CVST3Plug&) = delete;
    CVST3Plug& operator=(const CVST3Plug&) = delete;

    // Buses (CVST3PlugBuses.cpp).
    void SizeBusArrays();
    void FillBuses(int configIndex);
    void ComputeChannelTotals();
    [[nodiscard]] int ConfigCount() const;
    [[nodiscard]] const Vesk::Audio::DSP::IIOConfiguration& Config(int index) const;
    // Set-up.
    void ApplyPreparationRule();
    void OnIOConfigurationChanged();
    // Main thread (or the preparing thread): the stream sources for the current bus channels
    // and activations, written in place.
    void RefreshStreamSources() noexcept;
    // Timer work on the update thread.
    // Runs notification on the core's main-thread invoker (at once without one, or when it
    // refuses); a plug destroyed first leaves it undone.
    void Post(void (CVST3Plug::*notification)());
    void NotifyLatencyChanged();
    void NotifyParamTitlesChanged();
    void FlushParamNotifications();
    void MarkDirty();
    // Main thread: the factory preset a block chose through "Factory Preset".
    void LoadRequestedProgram();
    // Any thread: the core's state changed (the host hears of it from the timer).
    void OnStateChanged()
    {
        m_dirtyRequested.store(1);
        GetInternals().Wake();
    }
    void OnDSPChanged(int samples);
    // Processing (CVST3PlugProcess.cpp).
    void ApplyParameterChanges(Steinberg::Vst::IParameterChanges& changes, bool& sort) noexcept;
    void AddParameterMIDI(Steinberg::Vst::ParamID id, Steinberg::int32 offset, double value, bool& sort) noexcept;
    // The first count events of the host's list (count as the list tells it).
    void AddInputEvents(Steinberg::Vst::IEventList& events, Steinberg::int32 count) noexcept;
    void AppendEvent(const Vesk::Audio::MIDI::CMIDIEvent& event) noexcept;
    void ProcessSlice(Steinberg::Vst::ProcessData& data, int start, int length,
                      const Vesk::Audio::DSP::ITransportInfo* transport) noexcept;
    void BindInputs(Steinberg::Vst::ProcessData& data, int start, int length) noexcept;
    void BindOutputs(Steinberg::Vst::ProcessData& data, int start, int length) noexcept;
    // Audio thread: the output parameters whose MIDI controller setting has automation on reach
    // the host as edits from this block on.
    void FollowOutputAutomation() noexcept;
    void FinishOutputs(Steinberg::Vst::ProcessData& data) noexcept;
    // Steps of FinishOutputs: a core without outputs hands the host's inputs back; one with
    // outputs zeroes and flags the channels of a bus from covered on.
    void PassInputsThrough(Steinberg::Vst::ProcessData& data) noexcept;
    static void ClearUncovered(Steinberg::Vst::AudioBusBuffers& out, int covered, int n) noexcept;

    std::unique_ptr<Vesk::Audio::Plugin::CAudioPluginFromCore> m_plugin;
    CVST3Controller* m_controller = nullptr;
    std::atomic<Steinberg::uint32> m_refs{1};
    // The core's tail as last read: at preparation, then every kTailRefreshSamples of audio (the
    // read walks the whole filter chain, too much for every small block). Written on the audio
    // thread, read by the host on any.
    std::atomic<Steinberg::int32> m_tail{0};
    int m_tailCountdown = 0;
    // The core's awakenings at the last reading of its tail (CCoreProcessor::RestedSince).
    uint32_t m_tailAwakenings = 0;
    std::atomic<Steinberg::int32> m_latency{0};
    std::atomic<Steinberg::int32> m_latencyChanged{0};
    std::atomic<Steinberg::int32> m_updateRequested{0};
    std::atomic<Steinberg::int32> m_dirtyRequested{0};
    // The "Factory Preset" value a block set (audio thread), and whether it waits for the timer.
    std::atomic<double> m_requestedProgram{0.0};
    std::atomic<Steinberg::int32> m_programRequested{0};
    std::vector<CBusRecord> m_inputBuses;
    std::vector<CBusRecord> m_outputBuses;
    std::vector<Vesk::Audio::DSP::CAudioStream> m_inputStreams;
    std::vector<Vesk::Audio::DSP::CAudioStream> m_outputStreams;
    std::vector<std::vector<float>> m_scratch;
    // The channel count of each bus of the current IO configuration, in each direction (set with
    // the stream arrays).
    std::vector<int> m_inputBusChannels;
    std::vector<int> m_outputBusChannels;
    // The source of each stream, one per stream (set with the stream arrays, refreshed when a
    // bus is activated), so that a block binds its streams in one pass instead of walking the
    // buses and their records.
    std::vector<CStreamSource> m_inputSources;
    std::vector<CStreamSource> m_outputSources;
    float m_zeroSample = 0.0f;
    Vesk::Core::TCommand<CVST3Plug> m_timerCommand{this, &CVST3Plug::OnTimer};
    Vesk::Core::TCommand<CVST3Plug> m_ioChangedCommand{this, &CVST3Plug::OnIOConfigurationChanged};
    Vesk::Core::TCommand<CVST3Plug> m_stateChangedCommand{this, &CVST3Plug::OnStateChanged};
    double m_sampleRate = 0.0;
    Vesk::Audio::Plugin::ProcessSetup m_setup;
    Vesk::Audio::Plugin::ProcessSetup m_preparedSetup;
    double m_preparedRate = 0.0;
    int m_preparations = 0;
    int m_maxBlock = kDefaultMaxBlockSize;
    // A block's events and a slice's: room for kMIDIEventsCapacity each, whose events are made
    // only as a block uses them (the room of an instance that never sees MIDI stays unwritten).
    Vesk::Core::Array<Vesk::Audio::MIDI::CMIDIEvent> m_blockMIDI{nullptr, true};
    Vesk::Core::Array<Vesk::Audio::MIDI::CMIDIEvent> m_sliceMIDI{nullptr, true};
    Vesk::Audio::MIDI::CBufferMIDITarget::ConstView m_sliceView{&m_sliceMIDI};
    Vesk::Audio::MIDI::CMIDIEvent m_scratchEvent;
    std::array<Vesk::Audio::MIDI::CMIDIEvent, kMaxPiecesPerEvent> m_pieces;
    Vesk::Audio::VST3Host::CVST3MIDITarget m_midiOutput{nullptr};
    Vesk::System::ITimerProvider* m_timers = nullptr;
    Vesk::Audio::PluginHost::CPostGuard m_posts;
    bool m_active = false;
};

} // namespace VeskExt::VST3Plugin
