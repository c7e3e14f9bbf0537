#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/au/CAUHostParamsAdapter.h"
#include "audio/pluginhost/common/CHostBypassDelay.h"
#include "framework/core/system/CMTEventProvider.h"
#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Audio::AUHost {

// The processor of a hosted Audio Unit: describes the unit's input/output configurations,
// prepares it, and renders it block by block on the audio thread, feeding its inputs through
// render callbacks, passing MIDI, answering its tempo and transport callbacks, collecting its
// MIDI output, and bypassing through the unit's own property or, when it has none, on the host
// side with a delay line aligned to its latency. Owns the unit: the destructor disposes of it.
// Prepare, Reset and SetBypass come from the slot (set-up); Process and the callbacks run on
// the audio thread; the unit may send MIDI from any thread: what it sends from another thread
// is buffered and handed to a block's target without the audio thread ever waiting.
class CAUAudioProcessor : public Plugin::IAudioProcessor {
public:
    static constexpr int32_t kSliceFrames = 1024;
    static constexpr int kMIDIOutputCapacity = 4096;
    // Channel counts the wildcard pairs expand to.
    static constexpr int32_t kWildcardChannels = 8;
    static constexpr uint32_t kMaxElements = 64;
    static constexpr int32_t kMaxChannelsPerBus = 64;
    // Blocks between two reads of the host clock; in between, the render time stamp's host
    // time moves on by the length of the blocks rendered.
    static constexpr uint32_t kBlocksPerClockRead = 16;

    explicit CAUAudioProcessor(Platform::AU::AudioUnit unit);
    ~CAUAudioProcessor() override;
    CAUAudioProcessor(const CAUAudioProcessor&) = delete;
    CAUAudioProcessor& operator=(const CAUAudioProcessor&) = delete;

    // Any thread.
    const DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    const DSP::IIOConfiguration& GetIOConfiguration() const override;
    int32_t GetTailSize() const override;
    int32_t GetLatency() const override;
    // Set-up only (not while processing).
    void Prepare(const Plugin::ProcessSetup& setup, double sampleRate) override;
    void Start() override { m_running = true; }
    // Audio thread: no allocation (blocks up to the prepared size).
    void Process(const DSP::CProcessData& data) noexcept override;
    void Reset() override;
    void Stop() override { m_running = false; }
    // Any thread.
    void SetBypass(bool bypass) override;
    bool IsBypassed() const override { return m_bypassed.load(std::memory_order_acquire); }
    Core::IEventProvider* GetBypassEvents() override { return &m_bypassEvents; }
    void SetParamValue(int32_t index, double value) override;
    CParamsVector* GetParams() override { return &m_params; }
    const CParamsVector* GetParams() const override { return &m_params; }

    [[nodiscard]] Platform::AU::AudioUnit GetUnit() const { return m_unit; }
    [[nodiscard]] CAUHostParamsAdapter& GetParamsAdapter() { return m_params; }
    [[nodiscard]] bool IsInitialised() const { return m_initialised; }
    [[nodiscard]] bool HasBypassProperty() const { return m_hasBypassProperty; }
    [[nodiscard]] double GetRenderSampleTime() const { return m_timeStamp.mSampleTime; }
    // The lock MIDI sent from other threads than the rendering one is buffered under (public
    // for tests: holding it must not hold up a block). Any thread.
    [[nodiscard]] std::mutex& GetMIDISendLock() { return m_midiLock; }

    // The unit's host callbacks (public for tests; user data is the processor).
    static Platform::AU::OSStatus BeatAndTempo(void* user, double* beat, double* tempo);
    static Platform::AU::OSStatus MusicalTimeLocation(void* user, uint32_t* deltaToNextBeat, float* numerator,
                                                      uint32_t* denominator, double* downBeat);
    static Platform::AU::OSStatus TransportState(void* user, Platform::AU::Boolean* playing, Platform::AU::Boolean* changed,
                                                 double* sample, Platform::AU::Boolean* cycling, double* cycleStart,
                                                 double* cycleEnd);
    static Platform::AU::OSStatus TransportState2(void* user, Platform::AU::Boolean* playing, Platform::AU::Boolean* recording,
                                                  Platform::AU::Boolean* changed, double* sample, Platform::AU::Boolean* cycling,
                                                  double* cycleStart, double* cycleEnd);

private:
    // A buffer list of n mono buffers.
    struct CBufferList {
        std::vector<uint64_t> storage;
        Platform::AU::AudioBufferList* Get() { return reinterpret_cast<Platform::AU::AudioBufferList*>(storage.data()); }
        void Allocate(uint32_t buffers, uint32_t bytes);
        [[nodiscard]] uint32_t Count() { return storage.empty() ? 0 : Get()->mNumberBuffers; }
    };

    struct CTransport {
        double tempo = 0, position = 0, barStart = 0, samplePosition = 0, cycleStart = 0, cycleEnd = 0;
        int32_t numerator = 0, denominator = 0;
        bool playing = false, recording = false, cycling = false, lastPlaying = false, lastRecording = false;
    };

