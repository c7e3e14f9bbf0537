#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CAsyncBlockBuffer.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/dsp/core/CDynamicStringsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/system/CCriticalSection.h"
#include "product/mixer/CDriftEstimator.h"
#include "product/mixer/COfflineSampleWait.h"
#include "product/mixer/INetworkServerLatency.h"
#include "product/mixer/net/AudioServerInterface.h"
#include "product/mixer/net/CLinkTimeline.h"
#include "product/mixer/net/CServerHandOver.h"
#include "product/mixer/net/CUPnPPortMapping.h"

namespace Vesk::Audio::DSP::Filters {

// The receiving end of the audio/MIDI link. It owns a server for its scope (in-process for
// "Application", TCP on "localhost" for "Local Machine" or on every interface for "Network"),
// reads one block per audio block from the server's receive state, outputs silence while
// nothing usable is buffered, measures the buffer level and the clock drift and steers the
// server's resampler, counts dropouts and reports latency. Servers and the UPnP mapping are
// created, renewed and destroyed by the upkeep, a task of the shared worker pool; the audio
// thread never waits for it except in offline rendering.
//
// A TCP server on the "Network" scope serves peers from private and loopback addresses only,
// unless "uPnP Redirect" is on (the user's choice to be reached from the Internet). A value of
// "uPnP Redirect" restored from a state or preset is kept but is not that choice: the port is
// mapped on the router and peers from any address served only once the user switched it on in
// this session, or confirmed the port (ConfirmUPnPRedirect); until then "uPnP Status" shows
// "Not Confirmed".
class CNetworkServerFilter : public CBaseCoreDSPFilter, public virtual INetworkServerLatency {
public:
    enum EParam { kReceive, kScope, kPort, kBuffer, kResampling, kDriftComp, kDropoutsReset, kUPnP, kLatencyComp, kMIDIThru };
    enum EOutput { kBufferLevel, kDropOuts, kDrift, kMIDIActivity, kUPnPStatus, kNetworkLatency };
    static constexpr int32_t kNameRoom = 128;
    // The link carries at most this many channels; the saved list has room for them made up front.
    static constexpr int32_t kMaxReceivedChannels = 64;
    static constexpr const char* kNotConnected = "[NOT CONNECTED]";

    // The channel names a receiver keeps across sessions ("rcvChannels").
    class CPersistentState : public virtual Serialization::ISerializable {
    public:
        class ChannelItem : public virtual Serialization::ISerializable {
        public:
            // A name kept in fixed room, so items are filled on the processing side without allocating.
            std::array<char, kNameRoom> name{};
            void SetName(const char* text);
            const char* GetName() const { return name.data(); }
            bool Serialize(Serialization::IWriteDataStream& stream) const override;
            bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        };
        std::vector<ChannelItem> items;
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    };

    // Makes the gateway a UPnP mapping talks to (tests give a fake one).
    using GatewayFactory = std::function<std::unique_ptr<IUPnPGateway>()>;
    // Makes the server for a scope (0 Application, 1 Local Machine, 2 Network), its address, port
    // and sample rate (tests give one that simulates the network); the filter owns what it makes.
    using ServerFactory = std::function<IO::TCPIO::AudioServerInterface*(int scope, const char* host, int port, double rate)>;

    CNetworkServerFilter(int32_t channels, const char* serviceName, bool keepsPersistentState);
    CNetworkServerFilter(const CNetworkServerFilter& other);
    CNetworkServerFilter& operator=(const CNetworkServerFilter&) = delete;
    // Releases the upkeep first, then removes the mapping and destroys the server.
    ~CNetworkServerFilter() override;

