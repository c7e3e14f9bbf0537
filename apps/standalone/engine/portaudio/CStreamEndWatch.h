#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Vesk::Audio::IOPortAudioImpl {

// Watches a running stream for its end from a thread of its own, never from the audio thread:
// once a second it asks whether the stream has ended, and the first time it has, it calls the
// handler once on that thread and stops watching. PortAudio tells no callback when a host API
// drops a stream (JACK's server going away): asking is the only way to hear of it.
//
// Threads: Start, Stop and the destructor on the stream's owner thread (main thread); the
// questions and the handler run on the watch thread. Stop called from within the handler only
// asks the thread to end (it ends as the handler returns).
class CStreamEndWatch {
public:
    // A user sees the engine stop within a second of its device going. What each question costs
    // is mostly the wake-up of a sleeping thread: asked five times a second, the watch took half
    // of what all the program's threads beside the audio thread took at rest.
    static constexpr std::chrono::milliseconds kPeriod{1000};

    CStreamEndWatch() = default;
    ~CStreamEndWatch() { Stop(); }
    CStreamEndWatch(const CStreamEndWatch&) = delete;
    CStreamEndWatch& operator=(const CStreamEndWatch&) = delete;

    // Starts watching (ended and onEnded are called on the watch thread). Main thread.
    void Start(std::function<bool()> ended, std::function<void()> onEnded);
    // Ends the watch and waits for its thread (unless called on it). Main thread.
    void Stop();

private:
    void Run(const std::function<bool()>& ended, const std::function<void()>& onEnded);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace Vesk::Audio::IOPortAudioImpl
