/*
 * Sorts every sample by what Decode answers: -1 is silence, -2 a sample naming no frame, anything
 * else the sent frame, from which a lag follows. Hear drives the rest: Disturb opens or extends a
 * run, EndRun closes it, CountLag updates the second's figures and Note appends events. Plain
 * members belong to the hearing thread, while atomics carry results to readers.
 */
#include "tests/support/standalone/CSignalLog.h"

#include <algorithm>

#include "tests/support/standalone/CJackPeer.h"

namespace Vesk::TestSupport::Standalone {

void CSignalLog::Reset(int seconds)
{
    // A fresh vector is moved in, since assign would have to copy atomics.
    m_seconds = std::vector<CSecond>(static_cast<size_t>(seconds > 0 ? seconds : 1));
    m_sampleRate.store(0);
    m_firstHeard.store(-1);
    m_silentSamples.store(0);
    m_lag.store(-1);
    m_silent = false;
    m_runDisturbances = 0;
    m_runLast = 0;
    m_notedLag = -1;
    m_events.assign(kEvents, CEvent{});
    m_eventCount.store(0);
    m_droppedEvents.store(0);
}

int64_t CSignalLog::GetLeastLag(int second) const
{
    return second >= 0 && size_t(second) < m_seconds.size() ? m_seconds[size_t(second)].least.load() : -1;
}

int64_t CSignalLog::GetMostLag(int second) const
{
    return second >= 0 && size_t(second) < m_seconds.size() ? m_seconds[size_t(second)].most.load() : -1;
}

std::vector<CSignalLog::CEvent> CSignalLog::GetEvents() const
{
    // Pairs with the release store in Note: entries below the count are complete and are not
    // written again before a Reset.
    const int count = std::min(m_eventCount.load(std::memory_order_acquire), kEvents);
    return std::vector<CEvent>(m_events.begin(), m_events.begin() + count);
}

void CSignalLog::Hear(int64_t frame, float sample)
{
    const int64_t sent = CJackPeer::Decode(sample);
    const bool heard = m_firstHeard.load(std::memory_order_relaxed) >= 0;
    if (sent == -1) {
        if (heard) {
            m_silentSamples.fetch_add(1, std::memory_order_relaxed);
            if (!m_silent) {
                // Closes the run first, so its last event precedes the silence in the log.
                EndRun();
                Note(EEvent::kSilence, frame, 0);
            }
        }
        m_silent = true;
        return;
    }
    if (sent == -2) {
        if (heard)
            Disturb(EEvent::kForeign, frame, 0);
        return;
    }
    m_silent = false;
    // The remainder of a negative difference is negative, so the period is added: frame 5 with
    // sent at kSignalPeriod - 3 gives lag 8.
    const int64_t lag = ((frame - sent) % CJackPeer::kSignalPeriod + CJackPeer::kSignalPeriod) % CJackPeer::kSignalPeriod;
    if (!heard) {
        m_firstHeard.store(frame);
        m_notedLag = lag;
    } else if (lag != m_lag.load(std::memory_order_relaxed)) {
        Disturb(EEvent::kJump, frame, lag);
    } else if (m_runDisturbances > 0 && frame - m_runLast >= kSteadyFrames) {
        EndRun();
    }
    m_lag.store(lag, std::memory_order_relaxed);
    CountLag(frame, lag);
}

void CSignalLog::Disturb(EEvent kind, int64_t frame, int64_t lag)
{
    if (m_runDisturbances++ == 0) {
        Note(kind, frame, lag);
        if (kind == EEvent::kJump)
            m_notedLag = lag;
    }
    m_runLast = frame;
}

void CSignalLog::EndRun()
{
    const int64_t disturbances = m_runDisturbances;
    m_runDisturbances = 0;
    // A lone disturbance was fully told by its opening event.
    if (disturbances <= 1)
        return;
    const int64_t lag = m_lag.load(std::memory_order_relaxed);
    // With the lag at 500, jumps to 600 at frame 1000 and 700 at 1001 note 600 first; here 700
    // differs, so a jump at 1001 is added.
    if (lag != m_notedLag) {
        Note(EEvent::kJump, m_runLast, lag);
        m_notedLag = lag;
    } else {
        Note(EEvent::kForeign, m_runLast, 0);
    }
}

void CSignalLog::CountLag(int64_t frame, int64_t lag)
{
    const uint32_t rate = m_sampleRate.load(std::memory_order_relaxed);
    if (rate == 0)
        return;
    const auto second = static_cast<size_t>(frame / rate);
    // Seconds past the room given to Reset are left out; at 48000, frame 96000 belongs to second
    // 2.
    if (second >= m_seconds.size())
        return;
    CSecond& at = m_seconds[second];
    if (at.least.load(std::memory_order_relaxed) < 0 || lag < at.least.load(std::memory_order_relaxed))
        at.least.store(lag, std::memory_order_relaxed);
    if (lag > at.most.load(std::memory_order_relaxed))
        at.most.store(lag, std::memory_order_relaxed);
}

void CSignalLog::Note(EEvent kind, int64_t frame, int64_t lag)
{
    const int at = m_eventCount.load(std::memory_order_relaxed);
    if (at >= kEvents) {
        m_droppedEvents.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    m_events[size_t(at)] = CEvent{kind, frame, lag};
    m_eventCount.store(at + 1, std::memory_order_release);
}

} // namespace Vesk::TestSupport::Standalone