    IFilter* Clone() const override { return new CNetworkServerFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    int32_t GetTailSize() const override { return -1; }
    bool IsGenerating() const override { return true; }
    // Off ("Receive" off, no server, no port mapping, no flush asked for), once a block has
    // published the idle values, a block would only clear the outputs and publish them again:
    // a silent block is then not needed, unless it brings property changes or MIDI, or the
    // offline mode changes. Otherwise always (the receiver generates).
    // Audio thread: no allocation, no lock.
    bool NeedsProcessing(const CProcessData& data) const noexcept override;
    // Audio thread (or the caller's thread before processing).
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    // Any thread: 0 with "Latency Comp" off or a synced sender, else the latency rounded.
    int32_t GetLatency() const override;
    // Audio thread: served by the next block.
    void RequestFlush()
    {
        m_flushRequest.store(true);
        WakeOwners();
    }
    Serialization::ISerializable* GetPersistentState() override;
    // Main thread.
    void UpdatePersistentState() override;
    // Main thread, with the properties of the document read not yet handed over: they are the
    // next ones this filter receives.
    void ApplyPersistentState() override;
    // Main thread: the user confirmed that the receiver's port may be opened on the router.
    void ConfirmUPnPRedirect();
    // Any thread: whether the user chose, in this session, to be reached from the Internet.
    bool IsUPnPConfirmed() const { return m_upnpConsent.load(); }
    // Main thread (the owner, outside the audio block).
    bool UpdateOutputParams() override;
    // The link's status and the sender's name come from the upkeep's and the network's threads,
    // and the names from the main thread, but only while the filter runs (receiving, a server
    // or a mapping held) or with a change that raises the owners' flag (PublishToOwners): the
    // end of each upkeep run, a change of the names, an update that found a lock held.
    bool MayPublishOnItsOwn() const noexcept override { return false; }
    // Never waits and allocates nothing (the audio thread may call it too).
    bool UpdateOutputData() override;
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_outputValues; }
    const FilterValues::Strings& GetOutputStringsValues() const override { return m_outputStringValues; }
    FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() override { return m_outputStringFlags; }
    void OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread.
    void OnReset() override;
    // Audio thread: no allocation; takes the server from the upkeep's hand-over, not under the
    // server lock. Waits only in offline rendering.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The bus's sender reads these.
    bool IsReceiving() const override { return m_receiveOn.load(); }
    double GetReceiverLatency() const override { return m_latencySamples.load(); }
    double GetSenderExtraDelay() const override;
    bool IsSenderSynced() const override { return m_synced.load(); }
    double GetSenderClockOffset() const;
    void SetOfflineWaitInterval(int samples) noexcept override { m_offlineWait.SetInterval(samples); }

    // Any thread: asks the server's thread to stop (the mixer does so before destroying it).
    void StopServer();
    int32_t GetReceivedChannelCount() const { return m_receivedChannels.load(); }
    // A count that moves whenever what UpdatePersistentState writes may change (the received
    // channel count or names, a state applied). The thread that runs the blocks, or one that
    // holds them off: no allocation, no lock.
    uint32_t GetStateRevision() const noexcept { return m_stateRevision.load(std::memory_order_relaxed); }
    // A count of the owner's that moves with this filter's revision (and with those of the
    // owner's other receive filters, all moved by the same thread); null for none. A copy moves
    // none. Set-up only (not while processing).
    void SetStateRevisionSum(std::atomic<uint32_t>* sum) noexcept { m_revisionSum = sum; }
    // Whether the last block's read found audio. Audio thread (after this filter's block).
    bool DidLastReadSucceed() const { return m_readSucceeded; }
    // Main thread.
    void ClearReceivedChannels();
    // Set-up only (not while processing).
    void SetMIDIOutputOverride(bool enabled, MIDI::IMIDITarget* target);
    // Set-up only (not while processing).
    void SetProcessInfo(const CProcessInfo& info);
    // Main thread.
    void SetChannelDefaultName(int32_t channel, const char* name);

