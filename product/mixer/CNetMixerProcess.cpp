// What the network mixer does around its blocks: its parameters steer the graph (active strips
// and busses, solo, sending, synced strips, latency compensation, master clock), the latencies
// are distributed before each block, the sections are planned for multi-core runs and the
// router's delivered ports leave with the block.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/ITransportInfo.h"
#include "audio/dsp/filters/CBypassFilter.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CircularBufferFilter.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDIRoutingTable.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "product/mixer/CCustomLumbraFilterChain.h"
#include "product/mixer/CLumbraLatencyFilter.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CNetMixer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"

namespace PluginsFilters {

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

// The MIDI map of a mixer without one. Made before main: a first use on the audio thread would
// register its destructor there, and that allocates.
const Vesk::Audio::MIDI::CMIDIRoutingTable::ConnectionList kNoConnections;

// Fixed top-level parameter indices.
constexpr int32_t kSpillover = 0;
constexpr int32_t kMulticore = 1;
constexpr int32_t kInputs = 2;
constexpr int32_t kStripBase = 3;
constexpr int32_t kStripStride = 14;
constexpr int32_t kStripMute = 11;
constexpr int32_t kStripSolo = 12;
constexpr int32_t kSelfMute = 123;
constexpr int32_t kSelfSolo = 124;
constexpr int32_t kBussesParam = 127;
constexpr int32_t kBusBase = 128;
constexpr int32_t kBusStride = 23;
constexpr int32_t kBusSendClock = 11;
constexpr int32_t kBusMute = 20;
constexpr int32_t kBusSolo = 21;
constexpr int32_t kBusMultiCh = 22;
constexpr int32_t kAux = 337;
constexpr int32_t kFirstOthers = 348;
constexpr int32_t kMasterClock = 379;
constexpr int32_t kLatencyComp = 380;
constexpr int32_t kFirstTiming = 381;
constexpr int32_t kTopLevelParams = 389;
// Bus chain parameters the mixer forces through the busses section.
constexpr int32_t kChainSend = 1;
constexpr int32_t kChainSendLatencyComp = 5;
constexpr int32_t kChainReceive = 6;
constexpr int32_t kChainReceiveLatencyComp = 13;
// Router ports delivered with the block.
constexpr int kFirstDeliveredPort = 0;
constexpr int kSecondDeliveredPort = 17;
constexpr int32_t kFlagSend = 1;
constexpr int32_t kFlagReceive = 2;
// Seconds by which a timing delay may be longer than needed before it is shrunk.
constexpr double kTimingDelayTolerance = 0.05;

int32_t Rounded(double value) noexcept
{
    if (!(value == value))
        return 0;
    return static_cast<int32_t>(std::lround(std::clamp(value, -1.0e9, 1.0e9)));
}

void Follow(CAggregateFilter& owner, int32_t item, int32_t param, bool forced, double forcedValue) noexcept
{
    (void)owner.SetParamMapping(item, param, forced ? 0.0 : 1.0, forced ? forcedValue : 0.0);
}

} // namespace

void CNetMixer::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    ApplyProperties(properties);
    CFilterChain::SetInputProperties(properties);
}

void CNetMixer::Process(const CProcessData& data) noexcept
{
    m_offlineBlock = data.offline;
    InstallWaitingMIDIMap();
    if (data.variations) {
        ApplyProperties(data.variations->GetStartProperties());
        ApplyProperties(data.variations->GetEndProperties());
    }
    TrackTransport(data.transport);
    DistributeLatencyIfChanged();
    m_restedLastBlock = false;
    PlanMultiCore();
    m_linkTimeline.BeginBlock(data.samplesCount);
    CFilterChain::Process(data);
    TriggerAskedLatencyRoom();
    DeliverMIDI(data);
    AdvanceBlockClock(data.samplesCount);
}

void CNetMixer::AdvanceBlockClock(int32_t samples) noexcept
{
    if (samples > 0)
        m_blockClock.store(m_blockClock.load(std::memory_order_relaxed) + samples, std::memory_order_relaxed);
}

