// The receive state's reset, flush, latency and accessors.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "product/mixer/net/AudioReceiveState.h"

namespace Vesk::Audio::IO::TCPIO {

// Puts the whole stream state back to its start under m_bufferLock and takes the new sample rate.
// m_extraLatency is not among the values cleared, so what SetExtraLatency stored still counts in
// GetLatency afterwards.
void AudioReceiveState::Reset(double sampleRate)
{
    {
        std::lock_guard guard(m_bufferLock);
        m_readIndex = 0;
        m_buffered = 0;
        m_jitterFrozen = false;
        m_fillLevel.store(0.0);
        m_primingLevel = 0;
        m_dropoutCount.store(0);
        m_midiActivity.store(0.0);
        m_primed.store(false);
        m_wasPrimed = false;
        m_lastPacketLength = 0;
        m_resamplerLatency = 0.0;
        m_bufferLatency = 0;
        m_initialTransferTime = 0.0;
        m_jitterEstimate = 0.0;
        m_streamTime = 0.0;
        m_blockLength = 0;
        m_sampleRate = sampleRate;
        m_midi.Clear();
        ForgetArrivals();
        StopPlayout();
        m_counts = CPlayoutCounts{};
        m_fixedWait = -1.0;
        m_shortestPacket = 0;
        m_shortestAt = 0.0;
        m_unevenAt = -1e9;
        m_unevenWaitOwed = false;
        m_decideNow = false;
    }
    // Executed once the lock's scope has ended, so the command is free to call methods here that
    // take m_bufferLock.
    if (m_resetCommand != nullptr)
        m_resetCommand->Execute();
}

// Drops the queued audio, MIDI and arrival history but keeps what was learned about the stream:
// sample rate, block length, jitter estimate, latencies and playout counts survive, unlike in
// Reset.
void AudioReceiveState::Flush()
{
    {
        std::lock_guard guard(m_bufferLock);
        m_buffered = 0;
        // Only a stream that had primed before has its jitter frozen; one flushed before that
        // stays unfrozen. m_wasPrimed itself is kept, so a second flush in a row gives the same
        // result.
        m_jitterFrozen = m_wasPrimed;
        m_primed.store(false);
        m_midi.Clear();
        ForgetArrivals();
        StopPlayout();
    }
    if (m_flushCommand != nullptr)
        m_flushCommand->Execute();
}

// The stream starts again: its times no longer follow from the arrivals before.
void AudioReceiveState::ForgetArrivals()
{
    // Takes no lock itself: Reset and Flush call this with m_bufferLock already held.
    m_lateness.Clear();
    m_writtenSamples = 0;
    m_arrivalsSinceRead.arrived = false;
    m_arrivalTimes.Clear();
    m_needs.Clear();
}

// The result is in samples, while delayMs and m_jitterEstimate are in milliseconds. Continuous
// playout has its own calculation once primed; until then the block-based sum below applies.
double AudioReceiveState::GetLatency(bool offline, double delayMs)
{
    std::lock_guard guard(m_bufferLock);
    if (m_playingContinuous && m_primed.load())
        return ContinuousLatency(offline, delayMs);
    double network = 0.0;
    // Offline there is no network share. The block length is 0 after Reset, and the test also
    // keeps it out of the division.
    if (!offline && m_blockLength != 0) {
        const double x = std::max(0.0, (delayMs + m_jitterEstimate) * m_sampleRate * 0.001);
        // Rounds to whole blocks, letting up to 0.4 of a block go uncounted. At 48000 Hz with 10
        // ms in total x is 480; with blocks of 256 that is 1.875 - 0.4 = 1.475, so 2 blocks or 512
        // samples. An x of 100 gives 0 blocks.
        network = std::ceil(x / m_blockLength - 0.4) * m_blockLength;
    }
    return std::max(0.0, m_bufferLatency + m_resamplerLatency + m_extraLatency + network);
}

void AudioReceiveState::SetServerName(const char* name)
{
    std::lock_guard guard(m_namesLock);
    if (m_serverName != name)
        m_serverName = name;
}

void AudioReceiveState::SetClientName(const char* name)
{
    std::lock_guard guard(m_namesLock);
    if (m_senderName != name)
        m_senderName = name;
}

std::string AudioReceiveState::GetServerName()
{
    std::lock_guard guard(m_namesLock);
    return m_serverName;
}

std::string AudioReceiveState::GetClientName()
{
    std::lock_guard guard(m_namesLock);
    return m_senderName;
}

int AudioReceiveState::GetChannelNameCount()
{
    std::lock_guard guard(m_namesLock);
    return static_cast<int>(m_channelNames.size());
}

std::string AudioReceiveState::GetChannelName(int index)
{
    std::lock_guard guard(m_namesLock);
    // The range is checked under the same lock as the read, so an index from an earlier
    // GetChannelNameCount is harmless if the list has shrunk. Out of range gives an empty string,
    // just as an unnamed channel would.
    return index >= 0 && index < static_cast<int>(m_channelNames.size()) ? m_channelNames[size_t(index)] : std::string();
}

void AudioReceiveState::SetChannelName(int index, const char* name)
{
    std::lock_guard guard(m_namesLock);
    // Renames existing channels only and never grows the list. An equal name returns early, so
    // m_namesChanged is raised by real changes alone.
    if (index < 0 || index >= static_cast<int>(m_channelNames.size()) || m_channelNames[size_t(index)] == name)
        return;
    m_channelNames[size_t(index)] = name;
    m_namesChanged = true;
}

bool AudioReceiveState::TakeNamesChanged()
{
    std::lock_guard guard(m_namesLock);
    // Reads and clears in one locked step: several renames collapse into one true, and a rename
    // after this call is reported by the next.
    return std::exchange(m_namesChanged, false);
}

int AudioReceiveState::GetBufferTarget() const
{
    // Loaded once, so the test and the returned value agree. 0 means no target is set, and the
    // priming level stands in.
    const int target = m_bufferTarget.load();
    return target != 0 ? target : m_primingLevel.load();
}

int AudioReceiveState::GetBufferedCount()
{
    std::lock_guard guard(m_bufferLock);
    return m_buffered;
}

double AudioReceiveState::GetStreamTime()
{
    std::lock_guard guard(m_bufferLock);
    return m_streamTime;
}

double AudioReceiveState::GetJitterEstimate()
{
    std::lock_guard guard(m_bufferLock);
    return m_jitterEstimate;
}

int AudioReceiveState::GetBlockLength()
{
    std::lock_guard guard(m_bufferLock);
    return m_blockLength;
}

int AudioReceiveState::GetBufferLatency()
{
    std::lock_guard guard(m_bufferLock);
    return m_bufferLatency;
}

int AudioReceiveState::GetPrimingLevel()
{
    std::lock_guard guard(m_bufferLock);
    return m_primingLevel;
}

int AudioReceiveState::GetQueuedMIDICount()
{
    std::lock_guard guard(m_bufferLock);
    return m_midi.GetCount();
}

int AudioReceiveState::GetLastChannelCount()
{
    std::lock_guard guard(m_bufferLock);
    return m_lastChannelCount;
}

AudioReceiveState::CPlayoutCounts AudioReceiveState::GetPlayoutCounts()
{
    std::lock_guard guard(m_bufferLock);
    return m_counts;
}

double AudioReceiveState::GetWantedWait()
{
    std::lock_guard guard(m_bufferLock);
    // Seconds beyond the typical need, turned into samples: 0.030 wanted against 0.010 typical at
    // 48000 Hz gives 960. Outside primed continuous playout it is 0.
    return m_playingContinuous && m_primed.load() ? (m_wanted - m_needs.GetTypical()) * m_sampleRate : 0.0;
}

double AudioReceiveState::GetPlayedWait()
{
    std::lock_guard guard(m_bufferLock);
    // Same baseline as GetWantedWait, but from m_offset, so the two results can be compared
    // directly.
    return m_playingContinuous && m_primed.load() ? (m_offset - m_needs.GetTypical()) * m_sampleRate : 0.0;
}

void AudioReceiveState::SetResamplerLatency(double samples)
{
    std::lock_guard guard(m_bufferLock);
    m_resamplerLatency = samples;
}

void AudioReceiveState::SetExtraLatency(double samples)
{
    std::lock_guard guard(m_bufferLock);
    m_extraLatency = samples;
}

} // namespace Vesk::Audio::IO::TCPIO
