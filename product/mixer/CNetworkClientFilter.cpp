/*
 * Drives the sending filter from its set-up and audio side, and leaves the connection to a client
 * task that it wakes. Set-up drops the old connection and only plans the hand-over; PrepareSending
 * builds the room, the pool and the task once "Send" is on, and m_prepared tells the audio thread
 * that it may use them. A processed block applies its property changes, passes the input through,
 * and then goes either into the shared local state or through m_buffer to the client. Latency
 * comes back in atomics, the status text under a lock, and Wake waits for a client run only when
 * its caller renders offline.
 */
#include "product/mixer/CNetworkClientFilter.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "product/mixer/NetworkFilterParams.h"
#include "product/mixer/net/LocalAppServerRegistry.h"

namespace Vesk::Audio::DSP::Filters {

using DataModel::Objects::CStringInfo;
namespace P = NetworkParams;

namespace {

// Most channels the Application scope writes per block: the views live on the stack.
constexpr int32_t kMaxLocalChannels = 64;

using DataModel::Objects::kParamInteger;
using Send = CNetworkClientFilter;

// The rows stand in the order of EParam, because ApplyInputParams reads the values by those
// indices. The assertion below compares only the count, 9 rows against kLatencyComp (8) + 1, so a
// new parameter needs its row and its enumerator at the same place.
constexpr CParamRow kSendParams[] = {
    SwitchRow("Send"),
    LabelsRow("Send Scope", kParamInteger, "Application;Local Machine;Network", 2.0),
    NumberRow("Send Port", "", 0.0, 65535.0, 8080.0, "%.0f").Typed(kParamInteger),
    NumberRow("Send Packet", "", 0.0, 4096.0, 0.0, "%.0f").Reads(OffBelowText("%.0f", "auto", 0.0)),
    SwitchRow("Send Audio", DataModel::Objects::kParamBoolean, 1.0),
    SwitchRow("Send MIDI", DataModel::Objects::kParamBoolean, 1.0),
    LabelsRow("Compression", kParamInteger, "None;Lossless;Lossy UHD;Lossy HD;Lossy;Lossiest", 5.0, 1.0),
    LabelsRow("Send Clock", kParamInteger, "Off;Unaltered;Ahead;Roundtrip", 3.0),
    SwitchRow("Latency Comp"),
};
static_assert(std::size(kSendParams) == Send::kLatencyComp + 1);

// This collection has indices of its own: ApplyInputParams looks up index 0 under
// kPrivateParamsKind, not among the EParam indices.
constexpr CParamRow kSendPrivateParams[] = {SwitchRow("Offline Support")};

// Small blocks get spare room: a largest block of 512 samples gives 4096, one of 8192 gives 8192.
// The audio hand-over, its MIDI and m_midi are all sized by this one number.
int32_t HandOverRoom(int32_t maxBlockSize)
{
    return std::max(maxBlockSize, 4096);
}

} // namespace

CNetworkClientFilter::CNetworkClientFilter(int32_t channels, bool workInterval)
    : m_processInfo(CProcessInfo::CreateForChannels(std::max(channels, 0))), m_channels(std::max(channels, 0))
{
    InitInfos(m_channels);
    if (workInterval) {
        m_workInterval = std::make_unique<System::CAudioWorkInterval>();
        m_workInterval->Create(nullptr);
    }
}

// A clone starts unprepared: connection, pool, tasks, receiver and time line are not taken over,
// and it creates a work interval of its own if the other filter has one. The atomics are loaded
// one by one, as they cannot be copied.
CNetworkClientFilter::CNetworkClientFilter(const CNetworkClientFilter& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_processInfo(other.m_processInfo), m_channels(other.m_channels),
      m_offlineSupport(other.m_offlineSupport), m_offline(other.m_offline), m_destination(other.m_destination),
      m_lastFlushOffline(other.m_lastFlushOffline), m_extraDelay(other.m_extraDelay.load()), m_synced(other.m_synced.load()),
      m_clockOffset(other.m_clockOffset.load()), m_sendChannelCount(other.m_sendChannelCount),
      m_outputStringValues(other.m_outputStringValues)
{
    if (other.m_workInterval) {
        m_workInterval = std::make_unique<System::CAudioWorkInterval>();
        m_workInterval->Create(nullptr);
    }
    // The text was copied above, so a change not yet collected from the other filter must be
    // flagged here too, or the clone's owner would not learn of it.
    if (const_cast<CNetworkClientFilter&>(other).m_outputStringFlags.GetAt(0).IsDirty())
        m_outputStringFlags.GetAt(0).SetDirty();
}

CNetworkClientFilter::~CNetworkClientFilter()
{
    // The order matters. A preparation still running could start the client task, so it ends
    // first; the client task goes next, and only then may the connection and the local state it
    // uses be dropped. The pool goes before the work interval whose workgroup it was given.
    m_stopping.store(true);
    m_prepareTask.reset();
    m_buffer.ReleaseWorkerTask();
    CloseClient();
    DetachLocal();
    m_pool.reset();
    m_workInterval.reset();
}

void CNetworkClientFilter::InitInfos(int32_t channels)
{
    ShareInputParamInfos(SharedParamInfos<kSendParams>());
    AssignParamInfos(m_inputPrivateParams, SharedParamInfos<kSendPrivateParams>());
    auto& strings = m_inputStrings.GetVector();
    // Two fixed strings come before the channel names, so channel c is found at c + 2: a stereo
    // filter has 4 strings, with "Ch1 Name" at index 2 and "Ch2 Name" at 3.
    strings.SetCount(channels + 2, true);
    strings[0] = CStringInfo("Nickname", nullptr, "Anonymous");
    strings[1] = CStringInfo("Hostname", nullptr, "localhost");
    for (int32_t c = 0; c < channels; ++c)
        strings[c + 2] = CStringInfo(("Ch" + std::to_string(c + 1) + " Name").c_str(), nullptr, "");
    auto& outputs = m_outputStrings.GetVector();
    outputs.SetCount(1, true);
    outputs[0] = CStringInfo("Sending To", nullptr, "");
    // Reserved here so that UpdateOutputData can later store a name without allocating.
    m_outputStringValues.Reserve(kNameRoom);
    m_outputStringValues.SetAt(0, "");
}

const IConstFilterProductInfo& CNetworkClientFilter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "NetSend Filter", "0.2", nullptr, "Network Send", 12, "");
    return info;
}

