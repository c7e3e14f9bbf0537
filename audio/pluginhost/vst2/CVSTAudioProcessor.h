#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CDelayLines.h"
#include "audio/dsp/core/CDelayLinesRoom.h"
#include "framework/core/containers/TRetiredChain.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CInputInfo.h"
#include "audio/dsp/core/COutputInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/vst2/CVSTHostParamAdapter.h"
#include "audio/pluginhost/vst2/CVSTMIDITarget.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/IWorkerTask.h"
#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// The processor of a hosted VST 2 plug-in: prepares it, runs processReplacing block by block (a
// block longer than the prepared size, or than 1024 frames when the host gave none, in pieces of
// that size, the MIDI input going with the first), converts MIDI both ways, fills the
// time information the plug-in asks for and bypasses through the plug-in or on the host side.
// Process and the time information belong to the audio thread; the rest to the slot.
//
// The host-side bypass delay follows the plug-in's latency: a latency that outgrows the delay's
// rings while the plug-in runs has longer rings made by the processor's own task of the shared
// worker pool (at once for an offline block); until the block that takes them over, the delay
// stays as it was, and from that block the delay starts afresh (silence, then the input delayed
// by the new latency). Likewise a plug-in whose channels outnumber the buffers it was prepared
// with while it runs is not called (its outputs are silent) until the task has made buffers for
// them, which the next block takes over.
class CVSTAudioProcessor : public Plugin::IAudioProcessor {
public:
    static constexpr int32_t kSliceFrames = 1024;
    static constexpr int kMaxPendingEvents = 32000;

    CVSTAudioProcessor(Platform::Vst2::AEffect* effect, Platform::Vst2::HostCallback host);
    ~CVSTAudioProcessor() override;
    CVSTAudioProcessor(const CVSTAudioProcessor&) = delete;
    CVSTAudioProcessor& operator=(const CVSTAudioProcessor&) = delete;

    const DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    const DSP::IIOConfiguration& GetIOConfiguration() const override { return m_ioConfiguration; }
    int32_t GetTailSize() const override;
    int32_t GetLatency() const override { return m_effect->initialDelay; }
    void Prepare(const Plugin::ProcessSetup& setup, double sampleRate) override;
    void Start() override;
    void Process(const DSP::CProcessData& data) noexcept override;
    void Reset() override {}
    void Stop() override;
    void SetBypass(bool bypass) override;
    bool IsBypassed() const override;
    Core::IEventProvider* GetBypassEvents() override { return m_pluginBypass ? nullptr : &m_bypassEvents; }
    void SetParamValue(int32_t index, double value) override;
    CParamsVector* GetParams() override { return &m_params; }
    const CParamsVector* GetParams() const override { return &m_params; }
    [[nodiscard]] CVSTHostParamsAdapter& GetHostParams() { return m_params; }

    // For the host callback. Any thread.
    [[nodiscard]] Platform::Vst2::VstTimeInfo* RequestTimeInfo();
    [[nodiscard]] bool ReceivePluginEvents(const Platform::Vst2::VstEvents* events);
    [[nodiscard]] double GetSampleRate() const { return m_sampleRate; }
    [[nodiscard]] int32_t GetBlockSizeAnswer() const { return m_maxBlockSize > 0 ? m_maxBlockSize : 1024; }
    [[nodiscard]] int32_t GetProcessLevel() const { return m_processLevel.load(std::memory_order_relaxed); }
    void SetExtensionLevel(int32_t level) { m_extensionLevel = level; }
    // Longer bypass delay rings or buffers for more channels a block asked for wait to be made.
    // Any thread.
    [[nodiscard]] bool IsRoomWanted() const noexcept
    {
        return m_delayRoom.IsWanted() || m_channelsWanted.load(std::memory_order_acquire) != 0;
    }

    // Audio thread: the time information from a block's transport (for the plug-in to read).
    void FillTimeInfo(const DSP::ITransportInfo* transport);
    [[nodiscard]] const Platform::Vst2::VstTimeInfo& GetTimeInfo() const { return m_timeInfo; }

private:
    void AllocateChannels();
    // Audio thread: the bypass delay set to the plug-in's latency once its rings hold it (asked
    // of the room task meanwhile; made here for an offline block).
    void AlignBypassDelay(bool offline) noexcept;
    // The room task: makes the rings the last block asked for.
    void PrepareRoom();

