#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CCoreProcessor.h"
#include "framework/core/core/Array.h"
#include "platform/aax/IAaxController.h"
#include "platform/aax/IAaxTransport.h"
#include "plugins/aax/CAAXContext.h"

namespace VeskExt::AAXPlugin {

// The real-time side of one AAX instance: it applies the host's stem formats to the plug-in core
// (set-up) and runs the host's blocks through the core's processor, with the host's MIDI nodes,
// side chain and transport. Blocks longer than the scratch buffers run in slices of at most
// kMaxSlice samples. The effect-parameters object owns it and posts its address to every
// component's context.
//
// Set-up runs on the main or notification thread (between blocks, inside the core's set-up
// frame); blocks on the host's audio thread, without allocation.
class CAAXPluginAlgo {
public:
    static constexpr int kMaxSlice = 1024;
    static constexpr int kMIDIEventsCapacity = 4096;
    // Below this magnitude a host input counts as silent.
    static constexpr float kSilenceThreshold = 1e-10f;

    // The internals and their processor outlive the algorithm.
    CAAXPluginAlgo(Vesk::Audio::Plugin::CAudioPluginInternalsBase& internals, Vesk::Audio::Plugin::CCoreProcessor& processor);
    CAAXPluginAlgo(const CAAXPluginAlgo&) = delete;
    CAAXPluginAlgo& operator=(const CAAXPluginAlgo&) = delete;

    // Main thread, before the first set-up: what the host gave (either may be null).
    void Bind(Vesk::Platform::Aax::IAaxController* controller, const Vesk::Platform::Aax::IAaxTransport* transport,
              double sampleRate);
    // The host's input and output stem channel counts.
    void SetStemCounts(int inputs, int outputs);
    // Applies the stem counts to the core; reload asks the core to reload its initial state.
    void SetUp(bool reload);
    // Notification thread: offline processing on or off; a change runs the set-up again.
    void SetOffline(bool offline);
    [[nodiscard]] bool IsOffline() const { return m_offline.load() != 0; }
    void SetRecording(bool recording) { m_recording.store(recording ? 1 : 0); }
    [[nodiscard]] bool IsRecording() const { return m_recording.load() != 0; }

    // Audio thread: one block of the instance.
    void ProcessBlock(const CAAXContext& context) noexcept;
    // The host's process procedure: every context of the range whose algorithm field is set.
    static void ProcessProc(void* const contexts[], const void* contextsEnd);

    // What the last set-up chose (-1: the DSP core's own layout).
    [[nodiscard]] int GetConfigurationIndex() const { return m_configurationIndex; }
    [[nodiscard]] bool HasSideChain() const { return m_sideChain; }
    [[nodiscard]] int GetCoveredOutputs() const { return m_coveredOutputs; }
    [[nodiscard]] int GetLastBlockLength() const { return m_lastBlockLength; }

private:
    void FindConfiguration();
    void ReportLatency() noexcept;
    void TakeHostMIDI(const CAAXContext& context, int n) noexcept;
    void ProcessSlice(const CAAXContext& context, int start, int length, int sideChainIndex,
                      const Vesk::Audio::DSP::ITransportInfo* transport, Vesk::Audio::MIDI::IMIDITarget* midiOutput) noexcept;
    void BindInputs(const CAAXContext& context, int start, int length, int sideChainIndex) noexcept;
    void BindOutputs(const CAAXContext& context, int start, int length) noexcept;
    void BindZero(Vesk::Audio::DSP::CAudioStream& stream, int length) noexcept;
    void FinishOutputs(const CAAXContext& context, int n) noexcept;

    Vesk::Audio::Plugin::CAudioPluginInternalsBase& m_internals;
    Vesk::Audio::Plugin::CCoreProcessor& m_processor;
    int m_stemInputs = 0;
    int m_stemOutputs = 0;
    int m_coveredOutputs = 0;
    int m_configurationIndex = -1;
    bool m_sideChain = false;
    std::vector<Vesk::Audio::DSP::CAudioStream> m_inputStreams;
    std::vector<Vesk::Audio::DSP::CAudioStream> m_outputStreams;
    std::vector<std::vector<float>> m_scratch;
    float m_zeroSample = 0.0f;
    double m_sampleRate = 0.0;
    Vesk::Core::Array<Vesk::Audio::MIDI::CMIDIEvent> m_blockMIDI;
    Vesk::Core::Array<Vesk::Audio::MIDI::CMIDIEvent> m_sliceMIDI;
    Vesk::Audio::MIDI::CBufferMIDITarget::ConstView m_sliceView{&m_sliceMIDI};
    Vesk::Platform::Aax::IAaxController* m_controller = nullptr;
    const Vesk::Platform::Aax::IAaxTransport* m_transport = nullptr;
    int32_t m_lastLatency = 0;
    std::atomic<int32_t> m_recording{0};
    std::atomic<int32_t> m_offline{0};
    int32_t m_lastBlockLength = kMaxSlice;
};

} // namespace VeskExt::AAXPlugin