int32_t CNetworkClientFilter::GetLatency() const
{
    if (!m_latencyComp.load())
        return 0;
    // While the coupled receiver is receiving and its sender is synced, the filter reports no
    // latency of its own, even with compensation on.
    if (m_receiver != nullptr && m_receiver->IsReceiving() && m_receiver->IsSenderSynced())
        return 0;
    return P::Rounded(m_latency.load());
}

void CNetworkClientFilter::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    // Before the first set-up there is no sample rate, and the properties are ignored.
    if (m_sampleRate == 0.0)
        return;
    ApplyInputParams(properties);
    if (m_buffer.UpdateAsyncProperties(properties))
        Wake(WaitsForClient(m_offline));
}

// Reads only the values marked dirty and keeps plain copies for the audio side. ProcessAudio calls
// it twice for a block with variations, so an effect tied to a change must compare with the copy
// it holds, as the packet size, "Send" and the clock mode do.
void CNetworkClientFilter::ApplyInputParams(const IConstFilterProperties& properties) noexcept
{
    const auto& values = properties.GetParamsValues();
    auto dirty = [&](int index) { return P::IsDirty(properties, kParamsKind, index); };
    if (dirty(kPacket)) {
        const int32_t packet = std::clamp(P::Rounded(P::ParamAt(values, kPacket, 0.0)), 0, 4096);
        // A dirty flag alone is not enough: the same size set again must not cost a new
        // connection.
        if (packet != m_packetSize) {
            m_packetSize = packet;
            m_reconnectRequest.store(true);
        }
    }
    if (dirty(kSendMIDI))
        m_sendMIDI = P::ParamAt(values, kSendMIDI, 1.0) > 0.5;
    if (dirty(kSendAudio))
        m_sendAudio = P::ParamAt(values, kSendAudio, 1.0) > 0.5;
    if (dirty(kSend)) {
        const bool on = P::ParamAt(values, kSend, 0.0) > 0.5;
        // Only the step from off to on empties the hand-over, so sending does not begin with
        // blocks left from an earlier time; setting "Send" on again while it is on drops nothing.
        if (on && !m_sendOn)
            m_buffer.ResetAsyncBlockBuffer();
        m_sendOn = on;
    }
    if (dirty(kClock)) {
        const int mode = std::clamp(P::Rounded(P::ParamAt(values, kClock, 0.0)), 0, 3);
        if (mode == kClockOff && m_clockMode != kClockOff)
            MIDI::ResetMIDIClockState(m_clockState);
        m_clockMode = mode;
    }
    if (dirty(kScope))
        m_applicationScope.store(P::Rounded(P::ParamAt(values, kScope, 0.0)) == 0);
    if (dirty(kLatencyComp))
        m_latencyComp.store(P::ParamAt(values, kLatencyComp, 0.0) > 0.5);
    if (P::IsDirty(properties, kPrivateParamsKind, 0))
        m_offlineSupport = P::ParamAt(properties.GetPrivateParamsValues(), 0, 0.0) > 0.5;
    // Passed on at each call, since it depends on two settings: with "Send" off the receiver is
    // given 0, whatever the packet size.
    if (m_receiver != nullptr)
        m_receiver->SetOfflineWaitInterval(m_sendOn ? m_packetSize : 0);
    // What NeedsProcessing reads may have changed.
    WakeOwners();
}