bool CNetMixer::ProcessIfNeeded(const CProcessData& data) noexcept
{
    if (TryRestBlock(data))
        return false;
    m_offlineBlock = data.offline;
    // Nearly always none waits: a load instead of a call.
    if (m_waitingMIDIMapItem != nullptr)
        InstallWaitingMIDIMap();
    if (data.variations) {
        ApplyProperties(data.variations->GetStartProperties());
        ApplyProperties(data.variations->GetEndProperties());
    }
    TrackTransport(data.transport);
    // Asleep with its latencies as they were, the mixer has asked its children already.
    const bool sleeps = SleepsThroughWithItsLatencies(data);
    if (!sleeps)
        DistributeLatencyIfChanged();
    PlanMultiCore();
    m_linkTimeline.BeginBlock(data.samplesCount);
    const bool processed = sleeps ? AnswerBlockNoChildNeeds(data) : CFilterChain::ProcessIfNeeded(data);
    TriggerAskedLatencyRoom();
    m_restedLastBlock = !processed;
    m_restAwakenings = GetAwakenings();
    // Only a filter that runs writes to the ports (a router client, a receiver's clock): in a
    // block in which none ran, they are as the last clearing left them, with nothing to deliver.
    if (processed || !m_portsCleared)
        DeliverMIDI(data);
    AdvanceBlockClock(data.samplesCount);
    return processed;
}

bool CNetMixer::TryRestBlock(const CProcessData& data) noexcept
{
    // The last block slept through with its latencies as they were (or distributed them and
    // fell asleep), left the ports cleared and no multi-core plan, and no map waits; the block
    // starts no recording, brings no properties and no MIDI and wakes nothing (asked last: a
    // child that wakes has the walk ask again, as SleepsThroughWithItsLatencies would): the walk
    // would answer as AnswerBlockNoChildNeeds, whose clearing leaves outputs flagged silent.
    if (!m_restedLastBlock || !m_portsCleared || m_multiCore || m_multiCorePlanned || m_waitingMIDIMapItem != nullptr)
        return false;
    if (!m_latencyOnChange || !m_latencyInputsKnown || m_timingFitPending || m_latencyInputs.clockOffset != 0.0)
        return false;
    if (m_restAwakenings != GetAwakenings() || (data.outputs != nullptr && !AreStreamsFlaggedSilent(*data.outputs)))
        return false;
    const bool recording = data.transport != nullptr && data.transport->IsRecording();
    if ((recording && !m_recording) || !SleepsThroughSilence(data))
        return false;
    // What such a block changes: the transport as TrackTransport follows it without a start, the
    // time line, the latencies held, the room asked for and the block clock.
    m_offlineBlock = data.offline;
    m_clockOffset = 0.0;
    if (data.transport != nullptr)
        m_recording = recording;
    m_linkTimeline.BeginBlock(data.samplesCount);
    HoldLatencyAtRest();
    TriggerAskedLatencyRoom();
    AdvanceBlockClock(data.samplesCount);
    return true;
}

bool CNetMixer::SleepsThroughWithItsLatencies(const CProcessData& data) const noexcept
{
    // Asleep since the last block, which read the latencies or found them as they are, with
    // nothing woken since (properties, set-up, reset, a filter's own wake): what the latencies
    // are read from did not change. A block that will run a filter reads them again first.
    if (!m_latencyOnChange || !m_latencyInputsKnown || m_timingFitPending || !m_restedLastBlock)
        return false;
    if (data.variations != nullptr || m_restAwakenings != GetAwakenings() || m_clockOffset != m_latencyInputs.clockOffset)
        return false;
    CProcessData silent = data;
    silent.inputs = nullptr;
    // A wake raised since (a send or receive filter's upkeep, a delay set) is taken here: the
    // children were asked again, and what they report is read again too.
    return !NeedsProcessing(silent) && m_restAwakenings == GetAwakenings();
}

void CNetMixer::ApplyProperties(const IConstFilterProperties& properties) noexcept
{
    const auto& values = properties.GetParamsValues();
    if (values.GetCount() < kTopLevelParams)
        return;
    const auto& flags = properties.GetDirtyFlags(kParamsKind);
    auto dirty = [&](int32_t i) { return i < flags.GetCount() && flags.GetAt(i).IsDirty(); };
    m_activeStrips = std::clamp(Rounded(values.GetAt(kInputs)), 0, kStrips);
    if (m_stripsSection->GetActiveCount() != m_activeStrips)
        m_stripsSection->SetActiveCount(m_activeStrips);
    ApplyStripSolo(values);
    ApplyBusses(properties);
    ApplyTiming(values);
    m_latencyComp = values.GetAt(kLatencyComp) > 0.5;
    ApplyBusLatencyFlags(values);
    ApplyBusSolo(values);
    (void)kSpillover; // published for index stability; no bypass manager listens to it
    if (dirty(kMulticore))
        m_multiCore = values.GetAt(kMulticore) > 0.5;
    if (dirty(kAux)) {
        const int32_t children = std::clamp(Rounded(values.GetAt(kAux)), 0, 1) + 1;
        m_outputSection->SetActiveCount(children);
    }
    ApplyMIDIMap(properties);
    ApplySelf(properties);
    ApplyParamsMap(properties);
    ApplyMacroControls(properties);
    ApplyMasterClock(values.GetAt(kMasterClock));
}

