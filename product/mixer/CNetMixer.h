#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterChain.h"
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "audio/dsp/core/CPropertyValueReleaser.h"
#include "audio/dsp/core/IPersistentStateRevision.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/HotPath.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/system/IWorkerTask.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "product/mixer/MixerSlotChains.h"
#include "product/mixer/net/CLinkTimeline.h"

namespace Vesk::Audio::MIDI {
class CMIDIRoutingTable;
class CMIDIRouter;
class CMIDIRouterClient;
} // namespace Vesk::Audio::MIDI
namespace Vesk::Audio::PluginHost {
struct HostedPluginSlot;
class CParamsMappingTable;
} // namespace Vesk::Audio::PluginHost
namespace Vesk::Audio::DSP::Filters {
class CCustomLumbraFilterChain;
class CFileRecorder;
class CLumbraLatencyFilter;
class CNetworkClientFilter;
class CNetworkServerFilter;
class CPluginsChainFilter;
class CBypassFilter;
template <class T>
class CircularBufferFilter;
} // namespace Vesk::Audio::DSP::Filters

namespace PluginsFilters {

// The product's DSP core: eight input strips, the local participant's strip ("Self"), seven
// network busses that send to and receive from other instances, a master and an aux section, all
// in one filter whose parameters, strings and custom properties are everything a user or host
// can change. Built once by the constructor (CNetMixerBuilder) and never reshaped: sections are
// switched by parameters ("Inputs", "Busses", "Aux"). The graph is built on the main thread;
// blocks and property changes come from the plug-in core's processing context.
//
// Per block the mixer steers its graph: before the children run, its own switches (active strips
// and busses, solo, timing, master clock, maps, macro controls) take their end values at once,
// while the children ramp their own parameters from the block's start values to its end values.
class CNetMixer : public Vesk::Audio::DSP::CFilterChain, public Vesk::Audio::DSP::IPersistentStateRevision {
public:
    using Section = Vesk::Audio::DSP::CMultiCoreFilterParallelizer;
    using Chain = Vesk::Audio::DSP::CFilterChain;
    static constexpr int32_t kStrips = 8;
    static constexpr int32_t kBusses = 7;
    static constexpr int32_t kEndpoints = 18;
    static constexpr int32_t kControls = 40;
    // Slot list positions.
    static constexpr int32_t kSelfHolderSlot = 68;
    static constexpr int32_t kFirstSubMixerSlot = 73;
    static constexpr int32_t kSubMixerSlots = 32;
    // The strips' timing delays follow the network latency up to this much (longer send
    // latencies, which a remote reports, are held at it); their rings have room for the
    // shortest timing delay from the set-up on, and more is made off the audio thread when a
    // longer one is needed.
    static constexpr double kMaxTimingDelayMs = 1000.0;
    // The shortest timing delay, in samples.
    static constexpr int32_t kMinTimingDelay = 1024;

    // The settings of the seven network receive filters, saved with the plug-in state as the
    // objects "svr0" (bus B1) to "svr6". Main thread.
    class CPersistentState : public virtual Vesk::Serialization::ISerializable {
    public:
        explicit CPersistentState(CNetMixer& mixer) : m_mixer(mixer) {}
        // True only when every receive filter's state was written.
        [[nodiscard]] bool Serialize(Vesk::Serialization::IWriteDataStream& stream) const override;
        // A missing or unreadable entry resets its filter (unless the stream is incremental);
        // true when every entry was read, else the stream's incremental flag.
        [[nodiscard]] bool DeSerialize(const Vesk::Serialization::IReadDataStream& stream) override;

    private:
        CNetMixer& m_mixer;
    };

    // standalone: inside the standalone application (it then has a master recorder);
    // ioChannels: mixer inputs; stripChannels: width of every strip and bus. Main thread.
    CNetMixer(bool standalone, int32_t ioChannels, int32_t stripChannels);
    // Busses stop their servers and senders first. Main thread.
    ~CNetMixer() override;
    CNetMixer(const CNetMixer&) = delete;
    CNetMixer& operator=(const CNetMixer&) = delete;

