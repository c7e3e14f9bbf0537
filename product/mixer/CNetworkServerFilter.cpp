/*
 * Steers the receiving end of a network audio link: it describes the parameters, takes over set-up
 * and property changes, keeps the received channel names and gives the owners their output values
 * and texts. Settings enter through SetInputProperties, which does nothing until a sample rate is
 * known; ApplyInputParams copies them into fields for the audio side, and ScheduleUpkeep wakes the
 * worker task that follows them up. Threads share the server, through m_serverLock or a hand-over
 * read, and single figures through atomics. The output updates merely try for their locks and, on
 * a miss, raise the owners' flag so that a later call finishes the work.
 */
#include "product/mixer/CNetworkServerFilter.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"
#include "framework/core/serialization/TStdContainerSerializer.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "product/mixer/NetworkFilterParams.h"
#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"
#include "product/mixer/net/UPnPStatus.h"

namespace Vesk::Audio::DSP::Filters {

using DataModel::Objects::CStringInfo;
namespace P = NetworkParams;

namespace {

// Both this key and kItemPrefix are part of the saved format: with either one changed, the names
// in existing states would no longer be found.
constexpr const char* kStateKey = "rcvChannels";
// The room of each output text (the sender's name, the external address, the channel names).
constexpr int kOutputTextRoom = 256;
constexpr const char* kItemPrefix = "c";

using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;
using Receive = CNetworkServerFilter;

// Rows are found by position, so their order must be that of EParam: ApplyInputParams reads the
// fourth row as kBuffer, for example.
constexpr CParamRow kReceiveParams[] = {
    SwitchRow("Receive"),
    LabelsRow("Rcv Scope", kParamInteger, "Application;Local Machine;Network", 2.0),
    NumberRow("Rcv Port", "", 0.0, 65535.0, 8080.0, "%.0f").Typed(kParamInteger),
    NumberRow("Rcv Buffer", "", 0.0, 20480.0, 0.0, "%.0f").Reads(OffBelowText("%.0f", "none", 0.0)),
    LabelsRow("Resampling", kParamInteger, "Fast;Medium;Best", 2.0),
    SwitchRow("Drift Comp"),
    NumberRow("Dropouts Reset", "", 0.0, 1.0, 0.0, "%.0f")
        .Typed(DataModel::Objects::kParamTrigger)
        .Described("Resets the Dropouts count memory when value changes"),
    SwitchRow("uPnP Redirect")
        .Described("Redirect ports automatically using the uPnP IG protocol (to receive connections from the Internet)"),
    SwitchRow("Latency Comp"),
    SwitchRow("MIDI Thru"),
};
// Catches a row added or removed without its enumerator. Two swapped rows still pass, so the order
// has to be checked by eye.
static_assert(std::size(kReceiveParams) == Receive::kMIDIThru + 1);

// ApplyInputParams reads this row by the literal index 0, so a new private row belongs after it.
constexpr CParamRow kReceivePrivateParams[] = {SwitchRow("Offline Support")};

// In the order of EOutput, whose enumerators UpdateOutputParams uses as indices. The "Drop Outs"
// row ends at 101 because counts are cut there: 250 dropouts are stored as 101, the value kept for
// "100+".
constexpr CParamRow kReceivePrivateOutputs[] = {
    NumberRow("Buffer Level", "%", 0.0, 200.0, 0.0, "%.0f"),
    NumberRow("Drop Outs", "", 0.0, 101.0, 0.0, "%.0f").Typed(kParamInteger).Reads(OffAboveText("%.0f", "100+", 101.0)),
    NumberRow("Drift", "ppm", -1000.0, 1000.0, 0.0, "%+.0f"),
    // Positions snap as whole numbers: half way reads "Active".
    LabelsRow("MIDI Activity", kParamBoolean, "Inactive;Active", 1.0).Mapped({EParamMapping::kWholeSteps}),
    LabelsRow("uPnP Status", kParamInteger, kUPnPStatusTexts, 4.0),
    NumberRow("Network Latency", "ms", -1.0, 1000.0, -1.0, "%.1f").Reads(OffBelowText("%.1f", "Unknown", -0.1)),
};
static_assert(std::size(kReceivePrivateOutputs) == Receive::kNetworkLatency + 1);

// Channels count from 0 but are named from 1: channel 0 gives "Ch1 Name".
std::string ChannelStringName(int32_t channel)
{
    return "Ch" + std::to_string(channel + 1) + " Name";
}

} // namespace

// A negative channel count is taken as 0. The output texts need two places more than there are
// channels, for the sender's name and the external address. Their sizes may come from m_channels
// because that member is declared, and so initialised, before them.
CNetworkServerFilter::CNetworkServerFilter(int32_t channels, const char* serviceName, bool keepsPersistentState)
    : m_processInfo(CProcessInfo::CreateForChannels(std::max(channels, 0))), m_channels(std::max(channels, 0)),
      m_serviceName(serviceName ? serviceName : ""), m_keepsState(keepsPersistentState), m_outputStringValues(m_channels + 2),
      m_outputStringFlags(m_channels + 2)
{
    InitInfos(m_channels);
    // The output texts are set on the audio thread.
    m_outputStringValues.Reserve(kOutputTextRoom);
    m_storedNames.resize(size_t(m_channels));
    // UpdatePersistentState cuts its list to this capacity, so its resize stays within the room
    // made here. The larger of the two counts is taken because a sender may have more channels
    // than this filter.
    m_state.items.reserve(size_t(std::max(m_channels, kMaxReceivedChannels)));
}

// Takes over the settings, the factories and the names, but not what belongs to a running link:
// server, mapping, worker task and measurements start anew. The user's consent to the uPnP
// redirect is not copied either, so a clone starts unconfirmed.
CNetworkServerFilter::CNetworkServerFilter(const CNetworkServerFilter& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_processInfo(other.m_processInfo), m_channels(other.m_channels),
      m_serviceName(other.m_serviceName), m_keepsState(other.m_keepsState), m_gatewayFactory(other.m_gatewayFactory),
      m_serverFactory(other.m_serverFactory), m_upkeepClock(other.m_upkeepClock), m_networkAddress(other.m_networkAddress),
      m_receiveOn(other.m_receiveOn.load()), m_offlineSupport(other.m_offlineSupport), m_offline(other.m_offline),
      m_receivedChannels(other.m_receivedChannels.load()), m_storedNames(other.m_storedNames),
      m_storedNameCount(other.m_storedNameCount), m_namesPending(other.m_namesPending),
      m_outputStringValues(other.m_outputStringValues), m_outputStringFlags(other.m_channels + 2)
{
    // The copy's saved list starts empty and without room, so the room is made again as in the
    // other constructor.
    m_state.items.reserve(size_t(std::max(m_channels, kMaxReceivedChannels)));
    // Carries the dirty marks over, so that a text changed but not yet picked up from the source
    // is still reported by the copy.
    for (int i = 0; i < m_channels + 2; ++i)
        if (const_cast<CNetworkServerFilter&>(other).m_outputStringFlags.GetAt(i).IsDirty())
            m_outputStringFlags.GetAt(i).SetDirty();
}

CNetworkServerFilter::~CNetworkServerFilter()
{
    // The task runs RunUpkeep on this object, which works with the mapping and the server, so it
    // has to be gone before either is taken down.
    m_buffer.ReleaseWorkerTask();
    m_mapping.reset();
    DestroyServer();
}

// Fixes the layout of the output texts that the other methods count on: 0 is the sender's name, 1
// the external address, and channel c stands at c + 2.
void CNetworkServerFilter::InitInfos(int32_t channels)
{
    ShareInputParamInfos(SharedParamInfos<kReceiveParams>());
    AssignParamInfos(m_inputPrivateParams, SharedParamInfos<kReceivePrivateParams>());
    AssignParamInfos(m_outputPrivateParams, SharedParamInfos<kReceivePrivateOutputs>());
    auto& inputStrings = m_inputStrings.GetVector();
    inputStrings.SetCount(1, true);
    inputStrings[0] = CStringInfo("Nickname", nullptr, "anonymous");
    auto& outputStrings = m_outputStrings.GetVector();
    outputStrings.SetCount(channels + 2, true);
    outputStrings[0] = CStringInfo("Receiving From", nullptr, kNotConnected);
    outputStrings[1] = CStringInfo("External IP", nullptr, "");
    for (int32_t c = 0; c < channels; ++c)
        outputStrings[c + 2] = CStringInfo(ChannelStringName(c).c_str(), nullptr, "");
    // Shown texts start equal to the defaults, so the first update marks just those that really
    // differ.
    for (int32_t i = 0; i < channels + 2; ++i)
        m_outputStringValues.SetAt(i, outputStrings[i].GetDefault());
    for (int i = 0; i < 6; ++i)
        m_outputValues.SetAt(i, 0.0);
    // Overrides the 0 set by the loop: -1 lies below the row's limit of -0.1 and so reads
    // "Unknown", where 0 would claim a measured latency of nothing.
    m_outputValues.SetAt(kNetworkLatency, -1.0);
}

const IConstFilterProductInfo& CNetworkServerFilter::GetProductInfo() const
{
    // Made on the first call and shared by all instances, so the returned reference outlives any
    // one filter.
    static const CFilterProductInfo info(kFilterVendor, "NetReceive Filter", "0.2", nullptr, "Network Receive", 12, "");
    return info;
}

int32_t CNetworkServerFilter::GetLatency() const
{
    if (!m_latencyComp.load() || m_synced.load())
        return 0;
    return P::Rounded(m_latencySamples.load());
}

// Milliseconds to samples at the current rate: 5 ms at 48000 Hz gives 5 * 0.001 * 48000 = 240
// samples.
double CNetworkServerFilter::GetSenderExtraDelay() const
{
    return m_senderExtraDelayMs.load() * 0.001 * m_sampleRate;
}

double CNetworkServerFilter::GetSenderClockOffset() const
{
    return m_clockOffsetMs.load() * 0.001 * m_sampleRate;
}

void CNetworkServerFilter::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    if (m_sampleRate == 0.0)
        return;
    // Looks through the flags of each value kind and stops at the first dirty one; with none set,
    // the upkeep is left alone.
    bool dirty = false;
    for (int kind = 0; kind < kFilterValueKindsCount && !dirty; ++kind)
        for (int i = 0, n = properties.GetDirtyFlags(kind).GetCount(); i < n && !dirty; ++i)
            dirty = properties.GetDirtyFlags(kind).GetAt(i).IsDirty();
    if (!dirty)
        return;
    // The restored mark is used up here, after the dirty check: properties without a change leave
    // it standing for the ones that do carry the restored values.
    ApplyInputParams(properties, m_restoredPending.exchange(false));
    // Offline, the render waits for the upkeep when "Offline Support" is on or the scope is 0
    // (Application), so that the following block finds the new settings applied. In real time it
    // never waits.
    if (m_buffer.UpdateAsyncProperties(properties) && m_buffer.HasWorkerTask())
        ScheduleUpkeep(m_offline && (m_offlineSupport || m_scope == 0));
}

// Values whose change has a side effect are looked at only when marked dirty; the plain copies
// further down are taken anew on each call, as repeating them does no harm.
void CNetworkServerFilter::ApplyInputParams(const IConstFilterProperties& properties, bool restored)
{
    const auto& values = properties.GetParamsValues();
    // A restored value neither grants nor withdraws consent. From the user, switching on grants it
    // and switching off takes it back.
    if (!restored && P::IsDirty(properties, kParamsKind, kUPnP))
        m_upnpConsent.store(P::Rounded(P::ParamAt(values, kUPnP, 0.0)) != 0);
    if (P::IsDirty(properties, kParamsKind, kBuffer)) {
        const int32_t target = std::max(0, P::Rounded(P::ParamAt(values, kBuffer, 0.0)));
        // Compared with the old target, because a dirty flag alone does not mean a new value: 512
        // written over 512 must not cause a flush and so a gap in the sound.
        if (target != m_bufferTarget)
            m_flushRequest.store(true);
        m_bufferTarget = target;
    }
    if (P::IsDirty(properties, kParamsKind, kDriftComp)) {
        const bool on = P::ParamAt(values, kDriftComp, 0.0) > 0.5;
        if (on != m_driftComp)
            m_estimator.RestartAge();
        m_driftComp = on;
    }
    // Works as a trigger: being marked dirty is enough, whether the value is now 0 or 1. The
    // published count is cleared here too, so the owner reads 0 without waiting for a block.
    if (P::IsDirty(properties, kParamsKind, kDropoutsReset)) {
        m_dropouts = 0;
        m_publishedDropouts.store(0);
        m_dropoutsResetRequest = true;
    }
    m_latencyComp.store(P::ParamAt(values, kLatencyComp, 0.0) > 0.5);
    m_midiThru = P::ParamAt(values, kMIDIThru, 0.0) > 0.5;
    m_receiveOn.store(P::ParamAt(values, kReceive, 0.0) > 0.5);
    // Held to 0 to 2, the three scopes of the "Rcv Scope" row, whatever number comes in.
    m_scope = std::clamp(P::Rounded(P::ParamAt(values, kScope, 0.0)), 0, 2);
    m_offlineSupport = P::ParamAt(properties.GetPrivateParamsValues(), 0, 0.0) > 0.5;
    // What NeedsProcessing reads may have changed.
    WakeOwners();
}

// The consent is stored before the upkeep is triggered, so that the run started here already sees
// it. Without a worker task nothing is triggered, but the consent stays for a later run.
void CNetworkServerFilter::ConfirmUPnPRedirect()
{
    m_upnpConsent.store(true);
    ScheduleUpkeep(false);
}

void CNetworkServerFilter::ScheduleUpkeep(bool wait)
{
    System::IPoolWorkerTask* task = m_buffer.GetWorkerTask();
    if (task == nullptr)
        return;
    task->Trigger();
    if (wait) {
        // Offline rendering: run the upkeep here when it has not started yet, else wait for the
        // run in progress (the upkeep holds the results lock while it runs).
        if (!task->RunIfPending()) {
            // The guard protects no data: getting the lock is itself the wait, since the running
            // upkeep holds it until it ends.
            std::lock_guard<System::CCriticalSection> guard(m_buffer.GetResultsLock());
        }
    }
}

// With a real change, the link is taken down and its measurements cleared before a new worker
// starts. The sequence matters: release the task, change what it uses, start it last.
void CNetworkServerFilter::OnSetupChanged(const CProcessSetup& setup, bool changed, double, double)
{
    m_maxBlockSize = setup.maxBlockSize;
    if (changed) {
        // From here to StartWorkerTask no upkeep runs, which is what allows the m_upkeep fields to
        // be written without a lock.
        m_buffer.ReleaseWorkerTask();
        m_mapping.reset();
        m_hasMapping.store(false);
        DestroyServer();
        m_upkeepRate = m_sampleRate;
        m_upkeepMaxBlock = setup.maxBlockSize;
        m_upkeepOutputs = GetOutputsCount();
        m_estimator.Reset();
        m_estimator.ClearFastLevel();
        m_networkLatency.store(0.0);
        m_latencySamples.store(0.0);
        m_senderExtraDelayMs.store(0.0);
        m_clockOffsetMs.store(0.0);
        m_synced.store(false);
        // Room for at least 4096 is made now and growth then switched off, so that collecting MIDI
        // during a block does not allocate. A block size of 512 reserves 4096, one of 8192
        // reserves 8192.
        m_midi.Reserve(std::max(setup.maxBlockSize, 4096));
        m_midi.SetGrowable(false);
        m_buffer.SetupAsyncBlockBuffer(0, 1, 1);
        m_buffer.InitAsyncProperties(*this);
        // Everything the upkeep applies is taken anew from the next properties.
        m_appliedScope = -1;
        // Like the scope above, -1 is outside the range of real values (ports run from 0 to
        // 65535), so the next comparison is bound to find a difference.
        m_appliedPort = -1;
        m_buffer.StartWorkerTask(m_upkeepCommand);
    } else if (!m_offline && setup.offline) {
        // Just the step from real time to offline restarts the task; going back to real time keeps
        // the one that runs.
        m_buffer.ReleaseWorkerTask();
        m_buffer.StartWorkerTask(m_upkeepCommand);
    }
    // Stored last, because the branch above compares the new mode with the old one.
    m_offline = setup.offline;
}

void CNetworkServerFilter::OnReset()
{
    // Makes the next block publish its idle values again, even when the receiver is off and had
    // already done so.
    m_idlePublished = false;
    WakeOwners();
    {
        // The inner scope ends this read of the hand-over before Flush opens its own.
        const IO::TCPIO::CServerRead server(m_serverHandOver);
        if (server.Get() != nullptr)
            if (IO::TCPIO::AudioReceiveState* state = server.Get()->GetActiveReceiveState())
                state->Flush();
    }
    // The receive state was emptied just above, so Flush is told to leave it and merely clears the
    // offline wait and renews the latency.
    if (m_offline)
        Flush(false);
}

void CNetworkServerFilter::Flush(bool flushReadSide)
{
    // Done before the server is looked for, so the wait is cleared even when there is none.
    m_offlineWait.Flush();
    const IO::TCPIO::CServerRead server(m_serverHandOver);
    if (server.Get() == nullptr)
        return;
    IO::TCPIO::AudioReceiveState* state = server.Get()->GetActiveReceiveState();
    if (state == nullptr)
        return;
    if (flushReadSide)
        state->Flush();
    m_latencySamples.store(state->GetLatency(true, server.Get()->GetClientDelay()));
}

// Passes the buffered count on to the offline wait. The count is read under the server lock but
// handed over after its release, so a thread that is woken by it does not run into a lock still
// held here. Without an active state it reports 0.
void CNetworkServerFilter::OnSamplesAvailable()
{
    int32_t available = 0;
    {
        std::lock_guard<System::CCriticalSection> guard(m_serverLock);
        if (OwnedServer() != nullptr)
            if (IO::TCPIO::AudioReceiveState* state = OwnedServer()->GetActiveReceiveState())
                available = state->GetBufferedCount();
    }
    m_offlineWait.SetAvailable(available);
}

void CNetworkServerFilter::StopServer()
{
    std::lock_guard<System::CCriticalSection> guard(m_serverLock);
    if (OwnedServer() != nullptr)
        OwnedServer()->Stop();
}

int32_t CNetworkServerFilter::GetListeningPort()
{
    std::lock_guard<System::CCriticalSection> guard(m_serverLock);
    // The cast gives null both without a server and for the in-process one, which has no port;
    // either way the answer is 0.
    if (auto* tcp = dynamic_cast<IO::TCPIO::ThreadedTCPAudioMIDIServer*>(OwnedServer()))
        return tcp->GetBoundPort();
    return 0;
}

bool CNetworkServerFilter::IsServerActive()
{
    std::lock_guard<System::CCriticalSection> guard(m_serverLock);
    return OwnedServer() != nullptr && OwnedServer()->GetActiveReceiveState() != nullptr;
}

IO::TCPIO::AudioReceiveState::CPlayoutCounts CNetworkServerFilter::GetPlayoutCounts()
{
    std::lock_guard<System::CCriticalSection> guard(m_serverLock);
    // Asks for the receive state whether active or not, unlike the neighbouring inspections. With
    // no server or state the counts come back default-made.
    IO::TCPIO::AudioReceiveState* state = OwnedServer() ? OwnedServer()->GetReceiveState() : nullptr;
    return state != nullptr ? state->GetPlayoutCounts() : IO::TCPIO::AudioReceiveState::CPlayoutCounts{};
}

bool CNetworkServerFilter::IsAcceptingAnyPeer()
{
    std::lock_guard<System::CCriticalSection> guard(m_serverLock);
    auto* tcp = dynamic_cast<IO::TCPIO::ThreadedTCPAudioMIDIServer*>(OwnedServer());
    return tcp != nullptr && tcp->IsAcceptingAnyPeer();
}

void CNetworkServerFilter::CopyChannelNames()
{
    // Only tried for: while the link's threads hold the server or the names, the change stays
    // marked and the next call takes it.
    std::unique_lock<System::CCriticalSection> guard(m_serverLock, std::try_to_lock);
    // The owners' flag brings about another update, so a name missed because of a busy lock is not
    // lost.
    if (!guard.owns_lock()) {
        PublishToOwners();
        return;
    }
    IO::TCPIO::AudioReceiveState* state = OwnedServer() ? OwnedServer()->GetActiveReceiveState() : nullptr;
    if (state == nullptr || !m_receiveOn.load() || !state->IsPrimed())
        return;
    int32_t count = 0;
    // Names beyond this filter's channels are skipped: with 2 channels and 8 names sent, indices 2
    // to 7 are dropped and count ends at 2.
    const bool taken = state->TryTakeChannelNames([&](int index, const char* name) {
        if (index >= m_channels)
            return;
        CopyName(m_storedNames[size_t(index)], name);
        count = index + 1;
    });
    // An attempt that broke off may already have overwritten some names, so the shown ones must be
    // compared again although the stored count is left as it was.
    if (count > 0 || taken)
        ++m_nameChanges;
    if (!taken)
        return;
    // Replaces the old count rather than raising it: when a new sender has fewer names, the
    // surplus ones fall back to their defaults.
    m_storedNameCount = size_t(count);
    m_namesPending = false;
    MoveStateRevision();
}

// The old texts stay in m_storedNames; a count of 0 is enough to hide them, since ShowChannelNames
// and UpdatePersistentState look no further than the count.
void CNetworkServerFilter::ClearReceivedChannels()
{
    m_receivedChannels.store(0);
    m_storedNameCount = 0;
    ++m_nameChanges;
    MoveStateRevision();
    PublishToOwners();
}

void CNetworkServerFilter::SetMIDIOutputOverride(bool enabled, MIDI::IMIDITarget* target)
{
    m_midiOverride = enabled;
    // Kept as a bare pointer, not owned: the target has to live as long as it is set here.
    m_midiOverrideTarget = target;
}

void CNetworkServerFilter::SetProcessInfo(const CProcessInfo& info)
{
    m_processInfo = info;
    m_ioConfigurationIndex = info.GetDefaultIOConfigurationIndex();
}

void CNetworkServerFilter::SetChannelDefaultName(int32_t channel, const char* name)
{
    const int32_t index = channel + 2;
    // The channel is tested by itself because a negative one could still give a valid index: -1
    // would lead to 1, the external address.
    if (channel < 0 || index >= m_outputStrings.GetCount())
        return;
    // The next update shows it where no stored name stands, and answers that it changed: an
    // owner copies only the outputs of children that say so.
    m_outputStrings.GetVector()[index].SetDefault(name ? name : "");
    ++m_nameChanges;
    PublishToOwners();
}

// Turns the published measurements into the units of the rows: a level of 0.5 becomes 50 percent
// and a drift of 0.000025 becomes 25 ppm, both held to their row's limits. Rounding also keeps
// tiny movements from counting as changes; the network latency is compared unrounded.
bool CNetworkServerFilter::UpdateOutputParams()
{
    bool changed = false;
    const auto set = [&](int index, double value) {
        if (m_outputValues.GetAt(index) != value) {
            m_outputValues.SetAt(index, value);
            changed = true;
        }
    };
    set(kBufferLevel, std::min(200, P::Rounded(m_publishedFastLevel.load() * 100.0)));
    set(kDropOuts, std::min(m_publishedDropouts.load(), 101));
    set(kDrift, std::clamp(P::Rounded(m_publishedDrift.load() * 1000000.0), -1000, 1000));
    set(kMIDIActivity, m_publishedMIDIActivity.load());
    set(kUPnPStatus, m_upnpStatus.load());
    set(kNetworkLatency, m_networkLatency.load());
    // Only a moved value is news to the owners (a sleeping one copies nothing then).
    return changed;
}

bool CNetworkServerFilter::UpdateOutputData()
{
    bool changed = false;
    auto set = [&](int index, const char* text) {
        if (!m_outputStringValues.Holds(index, text)) {
            m_outputStringValues.SetAt(index, text);
            m_outputStringFlags.GetAt(index).SetDirty();
            changed = true;
        }
    };
    // The sender's name is only tried for: while another thread holds it, the next call takes it
    // (asked for by the owners' flag, asleep or not).
    {
        std::unique_lock<System::CCriticalSection> guard(m_serverLock, std::try_to_lock);
        IO::TCPIO::AudioReceiveState* state =
            guard.owns_lock() && OwnedServer() != nullptr ? OwnedServer()->GetActiveReceiveState() : nullptr;
        // Tells two cases apart: holding the lock without a connected sender is an answer and
        // shows the "not connected" text, while a missed lock or name leaves the old text standing
        // and asks for another call.
        bool taken = guard.owns_lock();
        if (taken && state != nullptr && state->IsConnected())
            taken = state->TryReadClientName([&](const char* name) { set(0, name); });
        else if (taken)
            set(0, kNotConnected);
        if (!taken)
            PublishToOwners();
    }
    // Called after the block above has given up the server lock, because it tries for that lock
    // itself.
    CopyChannelNames();
    // The call stands first so that it runs even when changed is already true; the other way
    // round, || would skip it.
    changed = ShowChannelNames() || changed;
    std::unique_lock<System::CCriticalSection> ip(m_ipLock, std::try_to_lock);
    if (ip.owns_lock())
        set(1, m_externalIP.c_str());
    else
        PublishToOwners();
    return changed;
}

bool CNetworkServerFilter::ShowChannelNames()
{
    // The names shown follow only the stored and the default names: while neither changed they
    // stand as shown, and no name is compared again.
    if (m_namesShownAt == m_nameChanges)
        return false;
    m_namesShownAt = m_nameChanges;
    bool changed = false;
    for (int32_t j = 0; j < m_channels; ++j) {
        const char* fallback = m_outputStrings.GetAt(j + 2).GetDefault();
        // An empty stored name counts as none. With one stored name "Vox" on a stereo filter,
        // channel 0 shows "Vox" and channel 1 its default.
        const bool own = size_t(j) < m_storedNameCount && m_storedNames[size_t(j)][0] != '\0';
        const char* text = own ? m_storedNames[size_t(j)].data() : fallback;
        if (!m_outputStringValues.Holds(j + 2, text)) {
            m_outputStringValues.SetAt(j + 2, text);
            m_outputStringFlags.GetAt(j + 2).SetDirty();
            changed = true;
        }
    }
    return changed;
}

Serialization::ISerializable* CNetworkServerFilter::GetPersistentState()
{
    if (!m_keepsState)
        return nullptr;
    Serialization::ISerializable& state = m_state;
    return &state;
}

// Processing side, under the persistent-state lock: items and names live in room made at
// construction, so nothing here allocates.
void CNetworkServerFilter::UpdatePersistentState()
{
    if (!m_keepsState)
        return;
    std::vector<CPersistentState::ChannelItem>& items = m_state.items;
    // The list follows the number of channels received, not the number of names kept: 8 received
    // on a stereo filter give 8 items, 2 with names and 6 empty, so the full count survives a
    // reload.
    const size_t count = std::min(size_t(std::max(m_receivedChannels.load(), 0)), items.capacity());
    items.resize(count);
    for (size_t i = 0; i < count; ++i)
        items[i].SetName(i < m_storedNameCount ? m_storedNames[i].data() : "");
}

// Processing side, under the persistent-state lock.
void CNetworkServerFilter::ApplyPersistentState()
{
    // Set before the check below, so a filter that keeps no state still treats the next changed
    // properties as restored and not as the user's consent.
    m_restoredPending.store(true);
    if (!m_keepsState)
        return;
    m_receivedChannels.store(int32_t(m_state.items.size()));
    // The received count above keeps the whole list's size, but names are stored for this filter's
    // own channels alone, as m_storedNames has no room for more.
    m_storedNameCount = std::min(m_state.items.size(), size_t(m_channels));
    for (size_t i = 0; i < m_storedNameCount; ++i)
        m_storedNames[i] = m_state.items[i].name;
    ++m_nameChanges;
    m_namesPending = true;
    MoveStateRevision();
    PublishToOwners();
}

// Null gives an empty text. Longer texts are cut to one byte less than the room: of 200 characters
// 127 are kept, and the last place holds the terminator.
void CNetworkServerFilter::CopyName(std::array<char, kNameRoom>& room, const char* text)
{
    const size_t length = text ? std::min(std::strlen(text), room.size() - 1) : 0;
    if (length > 0)
        std::memcpy(room.data(), text, length);
    room[length] = '\0';
}

void CNetworkServerFilter::CPersistentState::ChannelItem::SetName(const char* text)
{
    CopyName(name, text);
}

bool CNetworkServerFilter::CPersistentState::ChannelItem::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteString("name", name.data());
}