    // The channel buffers made off the audio thread for a plug-in that has more channels than
    // it was prepared with: swapped with the processor's own by the block that takes them over.
    struct CChannelRoom {
        std::vector<float*> inputs;
        std::vector<float*> outputs;
        std::vector<DSP::CDynamicAudioStream> work;
        std::vector<DSP::CAudioStream> pieceInputs;
        std::vector<DSP::CAudioStream> pieceOutputs;
        int32_t frames = 0;
        // Retired before this one, freed with it.
        CChannelRoom* older = nullptr;
    };
    // Set-up: forgets a wish and frees what was made or retired; rooms made from now on hold
    // frames samples a channel.
    void ForgetChannelRooms(int32_t frames);
    // The room task: buffers for the channels last asked for.
    void PrepareChannelRoom();
    // Audio thread: true when the buffers hold the plug-in's channels (taking over a room made
    // for them); else asks the room task for one.
    bool FitChannels() noexcept;
    // Audio thread: the block's MIDI output takes what the plug-in sent between blocks (when no
    // other thread is adding to it just then: else at the next block), and what it sends during
    // the block.
    void AttachMIDIOutput(MIDI::IMIDITarget* target) noexcept;
    // Audio thread: the plug-in's sends go to the pending events again.
    void DetachMIDIOutput() noexcept;
    // Any thread but the one running the block: kept for the next block's output.
    bool KeepPendingEvents(const Platform::Vst2::VstEvents& events);
    void MapInputs(const DSP::CProcessData& data);
    void MapOutputs(const DSP::CProcessData& data);
    void RunPlugin(int32_t frames);
    // Audio thread: one block of at most the piece size.
    // fits: the buffers hold the plug-in's channels.
    void ProcessBlock(const DSP::CProcessData& data, bool fits) noexcept;
    // Audio thread: a longer block, piece by piece, over views of its streams.
    void ProcessInPieces(const DSP::CProcessData& data, int32_t piece, bool fits) noexcept;
    // The most frames the plug-in is given at once.
    [[nodiscard]] int32_t GetPieceFrames() const noexcept { return m_maxBlockSize > 0 ? m_maxBlockSize : kSliceFrames; }
    void SetSpeakers(int32_t ins, int32_t outs);

    Platform::Vst2::AEffect* m_effect;
    CVSTHostParamsAdapter m_params;
    DSP::CProcessInfo m_processInfo;
    DSP::CIOConfiguration m_ioConfiguration;
    double m_sampleRate = 44100.0;
    int32_t m_maxBlockSize = -1;
    std::atomic<int32_t> m_processLevel{0};
    std::vector<float*> m_inputs;
    std::vector<float*> m_outputs;
    std::vector<DSP::CDynamicAudioStream> m_work;
    // Views of one piece of a long block's streams (as many as the plug-in has channels).
    std::vector<DSP::CAudioStream> m_pieceInputs;
    std::vector<DSP::CAudioStream> m_pieceOutputs;
    DSP::CDynamicAudioStream m_silence;
    // Host-side bypass: the input delayed by the plug-in's latency, fed while the plug-in runs so
    // that switching bypass on is continuous.
    DSP::CDelayLines m_delay;
    DSP::CDelayLinesRoom m_delayRoom;
    CVSTEventsBlock m_events;
    CVSTMIDITarget m_midiTarget;
    bool m_started = false;
    mutable bool m_bypassed = false; // refreshed from the plug-in by IsBypassed
    bool m_pluginBypass = false;
    std::atomic<bool> m_fillTimeInfo{false};
    System::CMTEventProvider m_bypassEvents;
    // The thread running a block (none outside one) and that block's MIDI output: the plug-in's
    // sends from that thread go straight to it, sends from any other thread wait as pending.
    std::atomic<std::thread::id> m_processThread{};
    static_assert(std::atomic<std::thread::id>::is_always_lock_free, "the audio thread must not lock to say it runs a block");
    MIDI::IMIDITarget* m_midiOut = nullptr;
    std::mutex m_pendingLock;
    std::vector<MIDI::CMIDIEvent> m_pending;
    // Written under the lock; read without it by the audio thread, to take the lock only when
    // something waits.
    std::atomic<int> m_pendingCount{0};
    Platform::Vst2::VstTimeInfo m_timeInfo{};
    bool m_wasPlaying = false;
    bool m_wasRecording = false;
    int32_t m_extensionLevel = 0;
    // The plug-in's channels a block asked buffers for (inputs << 32 | outputs; 0: none asked).
    std::atomic<int64_t> m_channelsWanted{0};
    std::atomic<CChannelRoom*> m_channelRoom{nullptr};
    // Rooms and buffers the audio thread gave back, for the room task or set-up to free.
    Core::TRetiredChain<CChannelRoom> m_retiredChannelRooms;
    // Between set-up and the room task, with the frames a room's work buffers hold.
    std::mutex m_roomLock;
    int32_t m_roomFrames = 0;
    Core::TCommand<CVSTAudioProcessor> m_roomCommand{this, &CVSTAudioProcessor::PrepareRoom};
    // Last: a run making the room ends before the room goes.
    std::unique_ptr<System::IPoolWorkerTask> m_roomTask;
};

} // namespace Vesk::Audio::VSTHost