    const Vesk::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
    // Main thread.
    Vesk::Serialization::ISerializable* GetPersistentState() override { return &m_persistentState; }
    // Main thread: forwarded to the receive filters, B1 to B7.
    void UpdatePersistentState() override;
    void ApplyPersistentState() override;
    // A count that moves with the revision of any of the receive filters.
    VESK_HOT_PATH [[nodiscard]] uint32_t GetPersistentStateRevision() const noexcept override;
    // Audio thread (or the core's preparation under its lock): no allocation, no lock.
    void SetInputProperties(const Vesk::Audio::DSP::IConstFilterProperties& properties) noexcept override;
    // Audio thread: allocates only when a bus's synced-part delay must grow.
    void Process(const Vesk::Audio::DSP::CProcessData& data) noexcept override;
    // Audio thread: as Process.
    VESK_HOT_PATH bool ProcessIfNeeded(const Vesk::Audio::DSP::CProcessData& data) noexcept override;
    // The latencies are distributed again after set-up or a reset. Set-up only.
    void Setup(const Vesk::Audio::DSP::CProcessSetup& setup, double sampleRate) override;
    void Reset() noexcept override;
    // The chain's latency, with the network part only while every active strip is synced.
    VESK_HOT_PATH int32_t GetLatency() const override;
    // On (the default), a block distributes the latencies only when one of those the
    // distribution reads changed since the last block; off, every block does (for comparisons).
    // Set-up only (not while processing).
    void SetLatencyDistributedOnChange(bool onChange) { m_latencyOnChange = onChange; }
    // Also the "Bn Latency" outputs of the active busses. Outside the block.
    bool UpdateOutputParams() override;

    Chain* GetStrip(int32_t strip) const { return m_stripChains[static_cast<size_t>(strip)]; }
    // The strip's timing delay, whose rings the busses read in multi-channel sending.
    Vesk::Audio::DSP::Filters::CircularBufferFilter<float>* GetStripDelay(int32_t strip) const
    {
        return m_stripDelays[static_cast<size_t>(strip)];
    }
    // The stage that counts the network part of the latency.
    const Vesk::Audio::DSP::Filters::CBypassFilter* GetNetworkLatencyStage() const { return m_networkLatency; }
    Section* GetStripsSection() const { return m_stripsSection; }
    Section* GetBussesSection() const { return m_bussesSection; }
    // The rings every section's alignment and every slot chain's delays asked for (what the
    // room task makes when a block asks).
    // Any thread but the audio thread (offline: the block's).
    void PrepareLatencyRooms();
    int32_t GetActiveStrips() const { return m_activeStrips; }
    int32_t GetActiveBusses() const { return m_activeBusses; }
    bool IsAnySynced() const { return m_anySynced; }
    bool IsAnyLive() const { return m_anyLive; }
    int32_t GetMasterClock() const { return m_masterClock; }
    int32_t GetSelfMuteIndex() const { return m_selfMute; }
    int32_t GetBusMuteIndex() const { return m_busMute; }

    int32_t GetSlotsCount() const { return m_slots.GetCount(); }
    Vesk::Audio::PluginHost::HostedPluginSlot* GetSlot(int32_t index) const { return m_slots[index]; }
    Vesk::Audio::MIDI::CMIDIRouter& GetRouter() { return *m_router; }
    Vesk::Audio::DSP::Filters::CCustomLumbraFilterChain* GetBus(int32_t bus) const
    {
        return m_busChains[static_cast<size_t>(bus)];
    }
    Vesk::Audio::DSP::Filters::CNetworkServerFilter* GetReceiver(int32_t bus) const
    {
        return m_receivers[static_cast<size_t>(bus)];
    }
    Vesk::Audio::DSP::Filters::CNetworkClientFilter* GetSender(int32_t bus) const { return m_senders[static_cast<size_t>(bus)]; }
    Vesk::Audio::DSP::Filters::CFileRecorder* GetRecorder(int32_t index) const { return m_recorders[static_cast<size_t>(index)]; }
    const char* GetTakeStamp() const { return m_takeStamp.c_str(); }

    // Remembered indices (mixer parameters unless said otherwise).
    struct CIndices {
        int32_t inputs = -1;
        int32_t stripMute = -1;  // inside one strip chain
        int32_t stripParams = 0; // parameters of one strip chain
        int32_t firstBussesParam = -1;
        int32_t busses = -1;
        int32_t busStride = 0;
        int32_t paramsMap = -1; // custom property
        int32_t midiMap = -1;   // custom property
        int32_t self = -1;      // custom property
        int32_t masterClock = -1;
        int32_t latencyComp = -1;
        int32_t firstLatencyOutput = -1;
        int32_t firstControl = -1;
        int32_t spillover = -1;
        int32_t multicore = -1;
        int32_t firstSubMixerParam = -1;
    };
    const CIndices& GetIndices() const { return m_indices; }

private:
    using Metadata = Vesk::DataModel::Objects::CMTSharedMetadata;

