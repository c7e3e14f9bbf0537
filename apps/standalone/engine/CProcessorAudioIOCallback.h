#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "apps/standalone/engine/CTransportInfo.h"
#include "apps/standalone/engine/IMIDICallback.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CEmptyStreams.h"
#include "audio/io/IAudioSystem.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/IMIDIDevice.h"
#include "audio/plugin/IAudioProcessor.h"
#include "framework/core/core/HotPath.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CWorkerThread.h"
#include "framework/core/system/CWorkerThreadsPool.h"

namespace VeskExt::StandAlonePlugin {

// The object an audio session calls once per block: routes device channels to the core's
// inputs and outputs through the channel maps, gathers the block's MIDI input, runs the
// processor with the transport, sends its MIDI output and advances the transport.
//
// Threads: Process runs on the session's audio thread and allocates nothing; it takes the lock once
// per block for the routing and the transport's copy, and a second time to advance a transport that
// played through the block, and never calls the processor, the MIDI sessions or the engine while
// holding it. The routing is built again only when a map was reached for writing or the session
// hands other streams. The engine (main thread) changes the maps and the transport under the same
// lock, and the MIDI session tables under a second one that the audio thread holds only while it
// serves the sessions. MIDI output sessions that must not be fed on the audio thread are served by
// a worker thread. The first block of a session gives the worker pool of multi-core mixing the
// audio thread's real-time priority, so that the workers it waits for never outrank it.
class CProcessorAudioIOCallback : public Vesk::Audio::IO::IAudioIOCallback {
public:
    using CInputSessions = std::vector<Vesk::Audio::MIDIIO::IMIDIInputSession*>;
    using COutputSessions = std::vector<Vesk::Audio::MIDIIO::IMIDIOutputSession*>;

    static constexpr int kRawReadCapacity = 2048;
    static constexpr int kBlockCapacity = 4096;
    static constexpr int kWorkerCapacity = 8192;

    CProcessorAudioIOCallback();
    // Stops and joins the worker thread.
    ~CProcessorAudioIOCallback() override;
    CProcessorAudioIOCallback(const CProcessorAudioIOCallback&) = delete;
    CProcessorAudioIOCallback& operator=(const CProcessorAudioIOCallback&) = delete;

    // Audio thread: no allocation; takes the lock once, twice while the transport plays.
    VESK_HOT_PATH bool Process(Vesk::Audio::IO::IAudioStreams& inputs, Vesk::Audio::IO::IAudioStreams& outputs, int32_t frames,
                               const Vesk::Audio::IO::CAudioIOTimes& times) noexcept override;
    // Any thread.
    int32_t GetLatency() const override;

    // Sizes everything a block needs for the session (null: none). Set-up only (not while
    // processing).
    void Prepare(Vesk::Audio::IO::IAudioSession* session);
    // Set-up only (not while processing).
    void SetProcessor(Vesk::Audio::Plugin::IAudioProcessor* processor);
    // Set-up only (not while processing).
    void SetMIDICallback(IMIDICallback* callback) { m_midiCallback = callback; }

    // Guards the maps and the transport. Any thread.
    Vesk::System::CCriticalSection& GetLock() { return m_lock; }
    // Guards the MIDI session tables; the audio thread holds it while it reads from and sends
    // to the sessions, so a session taken out of a table is no longer in use once the writer
    // holds it. Any thread.
    Vesk::System::CCriticalSection& GetSessionsLock() { return m_sessionsLock; }
    // Under GetLock() (the session tables under GetSessionsLock()). Reaching a map marks the
    // routing for building again at the next block.
    CTransportInfo& GetTransport() { return m_transport; }
    std::vector<int32_t>& GetInputMap()
    {
        m_routing.Invalidate();
        return m_inputMap;
    }
    std::vector<int32_t>& GetOutputMap()
    {
        m_routing.Invalidate();
        return m_outputMap;
    }
    CInputSessions& GetInputSessions() { return m_inputSessions; }
    COutputSessions& GetOutputSessions() { return m_outputSessions; }

    // Whether any session is in the tables: set after filling them and cleared before emptying
    // them (under GetSessionsLock()), so that a block without sessions takes no lock for them.
    // Main thread.
    void SetHasSessions(bool has) { m_hasSessions.store(has, std::memory_order_release); }

    // Empties the worker queue, starts the worker and marks it running. Main thread.
    void StartMIDIOutputWorker();
    // Marks the worker not running and stops its thread. Main thread.
    void StopMIDIOutputWorker();

    // Seconds and hertz of the prepared session (0 without one). Any thread.
    double GetSampleRate() const { return m_sampleRate.load(std::memory_order_relaxed); }
    double GetInputLatency() const { return m_inputLatency; }
    double GetOutputLatency() const { return m_outputLatency; }
    // The frames of every block the processor ran since construction. Any thread.
    int64_t GetProcessedFrames() const { return m_processedFrames.load(std::memory_order_relaxed); }

private:
    // Stream table over (stream set, channel) pairs; the pointers are rebuilt per block.
    class CStreamTable : public Vesk::Audio::IO::IAudioStreams {
    public:
        VESK_HOT_PATH int GetCount() const override { return static_cast<int>(streams.size()); }
        VESK_HOT_PATH const Vesk::Audio::DSP::IAudioStream& GetAt(int index) const override { return *streams[index]; }
        VESK_HOT_PATH Vesk::Audio::DSP::IAudioStream& GetAt(int index) override { return *streams[index]; }
        std::vector<Vesk::Audio::DSP::IAudioStream*> streams;
    };

