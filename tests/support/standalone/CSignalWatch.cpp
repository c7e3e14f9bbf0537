/*
 * Sends numbered samples and logs what returns, all within the JACK process callback. Open readies
 * the log before the client starts; each cycle then notes xruns and missed cycles, exchanges its
 * samples and finally publishes the new frame count.
 */
#include "tests/support/standalone/CSignalWatch.h"

#include <jack/jack.h>

#include "tests/support/standalone/CJackPeer.h"

namespace Vesk::TestSupport::Standalone {

CSignalWatch::~CSignalWatch()
{
    // The log is destroyed before the client, which is declared first, so the client is closed
    // while the log still exists.
    Close();
}

bool CSignalWatch::Open(const std::string& name, int seconds)
{
    Close();
    m_log.Reset(seconds);
    m_cycleSeen = false; // no callback runs before the client is open
    if (!m_client.Open(name, &CSignalWatch::Process, this, &CSignalWatch::OnXRun))
        return false;
    m_log.SetSampleRate(m_client.GetSampleRate());
    return true;
}

void CSignalWatch::Close()
{
    m_client.Close();
}

int CSignalWatch::Process(uint32_t frames, void* self)
{
    auto* watch = static_cast<CSignalWatch*>(self);
    const int64_t first = watch->m_frames.load(std::memory_order_relaxed);
    // Several xruns between two callbacks become one event.
    if (watch->m_xrunPending.exchange(false))
        watch->m_log.NoteXRun(first);
    watch->NoteMissedCycles(frames, first);
    float* out = watch->m_client.GetOutput(frames);
    const float* in = watch->m_client.GetInput(frames);
    for (uint32_t k = 0; k < frames; ++k) {
        out[k] = CJackPeer::Encode(first + k);
        watch->m_log.Hear(first + k, in[k]);
    }
    // Release lets a reader of GetFrames also see the log's figures for those frames.
    watch->m_frames.store(first + frames, std::memory_order_release);
    return 0;
}

void CSignalWatch::NoteMissedCycles(uint32_t frames, int64_t first)
{
    // The clock's 32 bits come round about every 25 hours at 48 kHz: differences stay right
    // across that.
    const uint32_t cycle = jack_last_frame_time(m_client.GetHandle());
    // With 256 frames a cycle, clocks 1000 and 1512 differ by 512, so 256 were missed.
    const uint32_t since = cycle - m_lastCycle;
    if (m_cycleSeen && since > frames)
        m_log.NoteMissed(first, static_cast<int64_t>(since - frames));
    m_lastCycle = cycle;
    m_cycleSeen = true;
}

int CSignalWatch::OnXRun(void* self)
{
    // Only raises a flag, because the log takes notes from the process thread alone.
    static_cast<CSignalWatch*>(self)->m_xrunPending.store(true);
    return 0;
}

} // namespace Vesk::TestSupport::Standalone