void CNetMixer::ApplySelf(const IConstFilterProperties& properties) noexcept
{
    const auto& custom = properties.GetCustomPropertiesValues();
    const auto& flags = properties.GetDirtyFlags(kCustomPropertiesKind);
    const int32_t index = m_indices.self;
    if (index < 0 || index >= custom.GetCount() || index >= flags.GetCount() || !flags.GetAt(index).IsDirty())
        return;
    m_selfSlot->Attach(custom.GetAt(index));
}

void CNetMixer::ApplyMIDIMap(const IConstFilterProperties& properties) noexcept
{
    const auto& custom = properties.GetCustomPropertiesValues();
    const auto& flags = properties.GetDirtyFlags(kCustomPropertiesKind);
    const int32_t index = m_indices.midiMap;
    if (index < 0 || index >= custom.GetCount() || index >= flags.GetCount() || !flags.GetAt(index).IsDirty())
        return;
    PropertyValueItem* item = custom.GetAt(index);
    const auto* table = item ? dynamic_cast<const Vesk::Audio::MIDI::CMIDIRoutingTable*>(&item->GetConst()) : nullptr;
    if (table)
        item->AddRef();
    // A newer map replaces one still waiting.
    m_valueReleaser->Release(m_waitingMIDIMapItem);
    m_waitingMIDIMapItem = nullptr;
    if (table != nullptr && table->AssemblesSlotInput() && !m_router->ClientsHaveRoom()) {
        // It assembles slot inputs: it takes effect once the clients have room for that, given
        // off the audio thread (InstallWaitingMIDIMap takes it up).
        m_waitingMIDIMapItem = item;
        m_midiRoomWanted.store(true, std::memory_order_release);
        if (m_roomTask)
            m_roomTask->Trigger();
        return;
    }
    InstallMIDIMap(table ? item : nullptr, table);
}

void CNetMixer::InstallMIDIMap(PropertyValueItem* item, const Vesk::Audio::MIDI::CMIDIRoutingTable* table) noexcept
{
    m_router->SetRoutingTable(table);
    m_valueReleaser->Release(m_midiMapItem);
    m_midiMapItem = item;
    m_routingTable = table;
}

void CNetMixer::InstallWaitingMIDIMap() noexcept
{
    if (m_waitingMIDIMapItem == nullptr || !m_midiRoomGiven.load(std::memory_order_acquire) || !m_router->AdoptClientsRoom())
        return;
    PropertyValueItem* item = m_waitingMIDIMapItem;
    m_waitingMIDIMapItem = nullptr;
    InstallMIDIMap(item, dynamic_cast<const Vesk::Audio::MIDI::CMIDIRoutingTable*>(&item->GetConst()));
}

void CNetMixer::ApplyStripSolo(const Vesk::Containers::IConstValueVector<double>& values) noexcept
{
    bool anySolo = false;
    for (int32_t k = 0; k < m_activeStrips && !anySolo; ++k)
        anySolo = values.GetAt(kStripBase + kStripStride * k + kStripSolo) > 0.5;
    for (int32_t k = 0; k < m_activeStrips; ++k) {
        const bool own = values.GetAt(kStripBase + kStripStride * k + kStripSolo) > 0.5;
        Follow(*m_stripsSection, k, m_indices.stripMute, anySolo && !own, 1.0);
    }
    (void)kStripMute;
}

