/*
 * Start first ends an earlier watch, then runs the polling loop on a new thread; Stop sets a flag
 * under the mutex and wakes that thread at once instead of after the rest of its period.
 */
#include "apps/standalone/engine/portaudio/CStreamEndWatch.h"

namespace Vesk::Audio::IOPortAudioImpl {

void CStreamEndWatch::Start(std::function<bool()> ended, std::function<void()> onEnded)
{
    Stop();
    m_stopping = false;
    m_thread = std::thread([this, ended = std::move(ended), onEnded = std::move(onEnded)] { Run(ended, onEnded); });
}

void CStreamEndWatch::Stop()
{
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void CStreamEndWatch::Run(const std::function<bool()>& ended, const std::function<void()>& onEnded)
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, kPeriod, [this] { return m_stopping; })) {
        // Both callbacks run unlocked: Stop takes this mutex, so a handler calling it would
        // otherwise deadlock.
        lock.unlock();
        if (ended()) {
            onEnded();
            return;
        }
        lock.lock();
    }
}

} // namespace Vesk::Audio::IOPortAudioImpl
