// The receive filter's audio-thread half: one block read from the receive state, the buffer
// level and drift estimation, dropouts, latency, channel names and the offline wait.
#include <algorithm>
#include <atomic>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/NetworkFilterParams.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

// Most channels one block reads: the receive state's views of the outputs live on the stack.
constexpr int32_t kMaxReadChannels = 64;

} // namespace

bool CNetworkServerFilter::NeedsProcessing(const CProcessData& data) const noexcept
{
    const bool idle =
        m_idlePublished && !m_receiveOn.load() && !m_serverPresent.load() && !m_hasMapping.load() && !m_flushRequest.load();
    const bool midi = data.midiInput != nullptr && data.midiInput->GetCount() > 0;
    return !idle || data.variations != nullptr || midi || data.offline != m_offline;
}

void CNetworkServerFilter::ProcessAudio(const CProcessData& data) noexcept
{
    MIDI::IMIDITarget* midiOutput = m_midiOverride ? m_midiOverrideTarget : data.midiOutput;
    bool changed = ApplyBlockProperties(data);
    bool thru = false;
    if (m_midiThru && midiOutput != nullptr && data.midiInput != nullptr && data.midiInput->GetCount() > 0) {
        (void)m_midi.ReceiveEvents(*data.midiInput);
        thru = true;
    }
    const bool waitsForUpkeep = m_offlineSupport || m_scope == 0;
    if (data.offline != m_offline) {
        m_offline = data.offline;
        if (m_offline && waitsForUpkeep) {
            m_buffer.ReleaseWorkerTask();
            m_buffer.StartWorkerTask(m_upkeepCommand);
            ScheduleUpkeep(true);
            Flush(true);
        }
    }
    if (m_receiveOn.load() && m_offlineSupport && m_scope != 0 && data.offline)
        m_offlineWait.WaitForBlock(data.samplesCount, m_bufferTarget, m_sampleRate);
    MIDI::IMIDITarget* readMIDI = thru ? &m_midi : midiOutput;
    // The upkeep publishes a server it made, then marks it present, then starts it with a flush
    // request. A block that finds none marked reads as one before it, without the hand-over; a
    // block that took none while one is marked present since keeps that request for its first
    // read.
    bool tookServer = false;
    if (m_serverPresent.load()) {
        const IO::TCPIO::CServerRead server(m_serverHandOver);
        tookServer = server.Get() != nullptr;
        changed = ReadServer(server.Get(), data, readMIDI, thru) || changed;
    } else {
        changed = ReadServer(nullptr, data, readMIDI, thru) || changed;
    }
    if (!tookServer && m_serverPresent.load())
        m_flushRequest.store(true);
    if (IsRenewalCheckDue(data.samplesCount))
        changed = true;
    if (changed)
        ScheduleUpkeep(data.offline && waitsForUpkeep);
    if (thru)
        PassThru(data, midiOutput);
    if (!m_readSucceeded && data.outputs != nullptr)
        ClearStreams(*data.outputs, data.samplesCount);
}

bool CNetworkServerFilter::ReadServer(Server* server, const CProcessData& data, MIDI::IMIDITarget* midi, bool thru) noexcept
{
    bool changed = false;
    m_readSucceeded = false;
    m_dropouts = 0;
    m_midiActivity = 0.0;
    // Values the owner and the sender read one by one: each is published on its own, without a
    // fence per block (the flush request's clear keeps its order against the server's mark).
    m_networkLatency.store(-1.0, std::memory_order_release);
    m_latencySamples.store(0.0, std::memory_order_release);
    IO::TCPIO::AudioReceiveState* state = server ? server->GetActiveReceiveState() : nullptr;
    if (server == nullptr || state == nullptr)
        LeaveTimeline();
    if (server == nullptr) {
        m_estimator.ClearFastLevel();
        m_flushRequest.store(false);
    } else if (state == nullptr) {
        // A flush request stays for the first read of the state: the upkeep asks for one just
        // before it activates the state, maybe while this block runs.
        m_estimator.ClearFastLevel();
        changed = true; // the upkeep retries starting the server
    } else {
        ReadActiveState(*server, *state, data, midi, thru);
    }
    m_idlePublished = server == nullptr && !m_receiveOn.load() && !m_hasMapping.load();
    m_publishedFastLevel.store(m_estimator.GetFastLevel(), std::memory_order_release);
    m_publishedDrift.store(m_estimator.GetDrift(), std::memory_order_release);
    m_publishedDropouts.store(m_dropouts, std::memory_order_release);
    m_publishedMIDIActivity.store(m_midiActivity, std::memory_order_release);
    return changed;
}

void CNetworkServerFilter::LeaveTimeline() noexcept
{
    m_senderTimeline = 0;
    if (m_timeline != nullptr)
        m_timeline->Publish(m_timelinePlace, 0, -1, -1);
}

