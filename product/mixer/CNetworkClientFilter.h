#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/dsp/core/CAsyncBlockBuffer.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CDynamicStringsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "audio/files/CAudioData.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/MIDIClock.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CAudioWorkInterval.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "product/mixer/CSendDestinationPermit.h"
#include "product/mixer/INetworkServerLatency.h"
#include "product/mixer/net/AudioReceiveState.h"
#include "product/mixer/net/CLightTCPClient.h"
#include "product/mixer/net/CLinkTimeline.h"
#include "product/mixer/net/CRoundTripEstimate.h"

namespace Vesk::Serialization {
class CMemDataObject;
}

namespace Vesk::Audio::DSP::Filters {

// The sending end of the audio/MIDI link. In the "Application" scope the audio thread writes
// every block straight into the port's shared receive state; in the "Local Machine" and
// "Network" scopes it only hands blocks over, and a client thread of the filter's own pool
// connects, packs, compresses and sends them. It also generates MIDI clock from the transport,
// ahead by the link's latency when asked, and reports the receiver's latency as its own.
// Inputs pass through to the outputs unchanged. A filter that does not send holds neither the
// hand-over's room nor its pool: the first block with "Send" on asks a task of the shared
// default pool to give them, and the filter sends from the block after they are in place.
class CNetworkClientFilter : public CBaseCoreDSPFilter {
public:
    enum EParam { kSend, kScope, kPort, kPacket, kSendAudio, kSendMIDI, kCompression, kClock, kLatencyComp };
    enum EClock { kClockOff, kClockUnaltered, kClockAhead, kClockRoundtrip };
    static constexpr int32_t kNameRoom = 256;
    static constexpr const char* kNotConnected = "[NOT CONNECTED]";
    static constexpr const char* kConnecting = "[CONNECTING...]";

    CNetworkClientFilter(int32_t channels, bool workInterval);
    CNetworkClientFilter(const CNetworkClientFilter& other);
    CNetworkClientFilter& operator=(const CNetworkClientFilter&) = delete;
    // Stops the client thread (waiting for a run in progress), closes the connection and
    // detaches from the receive state; never waits for the audio thread.
    ~CNetworkClientFilter() override;