    // Set-up only: where UPnP mappings find their gateway (default: the network's), and the
    // clocks of the lease renewal and of the offline wait (milliseconds, steady).
    void SetGatewayFactory(GatewayFactory factory) { m_gatewayFactory = std::move(factory); }
    void SetServerFactory(ServerFactory factory) { m_serverFactory = std::move(factory); }
    void SetUpkeepClock(COfflineSampleWait::Clock clock) { m_upkeepClock = std::move(clock); }
    void SetOfflineWaitClock(COfflineSampleWait::Clock clock) { m_offlineWait.SetClock(std::move(clock)); }
    // Set-up only (not while processing): the owner's time line and this filter's place on it;
    // the streams of one sender that the owner's receive filters play are aligned on it (none:
    // each stream plays at its own lag).
    void SetTimeline(IO::TCPIO::CLinkTimeline* timeline, int place)
    {
        m_timeline = timeline;
        m_timelinePlace = place;
    }
    // Set-up only: the address the "Network" scope listens on ("0.0.0.0"; tests use loopback).
    void SetNetworkListenAddress(const char* address) { m_networkAddress = address ? address : "0.0.0.0"; }
    // Inspection (any thread): the port the server listens on (0 when none), whether its
    // receive state is active, whether it serves peers from any address, and the offline wait.
    int32_t GetListeningPort();
    bool IsServerActive();
    bool IsAcceptingAnyPeer();
    // What the continuous playout spliced and covered since the stream began.
    IO::TCPIO::AudioReceiveState::CPlayoutCounts GetPlayoutCounts();
    const COfflineSampleWait& GetOfflineWait() const { return m_offlineWait; }
    int32_t GetUPnPRenewalsCount() const { return m_upnpRenewals.load(); }