    // The device streams the routing was built for, so that a block over the same streams with
    // unchanged maps keeps it. Under m_lock.
    class CRoutingKey {
    public:
        // Room for the device streams of a session. Set-up only (not while processing).
        void Reserve(int32_t inputs, int32_t outputs);
        void Invalidate() noexcept { m_valid = false; }
        // Whether the routing was built for these streams. Audio thread: no allocation, no lock.
        VESK_HOT_PATH [[nodiscard]] bool Matches(const Vesk::Audio::IO::IAudioStreams& inputs,
                                                 const Vesk::Audio::IO::IAudioStreams& outputs) const noexcept;
        // Notes the streams the routing is built for now; a set larger than the room reserved
        // is not kept (its routing is built every block). Audio thread: no allocation, no lock.
        void Remember(const Vesk::Audio::IO::IAudioStreams& inputs, const Vesk::Audio::IO::IAudioStreams& outputs) noexcept;

    private:
        VESK_HOT_PATH static bool Same(const std::vector<const void*>& kept,
                                       const Vesk::Audio::IO::IAudioStreams& streams) noexcept;
        static bool Keep(std::vector<const void*>& kept, const Vesk::Audio::IO::IAudioStreams& streams) noexcept;

        std::vector<const void*> m_inputs;
        std::vector<const void*> m_outputs;
        bool m_valid = false;
    };

    // Under m_lock.
    VESK_HOT_PATH void RouteBlock(Vesk::Audio::IO::IAudioStreams& inputs, Vesk::Audio::IO::IAudioStreams& outputs) noexcept;
    void BuildRouting(Vesk::Audio::IO::IAudioStreams& inputs, Vesk::Audio::IO::IAudioStreams& outputs) noexcept;
    VESK_HOT_PATH void GatherMIDIInput(double inputTime, double duration) noexcept;
    VESK_HOT_PATH void EndBlockInput(int32_t frames) noexcept;
    VESK_HOT_PATH void TakeLoopBack(double duration) noexcept;
    VESK_HOT_PATH void ReadInputSessions(double inputTime) noexcept;
    VESK_HOT_PATH void SendMIDIOutput(double currentTime, double duration) noexcept;
    VESK_HOT_PATH void RunProcessor(int32_t frames, const CTransportInfo& transport) noexcept;
    VESK_HOT_PATH void MixOutputs(Vesk::Audio::IO::IAudioStreams& outputs, int32_t frames) noexcept;
    // Advances the position by the block when the transport copy it ran with was playing.
    VESK_HOT_PATH void AdvanceTransport(int32_t frames, bool playedBlock) noexcept;
    void SilenceAll(Vesk::Audio::IO::IAudioStreams& outputs) noexcept;
    void WorkerStep();

    CInputSessions m_inputSessions;
    COutputSessions m_outputSessions;
    CTransportInfo m_transport;
    Vesk::System::CCriticalSection m_lock;
    Vesk::System::CCriticalSection m_sessionsLock;
    std::vector<int32_t> m_inputMap;
    std::vector<int32_t> m_outputMap;
    Vesk::Audio::Plugin::IAudioProcessor* m_processor = nullptr;
    CStreamTable m_coreInputs;
    CStreamTable m_coreOutputs;
    std::vector<int32_t> m_coreOutputTargets;
    Vesk::Audio::DSP::CEmptyStreams m_silence{1};
    std::vector<Vesk::Audio::DSP::CDynamicAudioStream> m_summing;
    std::vector<int32_t> m_usage;
    CRoutingKey m_routing;
    int32_t m_bufferSize = 0;
    std::atomic<int64_t> m_processedFrames{0};
    Vesk::System::CWorkerThreadsPool* m_pool = nullptr;
    bool m_priorityGiven = true;

    Vesk::Audio::MIDI::CBufferMIDITarget m_rawRead;
    Vesk::Audio::MIDI::CBufferMIDITarget m_blockInput;
    Vesk::Audio::MIDI::CBufferMIDITarget m_processorOutput;
    Vesk::Audio::MIDI::CBufferMIDITarget m_loopBack;
    Vesk::Audio::MIDI::CBufferMIDITarget m_directSend;
    Vesk::Audio::MIDI::CBufferMIDITarget m_workerQueue;
    Vesk::Audio::MIDI::CBufferMIDITarget m_workerBuffer{kWorkerCapacity};
    Vesk::System::CCriticalSection m_midiOutputLock;
    // Started with the MIDI sessions (StartMIDIOutputWorker), not before: a thread made while the
    // program's start loads a library waits for the load.
    Vesk::System::CWorkerThread m_worker{false, 1.0f};
    std::atomic<bool> m_workerRunning{false};
    std::atomic<bool> m_hasSessions{false};

    IMIDICallback* m_midiCallback = nullptr;
    std::atomic<double> m_sampleRate{0.0};
    double m_inputLatency = 0.0;
    double m_outputLatency = 0.0;
};

} // namespace VeskExt::StandAlonePlugin