void CNetworkClientFilter::Wake(bool wait) noexcept
{
    if (!IsPrepared())
        return;
    System::IPoolWorkerTask* task = m_buffer.GetWorkerTask();
    if (task == nullptr)
        return;
    // With 4 wakes counted so far this one is number 5, and an offline caller goes on once
    // m_wakesServed has reached 5. It is counted before the trigger, so that the run it starts
    // already finds it.
    const uint64_t wake = m_wakes.fetch_add(1) + 1;
    task->Trigger();
    if (!wait || task->RunIfPending())
        return;
    // Offline rendering: a worker took the run and may not have started it yet, so holding the
    // run lock once proves nothing; wait until a run that began after this wake has finished.
    std::unique_lock<std::mutex> run(m_runLock);
    m_runDone.wait(run, [&] { return m_wakesServed >= wake; });
}

void CNetworkClientFilter::OnSetupChanged(const CProcessSetup& setup, bool changed, double, double)
{
    if (changed) {
        // Everything the client thread works with is replaced in this branch, so both tasks must
        // have ended before the values below are touched. m_stopping makes a running client leave
        // its loop, and is cleared again once the new plan stands.
        m_stopping.store(true);
        // A preparation under way ends first; the next one follows this set-up's plan.
        m_prepareTask.reset();
        m_prepared.store(false, std::memory_order_release);
        m_buffer.ReleaseWorkerTask();
        m_clientRate = m_sampleRate;
        CloseClient();
        m_connected.store(false);
        m_roundTripMs = 0.0;
        m_receiverLatencyMs.store(0.0);
        m_receiverChannels.store(-1);
        DetachLocal();
        m_extraClientDelay.store(0.0);
        m_handedOver.store(0);
        m_latency.store(0.0);
        m_clockOffset.store(0.0);
        m_names.assign(size_t(GetInputsCount()), CChannelName{});
        for (CChannelName& name : m_names)
            name.text.reserve(kNameRoom);
        // Planned only: a bus that does not send holds no hand-over room, no MIDI room and no
        // client thread (PrepareSending gives them once "Send" is on).
        const int32_t room = HandOverRoom(setup.maxBlockSize);
        m_buffer.PlanAsyncBlockBuffer(GetInputsCount(), room, 4);
        m_buffer.InitAsyncProperties(*this);
        m_buffer.EnsureAsyncMIDICapacity(room);
        m_buffer.SetAsyncStreamsCount(m_sendChannelCount);
        m_midiRoom = room;
        // The storage is given back and growth is barred, so the audio thread cannot allocate
        // through m_midi before PrepareSending has reserved m_midiRoom events.
        m_midi.FreeStorage();
        m_midi.SetGrowable(false);
        MIDI::InitMIDIClockState(m_clockState);
        m_stopping.store(false);
        m_prepareTask.reset(System::CWorkerThreadsPool::GetSharedDefaultPool()->NewTask(&m_prepareCommand, false));
    } else if (!m_offline && setup.offline) {
        // The same set-up going offline: the task is released so that the mode changes while no
        // client runs, and it is started again below.
        m_buffer.ReleaseWorkerTask();
    } else {
        // Neither a new set-up nor a step into offline, so the running task stays as it is.
        // Leaving offline comes here too.
        m_offline = setup.offline;
        return;
    }
    m_offline = setup.offline;
    (void)m_buffer.SetAsyncOfflineMode(m_offline);
    // After a changed set-up this is false, as m_prepared was cleared above; it holds only when a
    // prepared filter goes offline.
    if (IsPrepared())
        m_buffer.StartWorkerTask(m_clientCommand, m_pool.get()); // (again, when going offline)
    else if (m_sendOn)
        PrepareSending(); // sending already: at once, here on the set-up side
}

