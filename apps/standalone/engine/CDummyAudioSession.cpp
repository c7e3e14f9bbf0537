/*
 * Paces an audio callback by the CPU clock. Start stores a start tick and puts a timer on the
 * message loop; the timer calls Execute, which works out from the elapsed time how many blocks are
 * due and runs them through the callback. The sample rate and buffer size have to be set before
 * Start, since the timer period is computed from them there.
 */
#include "apps/standalone/engine/CDummyAudioSession.h"

#include <algorithm>
#include <mutex>

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

CDummyAudioSession::CDummyAudioSession(int32_t inputs, int32_t outputs)
    : m_inputs(static_cast<size_t>(std::max(inputs, 0))), m_outputs(static_cast<size_t>(std::max(outputs, 0)))
{
    for (Audio::DSP::CDynamicAudioStream& stream : m_inputs)
        stream.SetSilent(true);
    for (Audio::DSP::CDynamicAudioStream& stream : m_outputs)
        stream.SetSilent(true);
}

CDummyAudioSession::~CDummyAudioSession()
{
    Stop();
}

void CDummyAudioSession::SetBufferSize(int32_t frames)
{
    m_bufferSize = frames;
    for (Audio::DSP::CDynamicAudioStream& stream : m_inputs)
        stream.Resize(frames);
    for (Audio::DSP::CDynamicAudioStream& stream : m_outputs)
        stream.Resize(frames);
}

double CDummyAudioSession::GetTime()
{
    // After Stop the clock stands at the stop tick, so the result stays at the length of the last
    // run.
    const uint64_t now = m_running.load() ? System::CPreciseCPUWatch::Now() : m_stopTick.load();
    return static_cast<double>(now - m_startTick.load()) * 1e-9;
}

void CDummyAudioSession::SetAudioCallback(Audio::IO::IAudioIOCallback* callback)
{
    std::lock_guard guard(m_callbackLock);
    m_callback = callback;
}

bool CDummyAudioSession::Start()
{
    if (m_running.load() || m_sampleRate == 0.0)
        return true;
    if (m_bufferSize <= 0)
        return false;
    m_startTick.store(System::CPreciseCPUWatch::Now());
    m_blocksDone = 0;
    // Set before the loop starts, because a tick calls GetTime, which reads the running clock only
    // while this flag is set.
    m_running.store(true);
    if (!m_loop.Start(1.0f)) {
        m_running.store(false);
        return false;
    }
    m_loop.AddPreciseTimer(this, m_bufferSize * 1000.0 / m_sampleRate);
    return true;
}

bool CDummyAudioSession::Stop()
{
    if (!m_running.load())
        return true;
    m_loop.Stop();
    m_loop.RemovePreciseTimer(this, false);
    // Stored before the flag falls, so that a reader who sees the session stopped finds this run's
    // stop tick.
    m_stopTick.store(System::CPreciseCPUWatch::Now());
    m_running.store(false);
    return true;
}

void CDummyAudioSession::Execute()
{
    std::lock_guard guard(m_callbackLock);
    if (m_callback == nullptr || m_sampleRate == 0.0 || m_bufferSize <= 0)
        return;
    const double now = GetTime();
    const double block = BlockSeconds();
    // The timer wakes late now and then; the blocks due by the clock are caught up (a few at
    // most), so that the session keeps the pace of its sample rate.
    const auto due = static_cast<int64_t>(now / block);
    int64_t blocks = std::clamp<int64_t>(due - m_blocksDone, 1, kMaxCatchUp);
    // With 10 ms blocks, 3 due and 1 done runs 2 blocks. After a stall with 100 due and 10 done, 4
    // run and the count jumps to 96, so the older backlog is dropped.
    m_blocksDone = std::max(m_blocksDone + blocks, due - kMaxCatchUp);
    for (; blocks > 0; --blocks) {
        for (Audio::DSP::CDynamicAudioStream& stream : m_inputs)
            stream.SetSilent(true);
        const Audio::IO::CAudioIOTimes times{now - block, now, now + block};
        (void)m_callback->Process(m_inputStreams, m_outputStreams, m_bufferSize, times);
    }
}

} // namespace VeskExt::StandAlonePlugin