void CNetMixer::ApplyBusses(const IConstFilterProperties& properties) noexcept
{
    const auto& values = properties.GetParamsValues();
    const auto& flags = properties.GetDirtyFlags(kParamsKind);
    if (flags.GetAt(kBussesParam).IsDirty() || m_activeBusses < 0) {
        const int32_t old = m_activeBusses < 0 ? kBusses : m_activeBusses;
        m_activeBusses = std::clamp(Rounded(values.GetAt(kBussesParam)) - 1, 0, kBusses);
        m_bussesSection->SetActiveCount(m_activeBusses + 1);
        for (int32_t i = 0; i < kBusses; ++i) {
            const bool inactive = i >= m_activeBusses;
            Follow(*m_bussesSection, i + 1, kChainSend, inactive, 0.0);
            Follow(*m_bussesSection, i + 1, kChainReceive, inactive, 0.0);
        }
        for (int32_t i = m_activeBusses; i < old; ++i) {
            m_receivers[static_cast<size_t>(i)]->ClearReceivedChannels();
            m_busChains[static_cast<size_t>(i)]->GetSubMixer()->SetActiveCount(0);
        }
    }
    const auto& resets = properties.GetPrivateParamsValues();
    const auto& resetFlags = properties.GetDirtyFlags(kPrivateParamsKind);
    for (int32_t i = 0; i < m_activeBusses && i < resets.GetCount() && i < resetFlags.GetCount(); ++i) {
        if (!resetFlags.GetAt(i).IsDirty())
            continue;
        const bool state = resets.GetAt(i) > 0.5;
        if (state != m_resetMemory[static_cast<size_t>(i)]) {
            m_resetMemory[static_cast<size_t>(i)] = state;
            m_receivers[static_cast<size_t>(i)]->ClearReceivedChannels();
        }
    }
    m_multiChannelSend = false;
    for (int32_t i = 0; i < m_activeBusses; ++i)
        m_multiChannelSend = m_multiChannelSend || values.GetAt(kBusBase + kBusStride * i + kBusMultiCh) > 0.5;
}

void CNetMixer::ApplyTiming(const Vesk::Containers::IConstValueVector<double>& values) noexcept
{
    m_anySynced = false;
    m_anyLive = false;
    m_syncedToNetwork = false;
    for (int32_t k = 0; k < m_activeStrips; ++k) {
        const bool others = values.GetAt(kFirstOthers + 2 * k) > 0.5;
        const bool synced = values.GetAt(kFirstTiming + k) > 0.5;
        m_stripSynced[static_cast<size_t>(k)] = synced;
        m_anySynced = m_anySynced || synced;
        m_anyLive = m_anyLive || !synced;
        m_syncedToNetwork = m_syncedToNetwork || (synced && others);
        auto& delay = m_stripChains[static_cast<size_t>(k)]->GetItem(m_stripDelayItem);
        const bool bypassed = !others || !m_multiChannelSend;
        delay.bypassState = bypassed;
        delay.bypassManager->SetBypassed(bypassed);
    }
}

void CNetMixer::ApplyBusLatencyFlags(const Vesk::Containers::IConstValueVector<double>& values) noexcept
{
    for (int32_t i = 0; i < m_activeBusses; ++i) {
        const int32_t clock = Rounded(values.GetAt(kBusBase + kBusStride * i + kBusSendClock));
        int32_t flags = kFlagReceive;
        if (clock == CNetworkClientFilter::kClockUnaltered && !m_anySynced)
            flags = kFlagSend | kFlagReceive;
        else if (clock == CNetworkClientFilter::kClockRoundtrip)
            flags = 0;
        m_busLatencyFlags[static_cast<size_t>(i)] = flags;
        const bool send = m_latencyComp && (flags & kFlagSend) != 0;
        const bool receive = m_latencyComp && (flags & kFlagReceive) != 0;
        Follow(*m_bussesSection, i + 1, kChainSendLatencyComp, true, send ? 1.0 : 0.0);
        Follow(*m_bussesSection, i + 1, kChainReceiveLatencyComp, true, receive ? 1.0 : 0.0);
    }
}

void CNetMixer::ApplyBusSolo(const Vesk::Containers::IConstValueVector<double>& values) noexcept
{
    auto soloOf = [&](int32_t child) {
        return values.GetAt(child == 0 ? kSelfSolo : kBusBase + kBusStride * (child - 1) + kBusSolo) > 0.5;
    };
    bool anySolo = false;
    for (int32_t child = 0; child <= m_activeBusses && !anySolo; ++child)
        anySolo = soloOf(child);
    for (int32_t child = 0; child <= m_activeBusses; ++child)
        Follow(*m_bussesSection, child, child == 0 ? m_selfMute : m_busMute, anySolo && !soloOf(child), 1.0);
    (void)kSelfMute;
    (void)kBusMute;
}

