#pragma once
// The native main loop: one thread runs it; it multiplexes posted commands, timers and the native
// event sources with poll(). Commands and timers carry the run-loop modes they may run in; the
// loop's current mode is a stack (the default mode at the bottom, event tracking or a modal
// session pushed above it). Post and PostAndWait may be called from any thread; everything else
// belongs to the loop thread.
#include "framework/gui/native/INativeEventSource.h"
#include "framework/gui/native/RunLoopMode.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Vesk::GUI::Native {

class CNativeLoop {
public:
    using Clock = std::chrono::steady_clock;
    using Function = std::function<void()>;
    using TimerId = uint64_t;

    // The loop thread is the constructing thread until BindToCurrentThread moves it.
    CNativeLoop();
    ~CNativeLoop();
    CNativeLoop(const CNativeLoop&) = delete;
    CNativeLoop& operator=(const CNativeLoop&) = delete;

    // The process's main loop, created on first use and bound to the thread that asks first (the
    // application asks from its main thread before anything else does).
    static CNativeLoop& Main();

    // Any thread.
    void BindToCurrentThread();
    [[nodiscard]] bool IsLoopThread() const;

    // Queues a function to run on the loop thread in any of the given modes, and wakes the loop.
    // Any thread.
    void Post(Function function, uint32_t modes = kCommonRunLoopModes);
    // Runs the function on the loop thread and returns when it has run. On the loop thread it runs
    // at once. False when the loop was shut down before the function ran.
    // Any thread.
    bool PostAndWait(Function function);
    // Any thread.
    void WakeUp();
    // Functions posted and not yet taken by the loop. Any thread.
    [[nodiscard]] size_t GetQueuedCount() const;

    // A timer: first fire after the interval, then every interval (once when the interval is 0).
    // Loop thread.
    TimerId AddTimer(double intervalSeconds, Function function, uint32_t modes);
    // The same for a function that has work only after a Signal: it fires at its due times only
    // while a signal came since it last fired, and at once when its time passed while it waited,
    // so it fires at most once an interval. Loop thread.
    TimerId AddSignalledTimer(double intervalSeconds, Function function, uint32_t modes);
    // Some signalled timer has work: each of them fires at its next due time, and the loop wakes to
    // see it. Any thread, the audio thread too: no lock, no allocation.
    void Signal() noexcept;
    void RemoveTimer(TimerId id);
    void SetTimerModes(TimerId id, uint32_t modes);

    // Loop thread.
    void AddEventSource(INativeEventSource* source);
    void RemoveEventSource(INativeEventSource* source);

    // One pass: waits up to the timeout (or until woken, due or input arrives), then runs due
    // timers, runnable commands and pending native events. Returns whether anything ran.
    // Loop thread.
    bool RunOnce(std::chrono::milliseconds timeout);
    // Passes until the predicate holds or the limit runs out; answers the predicate.
    bool RunUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit);
    // Loop thread.
    void PushMode(ERunLoopMode mode);
    void PopMode();
    [[nodiscard]] ERunLoopMode GetCurrentMode() const;
    // Ends the modal sessions and menu trackings that run and makes later ones end at once, each
    // answering as when cancelled: for a program that ends without anybody choosing Quit (a signal
    // from a logout or a terminal), whose questions nobody may be there to answer. Loop thread.
    void EndModalSessions() { m_modalSessionsEnded = true; }
    // Modal sessions and menu trackings run only while this is false. Loop thread.
    [[nodiscard]] bool AreModalSessionsEnded() const { return m_modalSessionsEnded; }

    // Refuses later waits and releases every waiting PostAndWait. Any thread.
    void Shutdown();

private:
    struct Posted {
        Function function;
        uint32_t modes;
    };
    struct Timer {
        Clock::time_point nextFire;
        Clock::duration interval;
        Function function;
        uint32_t modes;
        bool repeats;
        bool signalled = false;
        bool armed = true; // a signalled timer: a signal came since it last fired
    };

    [[nodiscard]] std::chrono::microseconds ComputeTimeout(std::chrono::milliseconds limit);
    void WaitForInput(std::chrono::microseconds timeout);
    bool RunPostedCommands();
    bool RunDueTimers();
    bool DispatchSources();
    void DrainWakeUp();
    // Arms the signalled timers when a signal came.
    void TakeSignal();
    [[nodiscard]] static bool IsWaiting(const Timer& timer) { return timer.signalled && !timer.armed; }

    std::atomic<std::thread::id> m_thread;
    int m_wakeFd = -1;
    std::atomic<bool> m_wakePending{false};
    std::atomic<bool> m_signal{false};
    std::atomic<bool> m_shutdown{false};
    mutable std::mutex m_queueLock;
    std::deque<Posted> m_posted;
    std::condition_variable m_ranSignal;
    std::vector<ERunLoopMode> m_modes;
    std::map<TimerId, Timer> m_timers;
    TimerId m_nextTimerId = 1;
    std::vector<INativeEventSource*> m_sources;
    bool m_modalSessionsEnded = false;
};

} // namespace Vesk::GUI::Native