bool CNetworkServerFilter::ApplyBlockProperties(const CProcessData& data) noexcept
{
    if (data.variations == nullptr)
        return false;
    const IConstFilterProperties& start = data.variations->GetStartProperties();
    const IConstFilterProperties& end = data.variations->GetEndProperties();
    const bool fromStart = m_buffer.UpdateAsyncProperties(start);
    const bool fromEnd = m_buffer.UpdateAsyncProperties(end);
    // The first changes after a document read are that document's.
    const bool restored = (fromStart || fromEnd) && m_restoredPending.exchange(false);
    ApplyInputParams(start, restored);
    ApplyInputParams(end, restored);
    return fromStart || fromEnd;
}

bool CNetworkServerFilter::IsRenewalCheckDue(int32_t n) noexcept
{
    if (!m_hasMapping.load() || m_sampleRate <= 0.0)
        return false;
    // The upkeep renews the mapping's lease when it is due; it looks every ten seconds.
    m_samplesSinceRenewalCheck += n;
    if (double(m_samplesSinceRenewalCheck) < 10.0 * m_sampleRate)
        return false;
    m_samplesSinceRenewalCheck = 0;
    return true;
}

void CNetworkServerFilter::ReadActiveState(Server& server, IO::TCPIO::AudioReceiveState& state, const CProcessData& data,
                                           MIDI::IMIDITarget* midi, bool) noexcept
{
    const int32_t n = data.samplesCount;
    // Taken before the read: a request made while it runs is served by the next block.
    if (m_flushRequest.exchange(false)) {
        state.SetBufferTarget(m_bufferTarget);
        m_estimator.Reset();
        server.SetResamplingRatio(1.0);
        state.Reset(m_sampleRate);
    }
    IO::TCPIO::CChannel channels[kMaxReadChannels];
    const int32_t outputs = data.outputs ? std::min(data.outputs->GetCount(), kMaxReadChannels) : 0;
    for (int32_t c = 0; c < outputs; ++c) {
        IAudioStream& stream = data.outputs->GetAt(c);
        channels[c] = {stream.GetSamplesForWriting(), stream.GetStride()};
        stream.SetSilent(false);
    }
    IO::TCPIO::CReceiveReadBlock block{channels, outputs, n, midi};
    if (m_timeline != nullptr) {
        block.position = m_timeline->GetBlockPosition();
        block.alignedLag = m_timeline->GetAlignedLag(m_timelinePlace, m_senderTimeline);
    }
    // Real-time reads play continuously; offline, the wait paces the stream.
    state.SetContinuousPlayout(!data.offline);
    m_readSucceeded = state.Read(block, false);
    PublishLinkLag(state);
    if (data.offline && m_offlineSupport)
        m_offlineWait.SetAvailable(state.GetBufferedCount());
    m_midiActivity = state.GetMIDIActivity();
    if (m_sampleRate != 0.0) {
        const double ratio = m_driftComp ? server.GetResamplingRatio() : 1.0;
        const IO::TCPIO::AudioReceiveState::CReadTimes& times = state.GetLastReadTimes();
        const CReadTiming timing{times.readSeconds, times.earliestLateness, times.arrived, !data.offline};
        if (m_estimator.Update(state.GetFillLevel(), m_readSucceeded, state.GetBufferTarget(), n, m_sampleRate, ratio, timing))
            server.SetResamplingRatio(m_estimator.GetAppliedRatio());
    } else {
        m_estimator.ClearFastLevel();
    }
    if (m_dropoutsResetRequest) {
        state.ResetDropoutCount();
        m_dropoutsResetRequest = false;
    }
    m_dropouts = state.GetDropoutCount();
    const double networkLatency = server.GetNetworkLatency();
    m_networkLatency.store(networkLatency);
    m_latencySamples.store(state.GetLatency(data.offline, server.GetClientDelay() + std::max(networkLatency, 0.0)));
    m_senderExtraDelayMs.store(server.GetSenderExtraDelay());
    m_clockOffsetMs.store(server.GetClockOffset());
    m_synced.store(server.IsSynced());
    // The names themselves are copied by the owner (UpdateOutputData): they are texts that
    // would allocate here.
    if (m_receiveOn.load() && state.IsPrimed()) {
        const int32_t channels = state.GetLastChannelCount();
        if (m_receivedChannels.load() != channels) {
            m_receivedChannels.store(channels);
            MoveStateRevision();
        }
    }
}

// What this stream plays at, for the owner's other receive filters of the same sender.
void CNetworkServerFilter::PublishLinkLag(IO::TCPIO::AudioReceiveState& state) noexcept
{
    if (m_timeline == nullptr)
        return;
    const IO::TCPIO::AudioReceiveState::CLinkLag& lag = state.GetLinkLag();
    m_senderTimeline = m_receiveOn.load() ? lag.timeline : 0;
    m_timeline->Publish(m_timelinePlace, m_senderTimeline, lag.lag, lag.needed, lag.held);
}

void CNetworkServerFilter::PassThru(const CProcessData&, MIDI::IMIDITarget* output) noexcept
{
    if (m_readSucceeded) {
        m_midi.SortByTime();
        (void)output->ReceiveEvents(m_midi.GetEvents());
    }
    m_midi.Clear();
}

} // namespace Vesk::Audio::DSP::Filters