void CNetMixer::ApplyMasterClock(double value) noexcept
{
    m_masterClock = std::clamp(Rounded(value), -2, kBusses - 1);
    auto* target = m_router->GetPortTarget(m_standalone ? kSecondDeliveredPort : kFirstDeliveredPort);
    for (int32_t i = 0; i < kBusses; ++i)
        m_receivers[static_cast<size_t>(i)]->SetMIDIOutputOverride(true, i == m_masterClock ? target : nullptr);
}

void CNetMixer::TrackTransport(const ITransportInfo* transport) noexcept
{
    m_clockOffset = 0.0;
    if (!transport)
        return;
    const bool recording = transport->IsRecording();
    const bool started = recording && !m_recording;
    m_recording = recording;
    if (!started)
        return;
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    for (CFileRecorder* recorder : m_recorders)
        if (recorder)
            recorder->SetTakeFolder(stamp);
    for (int32_t i = 0; i < m_activeBusses; ++i)
        for (int32_t s = 0; s < CLumbraSubMixer::kStrips; ++s)
            m_busChains[static_cast<size_t>(i)]->GetSubMixer()->GetRecorder(s)->SetTakeFolder(stamp);
    if (transport->IsPlaying() && m_masterClock >= 0 && m_masterClock < m_activeBusses) {
        m_clockOffset = -m_receivers[static_cast<size_t>(m_masterClock)]->GetSenderClockOffset();
        if (m_clockOffset > 0.0 && transport->GetSamplePosition() <= 0)
            m_clockOffset = 0.0;
    }
}

CNetMixer::CLatencyInputs CNetMixer::ReadLatencyInputs() const noexcept
{
    CLatencyInputs inputs;
    inputs.activeStrips = m_activeStrips;
    inputs.activeBusses = m_activeBusses;
    inputs.stripsLatency = m_stripsSection->GetLatency();
    inputs.bussesLatency = m_bussesSection->GetLatency();
    for (int32_t child = 0; child < 2; ++child)
        inputs.outputLatency[static_cast<size_t>(child)] = m_outputSection->GetChildLatency(child);
    for (int32_t k = 0; k < kStrips; ++k)
        inputs.stripLatency[static_cast<size_t>(k)] = m_stripChains[static_cast<size_t>(k)]->GetLatency();
    inputs.stripSynced = m_stripSynced;
    inputs.anySynced = m_anySynced;
    inputs.syncedToNetwork = m_syncedToNetwork;
    inputs.latencyComp = m_latencyComp;
    inputs.clockOffset = m_clockOffset;
    for (int32_t i = 0; i < m_activeBusses; ++i) {
        const size_t b = static_cast<size_t>(i);
        inputs.send[b] = m_senders[b]->GetCurrentLatency();
        inputs.receive[b] = m_receivers[b]->GetReceiverLatency();
        inputs.senderSynced[b] = m_receivers[b]->IsSenderSynced();
        inputs.busFlags[b] = m_busLatencyFlags[b];
        inputs.subMixerStrips[b] = m_busChains[b]->GetSubMixer()->GetActiveCount();
    }
    return inputs;
}

bool CNetMixer::LatencyInputsAsRead() const noexcept
{
    // The fields ReadLatencyInputs fills, compared where they are (a NaN never equals itself).
    const CLatencyInputs& read = m_latencyInputs;
    if (read.activeStrips != m_activeStrips || read.activeBusses != m_activeBusses || read.anySynced != m_anySynced ||
        read.syncedToNetwork != m_syncedToNetwork || read.latencyComp != m_latencyComp || read.clockOffset != m_clockOffset ||
        read.stripSynced != m_stripSynced)
        return false;
    if (read.stripsLatency != m_stripsSection->GetLatency() || read.bussesLatency != m_bussesSection->GetLatency())
        return false;
    for (int32_t child = 0; child < 2; ++child)
        if (read.outputLatency[static_cast<size_t>(child)] != m_outputSection->GetChildLatency(child))
            return false;
    for (int32_t k = 0; k < kStrips; ++k)
        if (read.stripLatency[static_cast<size_t>(k)] != m_stripChains[static_cast<size_t>(k)]->GetLatency())
            return false;
    for (int32_t i = 0; i < m_activeBusses; ++i) {
        const size_t b = static_cast<size_t>(i);
        if (read.send[b] != m_senders[b]->GetCurrentLatency() || read.receive[b] != m_receivers[b]->GetReceiverLatency() ||
            read.senderSynced[b] != m_receivers[b]->IsSenderSynced() || read.busFlags[b] != m_busLatencyFlags[b] ||
            read.subMixerStrips[b] != m_busChains[b]->GetSubMixer()->GetActiveCount())
            return false;
    }
    return true;
}

