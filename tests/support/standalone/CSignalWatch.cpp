#include "tests/support/standalone/CSignalWatch.h"

#include <jack/jack.h>

#include "tests/support/standalone/CJackPeer.h"

namespace Vesk::TestSupport::Standalone {

CSignalWatch::~CSignalWatch()
{
    Close();
}

bool CSignalWatch::Open(const std::string& name, int seconds)
{
    Close();
    m_seconds = std::vector<CSecond>(static_cast<size_t>(seconds > 0 ? seconds : 1));
    m_events.assign(kEvents, CEvent{});
    m_cycleSeen = false; // no callback runs before the client is open
    return m_client.Open(name, &CSignalWatch::Process, this, &CSignalWatch::OnXRun);
}

void CSignalWatch::Close()
{
    m_client.Close();
}

int64_t CSignalWatch::GetLeastLag(int second) const
{
    return second >= 0 && size_t(second) < m_seconds.size() ? m_seconds[size_t(second)].least.load() : -1;
}

int64_t CSignalWatch::GetMostLag(int second) const
{
    return second >= 0 && size_t(second) < m_seconds.size() ? m_seconds[size_t(second)].most.load() : -1;
}

std::vector<CSignalWatch::CEvent> CSignalWatch::GetEvents() const
{
    const int count = std::min(m_eventCount.load(std::memory_order_acquire), kEvents);
    return std::vector<CEvent>(m_events.begin(), m_events.begin() + count);
}

int CSignalWatch::Process(uint32_t frames, void* self)
{
    auto* watch = static_cast<CSignalWatch*>(self);
    const int64_t first = watch->m_frames.load(std::memory_order_relaxed);
    if (watch->m_xrunPending.exchange(false))
        watch->Note(EEvent::kXRun, first, 0);
    watch->NoteMissedCycles(frames, first);
    float* out = watch->m_client.GetOutput(frames);
    const float* in = watch->m_client.GetInput(frames);
    for (uint32_t k = 0; k < frames; ++k) {
        out[k] = CJackPeer::Encode(first + k);
        watch->Hear(first + k, in[k]);
    }
    watch->m_frames.store(first + frames, std::memory_order_release);
    return 0;
}

void CSignalWatch::NoteMissedCycles(uint32_t frames, int64_t first)
{
    // The clock's 32 bits come round about every 25 hours at 48 kHz: differences stay right
    // across that.
    const uint32_t cycle = jack_last_frame_time(m_client.GetHandle());
    const uint32_t since = cycle - m_lastCycle;
    if (m_cycleSeen && since > frames)
        Note(EEvent::kMissed, first, static_cast<int64_t>(since - frames));
    m_lastCycle = cycle;
    m_cycleSeen = true;
}

int CSignalWatch::OnXRun(void* self)
{
    static_cast<CSignalWatch*>(self)->m_xrunPending.store(true);
    return 0;
}

void CSignalWatch::Hear(int64_t frame, float sample)
{
    const int64_t sent = CJackPeer::Decode(sample);
    const bool heard = m_firstHeard.load(std::memory_order_relaxed) >= 0;
    if (sent == -1) {
        if (heard) {
            m_silentSamples.fetch_add(1, std::memory_order_relaxed);
            if (!m_silent)
                Note(EEvent::kSilence, frame, 0);
        }
        m_silent = true;
        return;
    }
    if (sent == -2) {
        if (heard)
            Note(EEvent::kForeign, frame, 0);
        return;
    }
    m_silent = false;
    const int64_t lag = ((frame - sent) % CJackPeer::kSignalPeriod + CJackPeer::kSignalPeriod) % CJackPeer::kSignalPeriod;
    if (!heard)
        m_firstHeard.store(frame);
    else if (lag != m_lag.load(std::memory_order_relaxed))
        Note(EEvent::kJump, frame, lag);
    m_lag.store(lag, std::memory_order_relaxed);
    const auto second = static_cast<size_t>(frame / m_client.GetSampleRate());
    if (second >= m_seconds.size())
        return;
    CSecond& at = m_seconds[second];
    if (at.least.load(std::memory_order_relaxed) < 0 || lag < at.least.load(std::memory_order_relaxed))
        at.least.store(lag, std::memory_order_relaxed);
    if (lag > at.most.load(std::memory_order_relaxed))
        at.most.store(lag, std::memory_order_relaxed);
}

void CSignalWatch::Note(EEvent kind, int64_t frame, int64_t lag)
{
    const int at = m_eventCount.load(std::memory_order_relaxed);
    if (at >= kEvents)
        return;
    m_events[size_t(at)] = CEvent{kind, frame, lag};
    m_eventCount.store(at + 1, std::memory_order_release);
}

} // namespace Vesk::TestSupport::Standalone