    IFilter* Clone() const override { return new CNetworkClientFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    int32_t GetTailSize() const override { return -1; }
    bool IsGenerating() const override { return true; }
    // Off ("Send" off, no room for sending, not in the application scope), a block would only
    // pass its silent input through and count it handed over, which a skipped block does too
    // (OnProcessSkipped): a silent block is then not needed, unless it brings property changes or
    // MIDI, or the offline mode changes. Otherwise always (the sender generates).
    // Audio thread: no allocation, no lock.
    bool NeedsProcessing(const CProcessData& data) const noexcept override;
    // The link's status comes from the worker, which raises the owners' flag with each new one
    // (PublishToOwners), as does an update that found a lock held; the receiver's name comes only
    // while the filter runs (sending, or in the application scope).
    bool MayPublishOnItsOwn() const noexcept override { return false; }
    // Audio thread: no allocation, no lock.
    void OnProcessSkipped(int32_t samples) noexcept override;
    // Audio thread (or the caller's thread before processing).
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    // Any thread.
    int32_t GetLatency() const override;
    // Any thread (the owner, outside the audio block; also the audio thread): never waits and
    // allocates nothing.
    bool UpdateOutputData() override;
    const FilterValues::Strings& GetOutputStringsValues() const override { return m_outputStringValues; }
    FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() override { return m_outputStringFlags; }
    void OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread.
    void OnReset() override;
    // Audio thread: no allocation; takes the hand-over lock (or, in the Application scope, the
    // local lock and the receive state's buffer lock). Waits only in offline rendering.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // Audio thread: starts a new Connect exchange (Application scope: empties the shared state).
    void RequestFlush();
    // Any thread: the latency in samples the receiver reported.
    double GetCurrentLatency() const { return m_latency.load(); }
    // Set-up only (not while processing): values the mixer sets.
    void SetExtraDelay(int32_t samples) { m_extraDelay.store(samples); }
    void SetSynced(bool synced) { m_synced.store(synced); }
    // The delay in ms the sender reports besides its hand-over (set-up, or the audio thread
    // before Process).
    void SetExtraClientDelay(double ms) { m_extraClientDelay.store(ms); }
    void SetSendChannelCount(int32_t count)
    {
        m_sendChannelCount = count;
        m_buffer.SetAsyncStreamsCount(count);
    }
    int32_t GetSendChannelCount() const { return m_sendChannelCount; }
    void SetServerLatency(INetworkServerLatency* receiver) { m_receiver = receiver; }
    // Set-up only (not while processing): the owner's time line, which every Stream message
    // tells the position of its first sample on (none: no positions are told).
    void SetTimeline(const IO::TCPIO::CLinkTimeline* timeline) { m_timeline = timeline; }
    // Any thread: the client thread leaves its loop.
    void RequestStop() { m_stopping.store(true); }
    // The client thread (the worker task runs it whenever woken; offline, also the audio thread).
    void RunClient();
    // Gives sending its room and its client thread (nothing when it has them).
    // Set-up only, or the preparation task (or offline the audio thread) while no client runs.
    void PrepareSending();
    // Any thread: sending has its room and its client thread.
    [[nodiscard]] bool IsPrepared() const { return m_prepared.load(std::memory_order_acquire); }

    // The first wait after a failed connection attempt, and the longest.
    static constexpr int kFirstRetryMs = 50;
    static constexpr int kLastRetryMs = 1000;
    // Whether the destination may be connected to (a document's outside this machine waits for the
    // user's permission). Set-up: the bus name; the audio thread: a document was read.
    CSendDestinationPermit& GetDestinationPermit() { return m_destination; }

    // Inspection (any thread).
    bool IsConnected() const { return m_connected.load(); }
    // Connection attempts that failed since the filter was made.
    int GetFailedConnects() const { return m_connectAttempts.load(); }
    double GetClockOffset() const { return m_clockOffset.load(); }
    int32_t GetReceiverChannelCount() const { return m_receiverChannels.load(); }

private:
    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    struct CChannelName {
        std::string text;
        bool changed = false;
    };

    void InitInfos(int32_t channels);
    void ApplyInputParams(const IConstFilterProperties& properties) noexcept;
    void Wake(bool wait) noexcept;
    // Audio thread: no allocation, no lock (offline it prepares at once).
    void RequestSending(bool offline) noexcept;
    [[nodiscard]] bool WaitsForClient(bool offline) const { return offline && (m_offlineSupport || m_applicationScope); }
    [[nodiscard]] bool WriteLocal(const CProcessData& data) noexcept;
    void GenerateClock(const CProcessData& data) noexcept;
    void PassThrough(const CProcessData& data) noexcept;
    void SetStatus(const char* text);
    // Client thread: the worker's status becomes the one the updates read; a new one raises the
    // owners' flag.
    void PublishStatus();
    // Client thread steps.
    void RunClientPass();
    void ApplySettings();
    void TakeStrings();
    void CloseClient();
    void DetachLocal();
    [[nodiscard]] bool Connect();
    [[nodiscard]] bool IsConnectDue() const;
    void DelayNextConnect();
    template <class Answers>
    [[nodiscard]] bool ReceiveReplyWith(Serialization::CMemDataObject& reply, Answers answers);
    [[nodiscard]] bool ReceiveOk();
    void TakeReply();
    [[nodiscard]] bool SendFlush();
    [[nodiscard]] bool SendStream();
    // The values a Stream message carries only when they changed (all of them in the first).
    [[nodiscard]] bool AddStreamValues(Serialization::CMemDataObject& message, bool first);
    [[nodiscard]] bool AddAudio(Serialization::CMemDataObject& message, int32_t channels, int32_t n);
    [[nodiscard]] bool SendMessage(const Serialization::CMemDataObject& message);
    [[nodiscard]] bool ReceiveMessage(Serialization::CMemDataObject& message, int retries);
    // Client thread: a Ping when the round trip's next measurement is due (receivers of version 2
    // or more); false when sending failed.
    [[nodiscard]] bool PingIfDue();
    // Client thread: every reply that came; a failed read leaves the rest for the next look.
    void ReadReplies();
    [[nodiscard]] bool ReadReply();
    [[nodiscard]] int32_t TakenSamples() const;

    CProcessInfo m_processInfo;
    int32_t m_channels;
    CAsyncBlockBuffer m_buffer;
    std::unique_ptr<System::CWorkerThreadsPool> m_pool;
    std::unique_ptr<System::CAudioWorkInterval> m_workInterval;
    Core::TCommand<CNetworkClientFilter> m_clientCommand{this, &CNetworkClientFilter::RunClient};
    Core::TCommand<CNetworkClientFilter> m_prepareCommand{this, &CNetworkClientFilter::PrepareSending};
    // Registered at set-up in the shared default pool (which starts no thread for it until it runs).
    std::unique_ptr<System::IPoolWorkerTask> m_prepareTask;
    std::atomic<bool> m_prepared{false};
    int32_t m_midiRoom = 0;
    // Held by the client thread for a whole run; the audio thread waits on it only offline.
    std::mutex m_runLock;
    // Wakes counted by the audio side, and the last of them a finished run has served (a run
    // serves the wakes counted before it took the hand-over buffer). Offline, the audio thread
    // waits on m_runDone until its own wake is served.
    std::atomic<uint64_t> m_wakes{0};
    uint64_t m_wakesServed = 0; // guarded by m_runLock
    std::condition_variable m_runDone;

    // Audio-side copies.
    int32_t m_packetSize = 0;
    bool m_sendOn = false;
    bool m_sendAudio = true;
    bool m_sendMIDI = true;
    int m_clockMode = kClockOff;
    std::atomic<bool> m_applicationScope{true};
    std::atomic<bool> m_latencyComp{false};
    bool m_offlineSupport = false;
    bool m_offline = false;
    bool m_localFlush = false;
    std::atomic<bool> m_reconnectRequest{false};
    std::atomic<bool> m_sendFlushRequest{false};

    // The Application scope's shared receive state.
    System::CCriticalSection m_localLock;
    IO::TCPIO::AudioReceiveState* m_localState = nullptr;

    // Client thread; the sample rate is taken while no client thread runs.
    double m_clientRate = 0.0;
    std::unique_ptr<IO::TCPIO::CLightTCPClient> m_client;
    CSendDestinationPermit m_destination;
    int m_appliedScope = -1;
    int m_port = -1;
    std::string m_host;
    int m_compression = 1;
    bool m_workerSendOn = false;
    int32_t m_workerPacketSize = 0;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_justConnected{false};
    int m_retryMs = 0;
    std::chrono::steady_clock::time_point m_nextConnect{};
    std::atomic<int> m_connectAttempts{0};
    bool m_firstStreamSent = false;
    double m_roundTripMs = 0.0;
    IO::TCPIO::CRoundTripEstimate m_roundTrip;
    // The round trip last sent as "dly", and the one the message being sent carries.
    double m_lastRoundTripMs = 0.0;
    double m_pendingRoundTripMs = 0.0;
    std::atomic<double> m_receiverLatencyMs{0.0};
    std::atomic<int32_t> m_receiverChannels{-1};
    int m_receiverVersion = 0;
    int64_t m_samplesSinceSendName = 0;
    std::string m_lastNickname;
    double m_lastExtraDelayMs = 0.0;
    double m_lastClockOffsetMs = 0.0;
    bool m_lastSynced = false;
    double m_pendingExtraDelayMs = 0.0;
    double m_pendingClockOffsetMs = 0.0;
    bool m_pendingSynced = false;
    bool m_lastFlushOffline = false;
    std::vector<unsigned char> m_messageBytes;
    IO::TCPIO::MessageBuffer m_replyBuffer;
    std::vector<unsigned char> m_encoded;
    std::vector<float> m_silence;
    std::unique_ptr<WavpackStreamSingleFrameEncoder> m_encoder;
    CAudioData m_audioView;
    std::vector<CChannelName> m_names;
    std::string m_nickname = "Anonymous";
    std::string m_hostname = "localhost";
    std::string m_workerStatus = kNotConnected;
    std::string m_publishedStatus;
    std::mutex m_statusLock;
    std::string m_status = kNotConnected;

    // Timing values.
    std::atomic<int32_t> m_extraDelay{0};
    std::atomic<bool> m_synced{false};
    std::atomic<double> m_extraClientDelay{0.0};
    std::atomic<double> m_clockOffset{0.0};
    std::atomic<int64_t> m_handedOver{0};
    std::atomic<double> m_latency{0.0};

    MIDI::CBufferMIDITarget m_midi;
    MIDI::MIDIClockState m_clockState;
    INetworkServerLatency* m_receiver = nullptr;
    const IO::TCPIO::CLinkTimeline* m_timeline = nullptr;
    int32_t m_sendChannelCount = -1;
    std::atomic<bool> m_stopping{false};

    CDynamicStringsValues m_outputStringValues{1};
    DirtyFlags m_outputStringFlags{1};
};

} // namespace Vesk::Audio::DSP::Filters