void CNetMixer::DistributeLatencyIfChanged() noexcept
{
    if (m_latencyOnChange && m_latencyInputsKnown && !m_timingFitPending && LatencyInputsAsRead())
        return;
    m_latencyInputs = ReadLatencyInputs();
    // A NaN read never equals itself: such a block distributes again next time.
    m_latencyInputsKnown = true;
    DistributeLatency();
    // The latency stages of the mixer took new delays: a chain that keeps its latencies while
    // it rests reads them again.
    Wake();
}

void CNetMixer::DistributeLatency() noexcept
{
    const int32_t stripsLatency = m_stripsSection->GetLatency();
    m_maxSend = 0.0;
    for (int32_t i = 0; i < m_activeBusses; ++i)
        m_maxSend = std::max(m_maxSend, m_senders[static_cast<size_t>(i)]->GetCurrentLatency());
    const int32_t maxSend = Rounded(m_maxSend);
    const int32_t clock = Rounded(m_clockOffset);
    for (int32_t k = 0; k < m_activeStrips; ++k) {
        int32_t d = m_stripChains[static_cast<size_t>(k)]->GetLatency();
        int32_t e = 0;
        if (m_anySynced && !m_stripSynced[static_cast<size_t>(k)]) {
            d += maxSend;
            e = -maxSend;
        }
        m_recorders[static_cast<size_t>(k)]->SetRecordingOffsets(d + clock, e);
    }
    FitTimingDelays(std::max(kMinTimingDelay, maxSend + stripsLatency));
    const int32_t n = stripsLatency + (m_anySynced ? maxSend : 0);
    m_networkLatency->SetLatency(m_anySynced ? maxSend : 0);
    m_networkStageLatency = m_networkLatency->GetLatency();
    m_selfLatency->SetLatency(maxSend);
    m_recorders[kStrips]->SetRecordingOffsets(Rounded(m_clockOffset + n), 0);
    for (int32_t i = 0; i < m_activeBusses; ++i) {
        const size_t b = static_cast<size_t>(i);
        const double send = m_senders[b]->GetCurrentLatency();
        const int32_t g = Rounded(m_maxSend - send);
        CCustomLumbraFilterChain& bus = *m_busChains[b];
        bus.SetCompensation(g);
        m_busSummers[b]->SetLatency(g);
        for (int32_t k = 0; k < kStrips; ++k)
            bus.SetSourceDelay(k, stripsLatency - m_stripChains[static_cast<size_t>(k)]->GetLatency());
        m_senders[b]->SetExtraDelay(n);
        m_senders[b]->SetSynced(m_syncedToNetwork);
        double sum = 0.0;
        if (!m_receivers[b]->IsSenderSynced()) {
            if ((m_busLatencyFlags[b] & kFlagSend) != 0)
                sum += send;
            if ((m_busLatencyFlags[b] & kFlagReceive) != 0)
                sum += m_receivers[b]->GetReceiverLatency();
        }
        const int32_t latency = Rounded(n + sum + m_clockOffset);
        const int32_t offset = m_latencyComp ? 0 : static_cast<int32_t>(-sum);
        m_recorders[static_cast<size_t>(kStrips + 1 + i)]->SetRecordingOffsets(latency, offset);
        CLumbraSubMixer& subMixer = *bus.GetSubMixer();
        for (int32_t s = 0; s < subMixer.GetActiveCount(); ++s)
            subMixer.GetRecorder(s)->SetRecordingOffsets(latency, offset);
    }
    const int32_t outputBase = m_bussesSection->GetLatency() + Rounded(m_clockOffset + n);
    for (int32_t child = 0; child < 2; ++child)
        if (CFileRecorder* recorder = m_recorders[static_cast<size_t>(16 + child)])
            recorder->SetRecordingOffsets(outputBase + m_outputSection->GetChildLatency(child), 0);
}