void CNetworkClientFilter::PrepareSending()
{
    if (IsPrepared())
        return;
    // The pool outlives a set-up change, so a later preparation finds it here and only room and
    // task are made anew.
    if (!m_pool) {
        m_pool = std::make_unique<System::CWorkerThreadsPool>(1, 1.0f);
        if (m_workInterval)
            m_pool->SetWorkgroup(m_workInterval->GetWorkgroup());
    }
    // Room and task come first and m_prepared last, with release order: an audio thread that sees
    // the flag through IsPrepared also sees everything made before it.
    m_buffer.PrepareAsyncBlockBuffer();
    m_midi.Reserve(m_midiRoom);
    m_midi.SetGrowable(false);
    m_buffer.StartWorkerTask(m_clientCommand, m_pool.get());
    // The audio thread uses the MIDI room, the hand-over and the client task from here on.
    m_prepared.store(true, std::memory_order_release);
    WakeOwners();
    // Needed because Wake does nothing until the filter is prepared, so settings that arrived
    // earlier have not yet woken the client.
    if (System::IPoolWorkerTask* task = m_buffer.GetWorkerTask())
        task->Trigger(); // the client applies the settings and connects
}

void CNetworkClientFilter::RequestSending(bool offline) noexcept
{
    // Offline the audio thread may wait: it prepares itself.
    if (offline) {
        PrepareSending();
        return;
    }
    // Blocks keep asking until m_prepared is set; those that pass meanwhile are counted as handed
    // over but not sent.
    if (m_prepareTask)
        m_prepareTask->Trigger();
}

void CNetworkClientFilter::OnReset()
{
    m_buffer.ResetAsyncBlockBuffer();
    m_sendFlushRequest.store(true);
    // Waiting makes sense only offline, and only where the client has something to finish. Without
    // the wait the stored latency stays as it is, because the client may not have served the reset
    // yet.
    const bool wait = m_offline && (m_connected.load() || m_offlineSupport || m_applicationScope.load());
    Wake(wait);
    if (!wait)
        return;
    // The lock keeps the client from detaching m_localState between the test and the call.
    std::lock_guard<System::CCriticalSection> guard(m_localLock);
    if (m_applicationScope.load() && m_localState != nullptr)
        m_latency.store(m_localState->GetLatency(false, 0.0));
    else
        m_latency.store(m_receiverLatencyMs.load() * 0.001 * m_sampleRate);
}

void CNetworkClientFilter::RequestFlush()
{
    // The shared state is not touched here: WriteLocal empties it under the local lock before it
    // writes the next block.
    if (m_applicationScope.load()) {
        m_localFlush = true;
        return;
    }
    m_reconnectRequest.store(true);
    Wake(m_offline && m_offlineSupport);
}

bool CNetworkClientFilter::NeedsProcessing(const CProcessData& data) const noexcept
{
    // Turning "Send" off leaves the filter prepared, so it still counts as busy and its blocks are
    // processed.
    const bool idle = !m_sendOn && !IsPrepared() && !m_applicationScope.load();
    const bool midi = data.midiInput != nullptr && data.midiInput->GetCount() > 0;
    return !idle || data.variations != nullptr || midi || data.offline != m_offline;
}

void CNetworkClientFilter::OnProcessSkipped(int32_t samples) noexcept
{
    // What an idle block leaves behind, as ProcessAudio does.
    m_handedOver.fetch_add(samples);
    // Milliseconds become samples: 20 ms at 48000 Hz give 20 * 0.001 * 48000 = 960.
    m_latency.store(m_receiverLatencyMs.load() * 0.001 * m_sampleRate);
}