    // The command the receive state runs when data arrives (server thread).
    void OnSamplesAvailable();

private:
    // A text cut to the room's size, always terminated.
    static void CopyName(std::array<char, kNameRoom>& room, const char* text);
    // One writer at a time (see m_stateRevision): a load and a store, no locked add.
    void MoveStateRevision() noexcept
    {
        m_stateRevision.store(m_stateRevision.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        if (m_revisionSum != nullptr)
            m_revisionSum->store(m_revisionSum->load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;
    using Server = IO::TCPIO::AudioServerInterface;

    // The server as its owner sees it: the upkeep, or a thread that holds the server lock.
    Server* OwnedServer() const noexcept { return m_serverHandOver.GetOwned(); }
    void InitInfos(int32_t channels);
    // restored: the values come from a document read, not from the user.
    void ApplyInputParams(const IConstFilterProperties& properties, bool restored);
    void ScheduleUpkeep(bool wait);
    void Flush(bool flushReadSide);
    // Upkeep steps (worker thread).
    void RunUpkeep();
    bool ApplyUpkeepParams();
    void ApplyUPnPWish(bool wanted, bool portChanged);
    void FollowUPnPConsent();
    void DestroyServer();
    void UpdateUPnPMapping();
    void CreateServer();
    void StartServer();
    const char* WorkerString(int index) const;
    static bool IsValidationHost();
    // Audio thread steps.
    [[nodiscard]] bool ApplyBlockProperties(const CProcessData& data) noexcept;
    [[nodiscard]] bool IsRenewalCheckDue(int32_t n) noexcept;
    // One block's read of the server taken from the hand-over (null: none); true when the upkeep
    // is to run.
    [[nodiscard]] bool ReadServer(Server* server, const CProcessData& data, MIDI::IMIDITarget* midi, bool thru) noexcept;
    void ReadActiveState(Server& server, IO::TCPIO::AudioReceiveState& state, const CProcessData& data, MIDI::IMIDITarget* midi,
                         bool thru) noexcept;
    // The sender's channel names, once it streams; never waits nor allocates.
    void CopyChannelNames();
    // The channels' shown names: each stored name, or its channel's default; true when one changed.
    bool ShowChannelNames();
    void PassThru(const CProcessData& data, MIDI::IMIDITarget* output) noexcept;
    void PublishLinkLag(IO::TCPIO::AudioReceiveState& state) noexcept;
    void LeaveTimeline() noexcept;

    CProcessInfo m_processInfo;
    int32_t m_channels;
    std::string m_serviceName;
    bool m_keepsState;
    CAsyncBlockBuffer m_buffer;
    Core::TCommand<CNetworkServerFilter> m_upkeepCommand{this, &CNetworkServerFilter::RunUpkeep};
    Core::TCommand<CNetworkServerFilter> m_samplesCommand{this, &CNetworkServerFilter::OnSamplesAvailable};
    // The server: the upkeep changes it under the lock, and the inspections read it there; the
    // audio thread takes it from the hand-over without the lock.
    System::CCriticalSection m_serverLock;
    IO::TCPIO::CServerHandOver m_serverHandOver;
    std::unique_ptr<CUPnPPortMapping> m_mapping;
    System::CCriticalSection m_ipLock;
    std::string m_externalIP;
    GatewayFactory m_gatewayFactory;
    ServerFactory m_serverFactory;
    COfflineSampleWait::Clock m_upkeepClock;
    int64_t m_renewAtMs = 0;
    std::atomic<bool> m_hasMapping{false};
    int64_t m_samplesSinceRenewalCheck = 0;
    std::atomic<int32_t> m_upnpRenewals{0};

    // Upkeep copies (worker thread); the set-up values are taken while no upkeep runs.
    double m_upkeepRate = 0.0;
    int32_t m_upkeepMaxBlock = 0;
    int32_t m_upkeepOutputs = 0;
    bool m_upkeepReceive = false;
    bool m_upkeepDriftComp = false;
    bool m_upnpWanted = false;
    bool m_upnpRequested = false;
    int m_appliedScope = -1;
    int m_appliedPort = -1;
    int m_appliedQuality = 1;
    std::string m_appliedHost;
    std::string m_nickname = "anonymous";
    std::string m_networkAddress = "0.0.0.0";

    // The user's own choice of "uPnP Redirect" in this session, and whether the next properties
    // come from a document read.
    std::atomic<bool> m_upnpConsent{false};
    std::atomic<bool> m_restoredPending{false};

    // Audio-side copies.
    std::atomic<bool> m_receiveOn{false};
    int m_scope = 0;
    int32_t m_bufferTarget = 0;
    bool m_driftComp = false;
    std::atomic<bool> m_latencyComp{false};
    bool m_midiThru = false;
    bool m_offlineSupport = false;
    std::atomic<bool> m_flushRequest{false};
    bool m_dropoutsResetRequest = false;
    bool m_offline = false;
    // The upkeep holds a server (set when it makes one, cleared when it destroys it).
    std::atomic<bool> m_serverPresent{false};
    // The last block ran off, found no server and published the idle values.
    bool m_idlePublished = false;

    // Measurements (audio thread writes; the owner reads between blocks).
    bool m_readSucceeded = false;
    CDriftEstimator m_estimator;
    int32_t m_dropouts = 0;
    double m_midiActivity = 0.0;
    // What the owner reads of them (UpdateOutputParams), published once per block.
    std::atomic<double> m_publishedFastLevel{0.0};
    std::atomic<double> m_publishedDrift{0.0};
    std::atomic<int32_t> m_publishedDropouts{0};
    std::atomic<double> m_publishedMIDIActivity{0.0};
    std::atomic<int32_t> m_upnpStatus{0};
    std::atomic<double> m_networkLatency{-1.0};
    std::atomic<double> m_latencySamples{0.0};
    std::atomic<double> m_senderExtraDelayMs{0.0};
    std::atomic<double> m_clockOffsetMs{0.0};
    std::atomic<bool> m_synced{false};
    COfflineSampleWait m_offlineWait;
    IO::TCPIO::CLinkTimeline* m_timeline = nullptr;
    int m_timelinePlace = 0;
    uint32_t m_senderTimeline = 0;

    std::atomic<int32_t> m_receivedChannels{0};
    // Written only by the thread that runs the blocks (or holds them off); atomic so that
    // set-up work may read it.
    std::atomic<uint32_t> m_stateRevision{0};
    std::atomic<uint32_t>* m_revisionSum = nullptr;
    // Room for one name per channel, made at construction; the first m_storedNameCount are in use.
    std::vector<std::array<char, kNameRoom>> m_storedNames;
    size_t m_storedNameCount = 0;
    bool m_namesPending = false;
    // Counts the changes of what the channels' shown names come from (the stored names and the
    // default names); m_namesShownAt is the count they were last shown for (none yet: one below).
    // Both are written and read where the stored names are.
    uint32_t m_nameChanges = 1;
    uint32_t m_namesShownAt = 0;
    MIDI::CBufferMIDITarget m_midi;
    bool m_midiOverride = false;
    MIDI::IMIDITarget* m_midiOverrideTarget = nullptr;
    CPersistentState m_state;

    CDynamicParamsValues m_outputValues{6};
    CDynamicStringsValues m_outputStringValues;
    DirtyFlags m_outputStringFlags;
};

} // namespace Vesk::Audio::DSP::Filters