void CNetMixer::FitTimingDelays(int32_t samples) noexcept
{
    // Small changes of the network latency keep the delays (and their history).
    const int32_t tolerance = Rounded(kTimingDelayTolerance * GetSampleRate());
    bool wantsRoom = false;
    for (int32_t k = 0; k < m_activeStrips; ++k) {
        CircularBufferFilter<float>& delay = *m_stripDelays[static_cast<size_t>(k)];
        (void)delay.AdoptRoom();
        (void)delay.FitDelay(samples, tolerance);
        wantsRoom = delay.WantsRoom() || wantsRoom;
    }
    m_timingFitPending = wantsRoom;
    if (wantsRoom)
        AskTimingRoom(samples, tolerance);
}

void CNetMixer::PlanMultiCore() noexcept
{
    // On one core block after block, the sections keep the plan the first such block made.
    if (!m_multiCore && !m_multiCorePlanned)
        return;
    m_multiCorePlanned = m_multiCore;
    m_stripsSection->multiCore = false;
    m_bussesSection->multiCore = false;
    m_outputSection->multiCore = false;
    for (auto* bus : m_busChains)
        bus->GetSubMixer()->multiCore = false;
    if (!m_multiCore || !AdoptMultiCoreRooms()) {
        m_router->SetPortLocking(false);
        return;
    }
    const auto& connections = m_routingTable ? m_routingTable->GetConnections() : kNoConnections;
    auto plan = [&](Section& section, const MIDIChildrenLayout& layout, int32_t limit) {
        section.ClearChildDependencies();
        section.multiCore = AnalyseMIDIDependencies(section, layout, connections, kEndpoints) < limit;
        return section.multiCore;
    };
    bool any = plan(*m_stripsSection, {0, 4, kStrips, 0}, 7);
    // A bus's sub-mixer strips exchange MIDI as part of their bus.
    any = plan(*m_bussesSection, {32, 4, kBusses + 1, 0, kFirstSubMixerSlot, kSubMixerSlots, kBusses, 1}, 7) || any;
    any = plan(*m_outputSection, {64, 4, 2, 1}, 1) || any;
    for (int32_t k = 0; k < kBusses; ++k)
        any = plan(*m_busChains[static_cast<size_t>(k)]->GetSubMixer(),
                   {kFirstSubMixerSlot + kSubMixerSlots * k, 4, CLumbraSubMixer::kStrips, 0}, 7) ||
              any;
    m_router->SetPortLocking(any);
}

void CNetMixer::DeliverMIDI(const CProcessData& data) noexcept
{
    if (data.midiOutput)
        (void)m_router->DeliverPort(data.midiOutput, kFirstDeliveredPort);
    if (data.midiReturn)
        (void)m_router->DeliverPort(data.midiReturn, kSecondDeliveredPort);
    m_router->ClearPorts();
    m_portsCleared = true;
}

void CNetMixer::Setup(const CProcessSetup& setup, double sampleRate)
{
    CFilterChain::Setup(setup, sampleRate);
    m_latencyInputsKnown = false;
}

void CNetMixer::Reset() noexcept
{
    CFilterChain::Reset();
    m_latencyInputsKnown = false;
}

int32_t CNetMixer::GetLatency() const
{
    const int32_t latency = CFilterChain::GetLatency();
    // The network-latency stage counts the network part while a strip is synced; a live strip
    // is heard without it, so then the host is not told of it.
    if (latency >= 0 && m_anyLive)
        return std::max(latency - m_networkStageLatency, 0);
    return latency;
}

bool CNetMixer::UpdateOutputParams()
{
    (void)CFilterChain::UpdateOutputParams();
    auto& store = GetPrivateOutputParamsStore();
    const double rate = GetSampleRate();
    for (int32_t i = 0; i < m_activeBusses; ++i) {
        const int32_t index = m_indices.firstLatencyOutput + i;
        if (index < 0 || index >= store.GetCount())
            continue;
        const double latency = m_receivers[static_cast<size_t>(i)]->GetReceiverLatency();
        store.SetAt(index, rate > 0.0 ? std::min(latency / rate, 1.0) * 1000.0 : 0.0);
    }
    return true;
}

} // namespace PluginsFilters