void CNetworkClientFilter::ProcessAudio(const CProcessData& data) noexcept
{
    bool wake = false;
    if (data.variations != nullptr) {
        const IConstFilterProperties& start = data.variations->GetStartProperties();
        const IConstFilterProperties& end = data.variations->GetEndProperties();
        ApplyInputParams(start);
        // Both updates are stored before they are combined; joined directly by ||, a change at the
        // start would keep the end values from reaching the client.
        const bool fromStart = m_buffer.UpdateAsyncProperties(start);
        ApplyInputParams(end);
        const bool fromEnd = m_buffer.UpdateAsyncProperties(end);
        wake = fromStart || fromEnd;
    }
    // Asked before the mode switch below: offline this prepares at once, so the same block can
    // already be sent.
    if (m_sendOn && !IsPrepared())
        RequestSending(data.offline);
    if (data.offline != m_offline) {
        m_offline = data.offline;
        if (m_offline && IsPrepared() && (m_offlineSupport || m_applicationScope.load())) {
            // Offline only: the audio thread may wait and set the task up again.
            m_buffer.ReleaseWorkerTask();
            m_buffer.StartWorkerTask(m_clientCommand, m_pool.get());
            (void)m_buffer.SetAsyncOfflineMode(true);
            OnReset();
        }
    }
    m_latency.store(0.0);
    PassThrough(data);
    if (m_applicationScope.load() && WriteLocal(data)) {
        // The local state has taken the block, so it must not go through the hand-over as well.
        // The client is woken only if the properties changed.
        if (wake)
            Wake(WaitsForClient(data.offline));
        return;
    }
    if (m_applicationScope.load())
        wake = true; // the client thread attaches to the receive state
    // The clock and the hand-over use the room sending was given.
    const bool prepared = IsPrepared();
    if (prepared)
        GenerateClock(data);
    // Blocks count whether or not they are sent, as they do in OnProcessSkipped.
    m_handedOver.fetch_add(data.samplesCount);
    if (m_sendOn && prepared) {
        // A copy, so that its MIDI can be exchanged without altering the caller's data. If m_midi
        // holds events, it already contains the input's events when those are to be sent;
        // otherwise the input is handed over directly.
        CProcessData handed = data;
        handed.midiInput = m_midi.GetCount() > 0 ? &m_midi.GetEvents() : (m_sendMIDI ? data.midiInput : nullptr);
        // The push stands left of || so that it happens even when a wake is already due. A
        // position of -1 means that there is no time line.
        wake = m_buffer.PushAsyncBlock(handed, m_timeline != nullptr ? m_timeline->GetBlockPosition() : -1) || wake;
        // The exchange is reached only when a wake is due, so a fresh connection stays noted until
        // such a block and the count then starts again from 0.
        if (wake && m_justConnected.exchange(false))
            m_handedOver.store(0);
    }
    // Cleared after the push, which still reads these events; left in place, they would go out
    // again with the next block.
    if (prepared)
        m_midi.Clear();
    m_latency.store(m_receiverLatencyMs.load() * 0.001 * m_sampleRate);
    if (wake)
        Wake(WaitsForClient(data.offline));
}

bool CNetworkClientFilter::WriteLocal(const CProcessData& data) noexcept
{
    std::lock_guard<System::CCriticalSection> guard(m_localLock);
    // Not attached yet: the false result makes ProcessAudio wake the client, which attaches.
    if (m_localState == nullptr)
        return false;
    if (m_localFlush) {
        m_localFlush = false;
        m_localState->Reset(m_sampleRate);
    }
    m_localState->SetAcceptAudio(m_sendAudio);
    m_localState->SetAcceptMIDI(m_sendMIDI);
    IO::TCPIO::CConstChannel channels[kMaxLocalChannels];
    // The smallest of three limits counts. With 80 inputs a send count of 2 gives 2 channels,
    // while -1 sets no limit and leaves the 64 that the stack array holds. Without inputs the
    // count is 0.
    int32_t count = data.inputs ? std::min(data.inputs->GetCount(), kMaxLocalChannels) : 0;
    if (m_sendChannelCount >= 0)
        count = std::min(count, m_sendChannelCount);
    for (int32_t c = 0; c < count; ++c) {
        const IAudioStream& stream = data.inputs->GetAt(c);
        channels[c] = {stream.GetSamples(), stream.GetStride()};
    }
    const IO::TCPIO::CReceiveWriteBlock block{channels, count, data.samplesCount, data.midiInput};
    // With "Send" off nothing is written, but the latency is still refreshed and the block still
    // counts as taken.
    if (m_sendOn)
        m_localState->Write(block, 0.0);
    m_latency.store(m_localState->GetLatency(false, 0.0));
    m_clockOffset.store(0.0);
    return true;
}