    // Processing steps.
    void ApplyProperties(const Vesk::Audio::DSP::IConstFilterProperties& properties) noexcept;
    void ApplyStripSolo(const Vesk::Containers::IConstValueVector<double>& values) noexcept;
    void ApplyBusses(const Vesk::Audio::DSP::IConstFilterProperties& properties) noexcept;
    void ApplyTiming(const Vesk::Containers::IConstValueVector<double>& values) noexcept;
    void ApplyBusLatencyFlags(const Vesk::Containers::IConstValueVector<double>& values) noexcept;
    void ApplyBusSolo(const Vesk::Containers::IConstValueVector<double>& values) noexcept;
    void ApplyMasterClock(double value) noexcept;
    void ApplyMIDIMap(const Vesk::Audio::DSP::IConstFilterProperties& properties) noexcept;
    // The map in use becomes item's (held; null for none).
    void InstallMIDIMap(Vesk::Audio::DSP::PropertyValueItem* item, const Vesk::Audio::MIDI::CMIDIRoutingTable* table) noexcept;
    // A map waiting for the router clients' room takes effect once they have it.
    void InstallWaitingMIDIMap() noexcept;
    // The worker task's body: the room the audio thread asked for (the router clients', the
    // sections' multi-core room, the timing delays').
    void GiveRoom();
    // A timing delay wants more room than its rings have: made on a worker, or here when the
    // block is offline (then the delays are fitted again at once).
    // Audio thread: no allocation, no lock (offline: allocates).
    void AskTimingRoom(int32_t samples, int32_t tolerance) noexcept;
    // A section's latency alignment wants longer rings: made on a worker once the block ends
    // (TriggerAskedLatencyRoom), or here when the block is offline (the section then takes them
    // over at once).
    // The thread running a section's child: no allocation, no lock (offline: allocates).
    void AskLatencyRoom() noexcept;
    // The end of a block: the worker is asked for the latency room this block wished for, so
    // that rings made for a wish are taken over from the next block on, never by a later
    // section of the same block (whether the worker came first would depend on its timing).
    // Audio thread: no allocation, no lock.
    VESK_HOT_PATH void TriggerAskedLatencyRoom() noexcept;
    // Every section that can run multi-core: strips, busses, output and each bus's sub-mixer.
    using SectionList = std::array<Section*, 3 + kBusses>;
    SectionList GetSections() const noexcept;
    // True once every section has taken over its multi-core room; until then the room is asked
    // for (once) and the sections run on one thread.
    // Audio thread: no allocation, no lock.
    bool AdoptMultiCoreRooms() noexcept;
    // A new "Params Map" value replaces the one in use.
    void ApplyParamsMap(const Vesk::Audio::DSP::IConstFilterProperties& properties) noexcept;
    // Every changed macro control moves the slot parameters its map entry targets.
    void ApplyMacroControls(const Vesk::Audio::DSP::IConstFilterProperties& properties) noexcept;
    // position: 0..1 within the target's own range; a target that does not exist is skipped.
    void DriveMacroTarget(int32_t slot, int32_t param, double position) noexcept;
    // The "Self" value goes into the mixer's own hosted-plug-in slot.
    void ApplySelf(const Vesk::Audio::DSP::IConstFilterProperties& properties) noexcept;
    void TrackTransport(const Vesk::Audio::DSP::ITransportInfo* transport) noexcept;
    // Everything the distribution of latencies reads: when none of it changed since the last
    // distribution, the filters it sets already hold what it would set again.
    struct CLatencyInputs {
        int32_t activeStrips = 0;
        int32_t activeBusses = 0;
        int32_t stripsLatency = 0;
        int32_t bussesLatency = 0;
        std::array<int32_t, 2> outputLatency{};
        std::array<int32_t, kStrips> stripLatency{};
        std::array<bool, kStrips> stripSynced{};
        bool anySynced = false;
        bool syncedToNetwork = false;
        bool latencyComp = false;
        double clockOffset = 0.0;
        std::array<double, kBusses> send{};
        std::array<double, kBusses> receive{};
        std::array<bool, kBusses> senderSynced{};
        std::array<int32_t, kBusses> busFlags{};
        std::array<int32_t, kBusses> subMixerStrips{};
        bool operator==(const CLatencyInputs&) const = default;
    };
    CLatencyInputs ReadLatencyInputs() const noexcept;
    // Whether ReadLatencyInputs would read what the last distribution read, told without making
    // the record (the audio thread asks it every block). Audio thread: no allocation, no lock.
    bool LatencyInputsAsRead() const noexcept;
    // Distributes the latencies when one of them changed (or every block, when asked).
    void DistributeLatencyIfChanged() noexcept;
    // Whether a block of ProcessIfNeeded finds the mixer asleep as the last one left it, so that
    // the latencies need not be read again. Audio thread: no allocation, no lock.
    bool SleepsThroughWithItsLatencies(const Vesk::Audio::DSP::CProcessData& data) const noexcept;
    // A silent block that finds the mixer resting as the last block left it, with nothing reaching
    // it since and its outputs flagged silent already: then the block is taken with its clocks
    // alone (the walk would ask no child, read no latency, plan nothing, clear no output and
    // deliver no MIDI), and the answer is true. False: nothing was done.
    // Audio thread: no allocation, no lock.
    VESK_HOT_PATH bool TryRestBlock(const Vesk::Audio::DSP::CProcessData& data) noexcept;
    // The block count moves on at the end of each block, once every filter of it is done.
    VESK_HOT_PATH void AdvanceBlockClock(int32_t samples) noexcept;
    void DistributeLatency() noexcept;
    // Sizes the active strips' timing delays for `samples` of history.
    void FitTimingDelays(int32_t samples) noexcept;
    void PlanMultiCore() noexcept;
    void DeliverMIDI(const Vesk::Audio::DSP::CProcessData& data) noexcept;

