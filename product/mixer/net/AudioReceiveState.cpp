#include "product/mixer/net/AudioReceiveState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::IO::TCPIO {
namespace {

constexpr int kNameReserve = 256;
constexpr int kChannelNameReserve = 128;
// The rate the MIDI horizon is counted in before Reset gave the consumer's.
constexpr double kHorizonFallbackRate = 48000.0;

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

AudioReceiveState::AudioReceiveState(int port) : m_port(port), m_clock(&SteadySeconds)
{
    m_senderName.reserve(kNameReserve);
    m_serverName.reserve(kNameReserve);
    m_senderName = kNotConnected;
    m_serverName = kNotConnected;
}

void AudioReceiveState::Allocate(int channelCount, int capacity)
{
    channelCount = std::max(channelCount, 0);
    {
        std::lock_guard guard(m_bufferLock);
        m_rings.resize(static_cast<size_t>(channelCount));
        for (auto& ring : m_rings) {
            if (!ring.SetSize(std::max(capacity, 2)))
                ring.SetSize(Core::TCircularBuffer<float>::kMaxSize);
            ring.Clear();
        }
        m_midi.Reserve(capacity); // events beyond it are dropped, never allocated
        m_cover.Allocate(channelCount, kConcealSourceSamples);
        m_frame.assign(size_t(channelCount), 0.0f);
        m_fadeFrame.assign(size_t(channelCount), 0.0f);
        StopPlayout();
    }
    std::lock_guard guard(m_namesLock);
    m_channelNames.assign(static_cast<size_t>(channelCount), std::string());
    for (auto& name : m_channelNames)
        name.reserve(kChannelNameReserve);
    m_namesChanged = true;
}

void AudioReceiveState::Write(const CReceiveWriteBlock& block, double transferTimeMs) noexcept
{
    {
        std::lock_guard guard(m_bufferLock);
        if (!m_primed.load() && m_buffered == 0) {
            m_initialTransferTime = transferTimeMs;
            m_streamWatch.Start();
        }
        AppendEvents(block);
        AppendAudio(block);
        m_lastPacketLength = std::max(block.sampleCount, 0);
        m_writtenSamples += m_lastPacketLength;
        ClampToRings();
        // The message arrived before it was decoded: its transfer time counts as lateness too.
        const double arrival = m_clock() - transferTimeMs * 0.001;
        NotePacketLength(arrival);
        const int64_t senderEnd = block.senderPosition >= 0 ? block.senderPosition + m_lastPacketLength : -1;
        m_arrivalTimes.Add(m_writtenSamples, arrival, block.timeline, senderEnd);
        if (m_sampleRate > 0.0)
            NoteArrival(arrival, double(m_writtenSamples) / m_sampleRate);
    }
    if (m_dataCommand != nullptr)
        m_dataCommand->Execute();
}

// More than the rings hold: the oldest samples were overwritten, so the read position moves on
// to the oldest kept (their events are still delivered, at the next read).
void AudioReceiveState::ClampToRings()
{
    if (m_rings.empty() || m_buffered <= m_rings.front().GetSize())
        return;
    const int cut = m_buffered - m_rings.front().GetSize();
    m_buffered -= cut;
    m_readIndex = ReadIndexOf(Position());
    if (m_playingContinuous)
        m_midiSkipped += cut;
}

// Blocks of lengths that are not whole multiples of the shortest (a resampled stream) end all
// over the reads, which then wait for one block more: what the reads needed is told for such
// blocks from when they begin, and the next read decides at once.
void AudioReceiveState::NotePacketLength(double arrival)
{
    if (m_lastPacketLength <= 0)
        return;
    // The shortest block of the last window: one that has not come again for a window is
    // forgotten, or a stretch of shorter blocks (a drift correction for a while) would leave every
    // even block after it uneven for good.
    if (m_shortestPacket <= 0 || m_lastPacketLength <= m_shortestPacket ||
        arrival - m_shortestAt > CArrivalLateness::kWindowSeconds) {
        m_shortestPacket = m_lastPacketLength;
        m_shortestAt = arrival;
    }
    if (m_lastPacketLength % m_shortestPacket == 0)
        return;
    if (arrival - m_unevenAt > CArrivalLateness::kWindowSeconds && m_sampleRate > 0.0) {
        m_needs.Shift(double(m_shortestPacket) / m_sampleRate);
        m_unevenWaitOwed = true;
        m_decideNow = true;
    }
    m_unevenAt = arrival;
}

int AudioReceiveState::ReadIndexOf(int64_t position) const
{
    const auto& first = m_rings.front();
    return static_cast<int>((first.GetWritePosition() - (m_writtenSamples - 1 - position)) & first.GetMask());
}

void AudioReceiveState::NoteArrival(double arrivalSeconds, double streamSeconds)
{
    m_lateness.Add(arrivalSeconds, streamSeconds);
    const double lateness = arrivalSeconds - streamSeconds;
    CReadTimes& since = m_arrivalsSinceRead;
    since.earliestLateness = since.arrived ? std::min(since.earliestLateness, lateness) : lateness;
    since.arrived = true;
}

void AudioReceiveState::AppendEvents(const CReceiveWriteBlock& block)
{
    if (block.events == nullptr || !m_acceptMIDI.load())
        return;
    m_midi.Append(*block.events, double(m_buffered - (m_playingContinuous ? m_midiAhead : 0)), MIDIHorizon());
}

double AudioReceiveState::MIDIHorizon() const
{
    return kMIDIHorizonSeconds * (m_sampleRate > 0.0 ? m_sampleRate : kHorizonFallbackRate);
}

void AudioReceiveState::AppendAudio(const CReceiveWriteBlock& block)
{
    const int n = std::max(block.sampleCount, 0);
    const int rings = static_cast<int>(m_rings.size());
    const bool withAudio = block.streams != nullptr && block.streamCount > 0 && m_acceptAudio.load();
    m_lastChannelCount = withAudio ? block.streamCount : 0;
    const int copied = withAudio ? std::min(block.streamCount, rings) : 0;
    for (int j = 0; j < rings; ++j) {
        auto& ring = m_rings[static_cast<size_t>(j)];
        // Fewer streams than rings: a single stream goes to every ring, otherwise zeros.
        const CConstChannel* source = j < copied                              ? &block.streams[j]
                                      : (withAudio && block.streamCount == 1) ? &block.streams[0]
                                                                              : nullptr;
        if (source == nullptr || source->samples == nullptr) {
            for (int k = 0; k < n; ++k)
                ring.Write(0.0f);
            continue;
        }
        for (int k = 0; k < n; ++k)
            ring.Write(source->samples[static_cast<ptrdiff_t>(k) * source->stride]);
    }
    // Saturates instead of overflowing; the ring capacity caps it right after.
    m_buffered = n > INT32_MAX - m_buffered ? INT32_MAX : m_buffered + n;
}

bool AudioReceiveState::Read(const CReceiveReadBlock& block, bool pullMode, int* availableCount) noexcept
{
    std::unique_lock guard(m_bufferLock);
    m_lastReadTimes = m_arrivalsSinceRead;
    m_lastReadTimes.readSeconds = m_clock();
    m_arrivalsSinceRead.arrived = false;
    int n = block.sampleCount;
    if (availableCount != nullptr) {
        n = std::min(n, m_buffered);
        *availableCount = n;
    }
    if (n < 1)
        return false;
    const bool continuous = !pullMode && availableCount == nullptr && m_continuous.load();
    if (continuous != m_playingContinuous && m_primed.load())
        StopPlayout();
    if (continuous)
        return ReadContinuous(block, n, m_lastReadTimes.readSeconds);
    if (pullMode && !m_primed.load() && m_buffered > 0) {
        m_streamWatch.Stop();
        m_streamTime = m_streamWatch.GetElapsedMilliseconds() + m_initialTransferTime;
    }
    if (!m_primed.load() && !m_rings.empty()) {
        const int level = std::max({m_bufferTarget.load(), n, m_lastPacketLength});
        if (m_buffered >= level)
            Prime(level, n, pullMode, availableCount != nullptr);
    }
    const int target = m_bufferTarget.load() != 0 ? m_bufferTarget.load() : m_primingLevel.load();
    m_fillLevel.store(target < 1 ? 0.0 : static_cast<double>(std::max(m_buffered, 0)) / target);
    const int buffered = m_buffered;
    CopyOut(block, n, buffered);
    if (!m_primed.load())
        return false;
    DeliverMIDI(block, n);
    return Consume(n, buffered, pullMode);
}

void AudioReceiveState::Prime(int level, int n, bool pullMode, bool countGiven)
{
    m_streamWatch.Stop();
    m_primed.store(true);
    m_wasPrimed = true;
    const int excess = m_buffered - level;
    m_midi.Advance(excess);
    m_buffered = level;
    m_readIndex = ReadIndexOf(Position());
    m_primingLevel = level;
    if (pullMode) {
        m_blockLength = std::min(n, m_lastPacketLength);
        m_bufferLatency = excess + (countGiven ? 0 : n - m_blockLength);
        return;
    }
    m_bufferLatency = std::max(0, level - n);
    m_blockLength = n;
    if (!m_lateness.IsEmpty() && m_sampleRate > 0.0) {
        MeasureWait();
        return;
    }
    if (m_jitterFrozen)
        return;
    if (m_sampleRate == 0.0) {
        m_jitterEstimate = 0.0;
        return;
    }
    double w = m_streamWatch.GetElapsedMilliseconds() - (m_bufferLatency + excess) * 1000.0 / m_sampleRate;
    w = std::min(w, n * 1000.0 / m_sampleRate);
    m_jitterEstimate = std::max(0.0, w) + m_initialTransferTime;
}

// At a real-time priming: how long after its usual arrival the newest sample kept is read. With
// the sender's delay to that arrival it is the time from its sending to this read, whichever
// priming this is; the latency counts it in whole blocks.
void AudioReceiveState::MeasureWait()
{
    const double usualArrival = double(m_writtenSamples) / m_sampleRate + m_lateness.GetTypical();
    m_jitterEstimate = (m_clock() - usualArrival) * 1000.0;
}

void AudioReceiveState::CopyOut(const CReceiveReadBlock& block, int n, int buffered)
{
    if (block.outputs == nullptr)
        return;
    const int count = std::min(n, buffered);
    const bool deliver = m_primed.load() && m_acceptAudio.load() && count > 0;
    const int copiedChannels = deliver ? std::min(block.outputCount, static_cast<int>(m_rings.size())) : 0;
    for (int j = 0; j < copiedChannels; ++j) {
        const auto& ring = m_rings[static_cast<size_t>(j)];
        const CChannel& out = block.outputs[j];
        const float* data = ring.GetData();
        const int mask = ring.GetMask();
        for (int k = 0; k < count; ++k)
            out.samples[static_cast<ptrdiff_t>(k) * out.stride] = data[(m_readIndex + k) & mask];
        for (int k = count; k < n; ++k)
            out.samples[static_cast<ptrdiff_t>(k) * out.stride] = 0.0f;
    }
    for (int j = copiedChannels; j < block.outputCount; ++j) {
        const CChannel& out = block.outputs[j];
        const CChannel* mono = copiedChannels == 1 ? &block.outputs[0] : nullptr;
        for (int k = 0; k < n; ++k)
            out.samples[static_cast<ptrdiff_t>(k) * out.stride] =
                mono != nullptr ? mono->samples[static_cast<ptrdiff_t>(k) * mono->stride] : 0.0f;
    }
}

void AudioReceiveState::DeliverMIDI(const CReceiveReadBlock& block, int n)
{
    if (block.midi == nullptr)
        return;
    const bool accept = m_acceptMIDI.load();
    const int due = m_midi.Deliver(n, accept ? block.midi : nullptr);
    if (accept && due > 0)
        m_midiActivity.store(1.0);
    else
        m_midiActivity.store(std::max(0.0, m_midiActivity.load() - n / m_midiActivityDecay));
}

bool AudioReceiveState::Consume(int n, int buffered, bool pullMode)
{
    const bool withinOverrun = buffered <= m_primingLevel * m_overrunFactor;
    if (m_rings.empty() || (pullMode && buffered < n && withinOverrun))
        return buffered >= n;
    m_midi.Advance(n);
    if (buffered < n) {
        m_buffered = 0;
        CountDropout();
        return false;
    }
    m_readIndex = (m_readIndex + n) & m_rings.front().GetMask();
    m_buffered -= n;
    if (withinOverrun)
        return true;
    CountDropout();
    return false;
}

void AudioReceiveState::CountDropout()
{
    m_primed.store(false);
    m_dropoutCount.fetch_add(1);
    m_jitterFrozen = true;
}

} // namespace Vesk::Audio::IO::TCPIO