// A missing name empties the item on a full read but leaves it alone on an incremental one, which
// carries just the changes. The answer is true in both cases, so one nameless item does not fail
// the list.
bool CNetworkServerFilter::CPersistentState::ChannelItem::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    if (stream.ReadString("name", text)) {
        SetName(text);
        // ReadString hands over the text's memory, so it is freed here once SetName has copied it.
        delete[] text;
    } else if (!stream.IsIncremental()) {
        SetName("");
    }
    return true;
}

bool CNetworkServerFilter::CPersistentState::Serialize(Serialization::IWriteDataStream& stream) const
{
    const Serialization::TStdContainerSerializer<ChannelItem, std::vector<ChannelItem>> writer(items, kItemPrefix);
    return stream.WriteObject(kStateKey, writer);
}

bool CNetworkServerFilter::CPersistentState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Serialization::TStdContainerDeSerializer<ChannelItem, std::vector<ChannelItem>> reader(items, kItemPrefix);
    const bool read = stream.ReadObject(kStateKey, reader);
    if (!reader.WasRead()) {
        // A state without received channels is whole: nothing was received yet.
        if (!stream.IsIncremental())
            items.clear();
        return true;
    }
    // Reached only when the list was there: a failed read is then an error, except on an
    // incremental stream, where parts may be left out.
    return read || stream.IsIncremental();
}

} // namespace Vesk::Audio::DSP::Filters