    // The builder fills the remembered pointers and indices below, once.
    friend class CNetMixerBuilder;

    bool m_standalone;
    int32_t m_ioChannels;
    int32_t m_channels;
    std::string m_takeStamp = "2025-03-10 11-13-30";
    std::unique_ptr<Vesk::Audio::MIDI::CMIDIRouter> m_router;
    std::array<std::unique_ptr<Vesk::Audio::MIDI::CMIDIRouterClient>, kEndpoints> m_endpoints;
    Vesk::Audio::DSP::Filters::SlotList m_slots;
    std::unique_ptr<Vesk::Audio::PluginHost::HostedPluginSlot> m_selfSlot;
    Metadata m_lockedOn;
    Metadata m_lockedOff;
    Metadata m_notPersistent;
    // The controls' descriptions every instance of the module makes alike, held while an
    // instance is (the controls' records are copies of them, sharing their metadata items).
    std::shared_ptr<const std::vector<Vesk::DataModel::Objects::CParamInfo>> m_controlRecords;
    Vesk::Core::CCharString m_recordings;
    Section* m_stripsSection = nullptr;
    Section* m_bussesSection = nullptr;
    Section* m_outputSection = nullptr;
    int32_t m_stripsItem = -1;
    int32_t m_bussesItem = -1;
    int32_t m_outputItem = -1;
    // Section parameter indices the later steps map.
    int32_t m_stripsSummerParams = -1;
    int32_t m_bussesSummerParams = -1;
    int32_t m_bussesLatencyComp = -1;
    int32_t m_outputAux = -1;
    // Per bus: the busses-section index of each bus chain parameter (-1: not exposed there).
    std::array<std::vector<int32_t>, kBusses> m_busSectionParams;
    std::array<Vesk::Audio::DSP::Filters::CNetworkServerFilter*, kBusses> m_receivers{};
    // The busses' time line: senders stamp their streams with it, receivers align a sender's
    // streams on it.
    Vesk::Audio::IO::TCPIO::CLinkTimeline m_linkTimeline;
    std::array<Vesk::Audio::DSP::Filters::CNetworkClientFilter*, kBusses> m_senders{};
    std::array<Vesk::Audio::DSP::Filters::CircularBufferFilter<float>*, kStrips> m_stripDelays{};
    // The mixer's own slot chains (the sub-mixers hold their strips').
    std::vector<Vesk::Audio::DSP::Filters::CPluginsChainFilter*> m_pluginChains;
    std::array<Vesk::Audio::DSP::Filters::CCustomLumbraFilterChain*, kBusses> m_busChains{};
    Vesk::Audio::DSP::Filters::CLumbraLatencyFilter* m_selfLatency = nullptr;
    Vesk::Audio::DSP::Filters::CBypassFilter* m_networkLatency = nullptr;
    std::array<Vesk::Audio::DSP::Filters::CFileRecorder*, 18> m_recorders{};
    CIndices m_indices;
    CPersistentState m_persistentState{*this};
    std::array<Chain*, kStrips> m_stripChains{};
    std::array<Vesk::Audio::DSP::Filters::CLumbraLatencyFilter*, kBusses> m_busSummers{};
    int32_t m_selfMute = -1; // inside the Self chain
    int32_t m_busMute = -1;  // inside a bus chain
    int32_t m_stripDelayItem = -1;