void CNetworkClientFilter::GenerateClock(const CProcessData& data) noexcept
{
    if (data.transport == nullptr || m_clockMode == kClockOff || m_sampleRate <= 0.0) {
        // Nothing is merged on this path: m_midi stays empty and ProcessAudio hands the input's
        // MIDI over itself.
        m_clockOffset.store(0.0);
        return;
    }
    const bool receiving = m_receiver != nullptr && m_receiver->IsReceiving();
    // In seconds. Unaltered starts from 0, Ahead from the receiver's latency, and Roundtrip adds
    // the coupled receiver's own latency while it is receiving. The sender's extra delay is added
    // in all three modes.
    double lead = 0.0;
    if (m_clockMode == kClockAhead || m_clockMode == kClockRoundtrip)
        lead = m_receiverLatencyMs.load() / 1000.0;
    if (m_clockMode == kClockRoundtrip && receiving)
        lead += m_receiver->GetReceiverLatency() / m_sampleRate;
    if (receiving)
        lead += m_receiver->GetSenderExtraDelay() / m_sampleRate;
    MIDI::GenerateMIDIClock(m_clockState, m_midi, data.transport, data.samplesCount, m_sampleRate, lead);
    if (m_sendMIDI && data.midiInput != nullptr)
        (void)m_midi.ReceiveEvents(*data.midiInput);
    // The input's events were appended after the clock's, so the two series must be put in time
    // order before they are handed over.
    m_midi.SortByTime();
    // In samples: a lead of 0.02 s at 48000 Hz with an extra delay of 480 samples gives (0.02 -
    // 0.01) * 48000 = 480.
    m_clockOffset.store((lead - double(m_extraDelay.load()) / m_sampleRate) * m_sampleRate);
}

void CNetworkClientFilter::PassThrough(const CProcessData& data) noexcept
{
    // In place on one vector, every stream already holds its input.
    if (data.outputs == nullptr || data.inputs == data.outputs)
        return;
    const int32_t inputs = data.inputs ? data.inputs->GetCount() : 0;
    for (int32_t c = 0; c < data.outputs->GetCount(); ++c) {
        IAudioStream& out = data.outputs->GetAt(c);
        // An output that shares its input's memory needs no copy. Outputs beyond the inputs are
        // silenced, so 2 inputs and 4 outputs leave the last two clear.
        if (c < inputs && data.inputs->GetAt(c).GetSamples() != out.GetSamples())
            CopyStream(data.inputs->GetAt(c), out, data.samplesCount);
        else if (c >= inputs)
            ClearStream(out, data.samplesCount);
    }
}

bool CNetworkClientFilter::UpdateOutputData()
{
    // Every lock here is only tried: while another thread holds one, the text stays as it is and
    // the next call, comparing again, takes the change. The copy stays within the reserved room.
    bool changed = false;
    // Compares before it stores, so an unchanged text raises no dirty flag and the method returns
    // false.
    auto take = [&](const char* text) {
        if (m_outputStringValues.Holds(0, text))
            return;
        m_outputStringValues.SetAt(0, text);
        m_outputStringFlags.GetAt(0).SetDirty();
        changed = true;
    };
    // A lock found held asks for the next update, asleep or not.
    std::unique_lock<System::CCriticalSection> local(m_localLock, std::try_to_lock);
    if (!local.owns_lock()) {
        PublishToOwners();
        return false;
    }
    if (m_applicationScope.load() && m_localState != nullptr) {
        if (!m_localState->TryReadServerName(take))
            PublishToOwners();
        return changed;
    }
    // Released before the status lock is tried, so the two are not held together here.
    local.unlock();
    std::unique_lock<std::mutex> status(m_statusLock, std::try_to_lock);
    if (status.owns_lock())
        take(m_status.c_str());
    else
        PublishToOwners();
    return changed;
}

void CNetworkClientFilter::SetStatus(const char* text)
{
    // Kept apart from m_status, so the client can change its text without a lock; the updates see
    // it only after PublishStatus.
    m_workerStatus = text;
}

void CNetworkClientFilter::PublishStatus()
{
    {
        std::lock_guard<std::mutex> guard(m_statusLock);
        if (m_status == m_workerStatus)
            return;
        m_status = m_workerStatus;
    }
    // Raised after the lock is released, so that an update it prompts does not find the status
    // still held here. An unchanged text returned above without waking the owners.
    PublishToOwners();
}

} // namespace Vesk::Audio::DSP::Filters