    // Configurations (CAUAudioProcessorConfigurations.cpp).
    void BuildIOConfigurations();
    void BuildFromFormats(uint32_t inputElements, uint32_t outputElements);
    void BuildFromPairs(const std::vector<Platform::AU::AUChannelInfo>& pairs, uint32_t inputElements, uint32_t outputElements);
    void AddForEveryCombination(uint32_t inputElements, uint32_t outputElements, int32_t inChannels, int32_t outChannels);
    void AddConfiguration(int32_t inputBusses, int32_t inChannels, int32_t outputBusses, int32_t outChannels);
    [[nodiscard]] uint32_t ReadElementCount(Platform::AU::AudioUnitScope scope) const;

    // Set-up (CAUAudioProcessor.cpp).
    void ReadBypassProperty();
    void InstallCallbacks();
    void AllocateBufferLists(bool withDelay);
    void UpdateSampleRates(Platform::AU::AudioUnitScope scope, uint32_t elements);
    void WriteBusFormats();
    void StoreBypass(bool bypass);
    static void LatencyListener(void* refCon, Platform::AU::AudioUnit unit, Platform::AU::AudioUnitPropertyID id,
                                Platform::AU::AudioUnitScope scope, Platform::AU::AudioUnitElement element);
    static void BypassListener(void* refCon, Platform::AU::AudioUnit unit, Platform::AU::AudioUnitPropertyID id,
                               Platform::AU::AudioUnitScope scope, Platform::AU::AudioUnitElement element);

    // Blocks (CAUAudioProcessorRender.cpp).
    void UpdateHostTransport(const DSP::CProcessData& data) noexcept;
    void UpdateHostTime(int32_t frames) noexcept;
    void BeginMIDIOutput(MIDI::IMIDITarget* target) noexcept;
    void EndMIDIOutput() noexcept;
    void HandOverBufferedMIDI() noexcept;
    void SendMIDI(const DSP::CProcessData& data) noexcept;
    void MapInputs(const DSP::CProcessData& data) noexcept;
    void MapOutputs(const DSP::CProcessData& data) noexcept;
    void Render(int32_t frames) noexcept;
    void CopyBack(const DSP::CProcessData& data) noexcept;
    void SetByteSizes(uint32_t frames) noexcept;
    void AdvanceBuffers(uint32_t frames) noexcept;
    static Platform::AU::OSStatus InputCallback(void* refCon, Platform::AU::AudioUnitRenderActionFlags* flags,
                                                const Platform::AU::AudioTimeStamp* timeStamp, uint32_t bus, uint32_t frames,
                                                Platform::AU::AudioBufferList* ioData);
    static Platform::AU::OSStatus MIDIOutputCallback(void* user, const Platform::AU::AudioTimeStamp* timeStamp, uint32_t output,
                                                     const Platform::AU::MIDIPacketList* packets);

    CAUHostParamsAdapter m_params;
    Platform::AU::AudioUnit m_unit;
    DSP::CProcessInfo m_processInfo;
    std::vector<DSP::CIOConfiguration> m_configurations;
    double m_sampleRate = 44100.0;
    PluginHost::CHostBypassDelay m_delay;
    CBufferList m_inputList;
    std::vector<CBufferList> m_outputLists; // one per output bus (empty for a bus without channels)
    std::vector<DSP::CDynamicAudioStream> m_work;
    // First channel of every input bus of the selected configuration (for the input callback).
    std::vector<uint32_t> m_inputFirstChannels;
    // Whether an output of the block went through a work stream and must be copied back.
    bool m_copyBack = false;
    int32_t m_maxBlockSize = -1;
    bool m_running = false;
    std::atomic<bool> m_bypassed{false};
    System::CMTEventProvider m_bypassEvents;
    CTransport m_transport;
    // Serialises the other threads' MIDI into m_midiBuffer; the audio thread only tries it.
    std::mutex m_midiLock;
    // The block's MIDI target (audio thread only) and the thread rendering the block.
    MIDI::IMIDITarget* m_midiTarget = nullptr;
    std::atomic<std::thread::id> m_renderThread{};
    MIDI::CBufferMIDITarget m_midiBuffer{kMIDIOutputCapacity};
    bool m_hasBypassProperty = false;
    bool m_bypassListenerAdded = false;
    // The latency the host-side bypass delay follows, read again when the unit says it changed.
    std::atomic<int32_t> m_latency{0};
    bool m_latencyListenerAdded = false;
    uint32_t m_inputElements = 1;
    uint32_t m_outputElements = 1;
    bool m_initialised = false;
    bool m_lastOffline = false;
    int32_t m_selected = -1; // index of the selected configuration; -1 for the main one
    Platform::AU::AudioTimeStamp m_timeStamp{};
    double m_hostTicksPerSample = 0;
    uint32_t m_blocksToClockRead = 0;
    int32_t m_lastBlockFrames = 0;
};

} // namespace Vesk::Audio::AUHost