    // Processing state.
    bool m_recording = false;
    bool m_multiCore = false;
    int32_t m_masterClock = -2;
    double m_clockOffset = 0.0;
    bool m_latencyComp = false;
    bool m_anySynced = false;
    bool m_anyLive = true;
    // What m_networkLatency reports, kept when it is set: GetLatency answers the host at every
    // block, and at rest nothing else reads the stage, whose lines other work has taken by then.
    int32_t m_networkStageLatency = 0;
    bool m_syncedToNetwork = false;
    bool m_multiChannelSend = false;
    std::array<bool, kBusses> m_resetMemory{};
    std::array<int32_t, kBusses> m_busLatencyFlags{};
    std::array<bool, kStrips> m_stripSynced{};
    int32_t m_activeStrips = 1;
    int32_t m_activeBusses = -1;
    double m_maxSend = 0.0;
    // The "MIDI Map" value in use (held, not copied, so that a change allocates nothing) and
    // the routing table it holds.
    Vesk::Audio::DSP::PropertyValueItem* m_midiMapItem = nullptr;
    const Vesk::Audio::MIDI::CMIDIRoutingTable* m_routingTable = nullptr;
    // The "Params Map" value in use, held the same way (values are never changed once held).
    Vesk::Audio::DSP::PropertyValueItem* m_paramsMapItem = nullptr;
    const Vesk::Audio::PluginHost::CParamsMappingTable* m_paramsMap = nullptr;
    // Map values let go of while processing are released (and freed, when the mixer held the
    // last reference) on a worker thread.
    std::unique_ptr<Vesk::Audio::DSP::CPropertyValueReleaser> m_valueReleaser;
    // A "MIDI Map" that assembles slot inputs waits here (held) until a task of the shared
    // default pool has given the router clients their room; most maps never need it.
    Vesk::Audio::DSP::PropertyValueItem* m_waitingMIDIMapItem = nullptr;
    std::atomic<bool> m_midiRoomWanted{false};
    std::atomic<bool> m_midiRoomGiven{false};
    // "Multicore" on: the sections' room for running on workers, asked for once.
    std::atomic<bool> m_multiCoreRoomWanted{false};
    // Some timing delay wants more room.
    std::atomic<bool> m_timingRoomWanted{false};
    std::atomic<bool> m_latencyRoomWanted{false};
    // A latency room was wished for in the block being processed (sections' children may run on
    // workers).
    std::atomic<bool> m_latencyRoomAsked{false};
    // The block being processed is an offline one.
    bool m_offlineBlock = false;
    bool m_latencyOnChange = true;
    // What the last distribution read; not known after set-up or a reset.
    CLatencyInputs m_latencyInputs;
    bool m_latencyInputsKnown = false;
    // Whether the last block left the mixer asleep, and its count of awakenings then.
    bool m_restedLastBlock = false;
    uint32_t m_restAwakenings = 0;
    // The samples of the blocks the mixer finished, asleep or not: its recorders account the
    // steady silence they were skipped through by it. Written by the audio thread between
    // blocks, read by the recorders within them.
    std::atomic<int64_t> m_blockClock{0};
    // Moved by each receive filter with its own state revision (by the thread that runs the
    // blocks, or one that holds them off): one load tells whether any of them moved.
    std::atomic<uint32_t> m_stateRevisions{0};
    // Whether the router's ports were cleared at the end of the last block that wrote to them.
    bool m_portsCleared = false;
    // Whether the sections may hold a multi-core plan (true until a single-core block cleared it).
    bool m_multiCorePlanned = true;
    // A timing delay still waits for the room it asked for: the next blocks fit it again.
    bool m_timingFitPending = false;
    // Gives the room asked for, on a worker of the shared default pool.
    Vesk::Core::TCommand<CNetMixer> m_roomCommand{this, &CNetMixer::GiveRoom};
    // Every section's latency room agent.
    Vesk::Core::TCommand<CNetMixer> m_latencyRoomAsk{this, &CNetMixer::AskLatencyRoom};
    std::unique_ptr<Vesk::System::IPoolWorkerTask> m_roomTask;
};

} // namespace PluginsFilters
