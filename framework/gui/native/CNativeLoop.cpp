/*
 * Sleeps in ppoll, then runs due timers, posted functions and native event sources, pass after
 * pass on one thread. Other threads hand over work through the locked queue m_posted or the atomic
 * signal flag, and an eventfd in the poll set ends the sleep. The mode on top of the stack decides
 * which timers and posted functions may run; the rest wait for a matching mode. Timers, sources
 * and the mode stack have no lock, so they must be touched on the loop thread.
 */
#include "framework/gui/native/CNativeLoop.h"
#include <algorithm>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

namespace Vesk::GUI::Native {

CNativeLoop::CNativeLoop() : m_thread(std::this_thread::get_id())
{
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_modes.push_back(kDefaultRunLoopMode);
}

CNativeLoop::~CNativeLoop()
{
    // Shutdown still writes to the eventfd, so the descriptor is closed after it.
    Shutdown();
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

CNativeLoop& CNativeLoop::Main()
{
    // Bound to the thread that first asks; the application asks from its main thread first.
    static CNativeLoop loop;
    return loop;
}

void CNativeLoop::BindToCurrentThread()
{
    m_thread.store(std::this_thread::get_id());
}

bool CNativeLoop::IsLoopThread() const
{
    return m_thread.load() == std::this_thread::get_id();
}

void CNativeLoop::Post(Function function, uint32_t modes)
{
    {
        std::lock_guard lock(m_queueLock);
        m_posted.push_back({std::move(function), modes});
    }
    WakeUp();
}

bool CNativeLoop::PostAndWait(Function function)
{
    if (IsLoopThread()) {
        function();
        return true;
    }
    // Shared because the queued function can outlive this call: after a shutdown the call answers
    // false, yet the function stays queued and may still run, so it must not refer to the caller's
    // locals.
    auto done = std::make_shared<bool>(false);
    Post(
        [this, done, function = std::move(function)] {
            function();
            // The waiter tests the flag under the same lock, so the notification cannot fall
            // between its test and its sleep. The function itself ran unlocked.
            std::lock_guard lock(m_queueLock);
            *done = true;
            m_ranSignal.notify_all();
        },
        kCommonRunLoopModes);
    std::unique_lock lock(m_queueLock);
    m_ranSignal.wait(lock, [&] { return *done || m_shutdown.load(); });
    return *done;
}

void CNativeLoop::WakeUp()
{
    if (m_wakePending.exchange(true))
        return;
    uint64_t const one = 1;
    [[maybe_unused]] auto written = write(m_wakeFd, &one, sizeof one);
}

size_t CNativeLoop::GetQueuedCount() const
{
    std::lock_guard lock(m_queueLock);
    return m_posted.size();
}

void CNativeLoop::DrainWakeUp()
{
    m_wakePending.store(false);
    uint64_t value = 0;
    [[maybe_unused]] auto got = read(m_wakeFd, &value, sizeof value);
}

CNativeLoop::TimerId CNativeLoop::AddTimer(double intervalSeconds, Function function, uint32_t modes)
{
    auto const interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, intervalSeconds)));
    // Ids count up and the map is ordered by them, so timers due in one pass fire in the order
    // they were added. An interval of zero clock ticks, also from a negative argument, makes a
    // one-shot.
    TimerId const id = m_nextTimerId++;
    m_timers.emplace(id, Timer{Clock::now() + interval, interval, std::move(function), modes, interval.count() > 0});
    return id;
}

CNativeLoop::TimerId CNativeLoop::AddSignalledTimer(double intervalSeconds, Function function, uint32_t modes)
{
    TimerId const id = AddTimer(intervalSeconds, std::move(function), modes);
    // A new timer starts armed, so its first fire needs no signal.
    m_timers.at(id).signalled = true;
    return id;
}

void CNativeLoop::Signal() noexcept
{
    // The release pairs with the acquire in TakeSignal, which makes data written before the signal
    // visible to the loop thread.
    m_signal.store(true, std::memory_order_release);
    WakeUp();
}

void CNativeLoop::TakeSignal()
{
    if (!m_signal.exchange(false, std::memory_order_acq_rel))
        return;
    for (auto& [id, timer] : m_timers)
        timer.armed = true;
}

void CNativeLoop::RemoveTimer(TimerId id)
{
    m_timers.erase(id);
}

void CNativeLoop::SetTimerModes(TimerId id, uint32_t modes)
{
    if (auto found = m_timers.find(id); found != m_timers.end())
        found->second.modes = modes;
}

void CNativeLoop::AddEventSource(INativeEventSource* source)
{
    if (source && std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void CNativeLoop::RemoveEventSource(INativeEventSource* source)
{
    std::erase(m_sources, source);
}

void CNativeLoop::PushMode(ERunLoopMode mode)
{
    m_modes.push_back(mode);
}

void CNativeLoop::PopMode()
{
    if (m_modes.size() > 1)
        m_modes.pop_back();
}

ERunLoopMode CNativeLoop::GetCurrentMode() const
{
    return m_modes.back();
}

void CNativeLoop::Shutdown()
{
    {
        // Taken although the flag is atomic: a PostAndWait caller between its test and its sleep
        // would otherwise miss the notification. RunOnce does not look at the flag and goes on
        // working.
        std::lock_guard lock(m_queueLock);
        m_shutdown.store(true);
        m_ranSignal.notify_all();
    }
    WakeUp();
}

std::chrono::microseconds CNativeLoop::ComputeTimeout(std::chrono::milliseconds limit)
{
    using std::chrono::microseconds;
    // Events that a source already holds need no new input on its descriptor, so they rule out
    // sleeping.
    for (auto* source : m_sources)
        if (source->HasPendingEvents())
            return microseconds(0);
    {
        std::lock_guard lock(m_queueLock);
        for (auto const& posted : m_posted)
            if (posted.modes & GetCurrentMode())
                return microseconds(0);
    }
    auto wait = std::chrono::duration_cast<microseconds>(limit);
    auto const now = Clock::now();
    TakeSignal();
    // Rounding up keeps the loop from waking just before a timer is due: 1500 ns left become 2 µs.
    // Fired one-shots and signalled timers without a signal set no limit; an overdue timer gives a
    // negative wait, which ends as 0.
    for (auto const& [id, timer] : m_timers)
        if ((timer.modes & GetCurrentMode()) && timer.nextFire != Clock::time_point::max() && !IsWaiting(timer))
            wait = std::min(wait, std::chrono::ceil<microseconds>(timer.nextFire - now));
    return std::max(wait, microseconds(0));
}

void CNativeLoop::WaitForInput(std::chrono::microseconds timeout)
{
    std::vector<pollfd> fds;
    // Must stay the first entry, since its result is read by index below. Input on a source merely
    // ends the sleep; DispatchSources deals with it.
    fds.push_back({m_wakeFd, POLLIN, 0});
    for (auto* source : m_sources)
        if (int const fd = source->GetFileDescriptor(); fd >= 0)
            fds.push_back({fd, POLLIN, 0});
    // ppoll: timers are due to the microsecond, not rounded to whole milliseconds.
    timespec const wait{static_cast<time_t>(timeout.count() / 1000000), static_cast<long>(timeout.count() % 1000000) * 1000};
    ppoll(fds.data(), fds.size(), &wait, nullptr);
    if (fds[0].revents & POLLIN)
        DrainWakeUp();
}

bool CNativeLoop::RunPostedCommands()
{
    // Only what was queued before this pass runs now; what the commands post waits for the next.
    std::deque<Posted> runnable;
    {
        std::lock_guard lock(m_queueLock);
        uint32_t const mode = GetCurrentMode();
        for (auto it = m_posted.begin(); it != m_posted.end();) {
            if (it->modes & mode) {
                runnable.push_back(std::move(*it));
                it = m_posted.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& posted : runnable)
        posted.function();
    return !runnable.empty();
}

bool CNativeLoop::RunDueTimers()
{
    auto const now = Clock::now();
    TakeSignal();
    std::vector<TimerId> due;
    for (auto const& [id, timer] : m_timers)
        if ((timer.modes & GetCurrentMode()) && timer.nextFire <= now && !IsWaiting(timer))
            due.push_back(id);
    for (TimerId id : due) {
        auto found = m_timers.find(id);
        if (found == m_timers.end())
            continue; // removed by an earlier timer of this pass
        // A copy, because the function may remove its own timer while it runs.
        Function function = found->second.function;
        if (found->second.repeats) {
            // The next fire stays on the timer's grid, skipping what was missed.
            auto& timer = found->second;
            // A signalled timer may have waited far beyond its grid: it starts a new one.
            if (timer.signalled && timer.nextFire + timer.interval <= now)
                timer.nextFire = now;
            // With an interval of 10 ms, a due time of 100 and now at 135, a plain timer moves on
            // to 140, a signalled one, restarted at 135, to 145. This precedes the call, so a
            // nested pass inside the function does not find the timer still due.
            while (timer.nextFire <= now)
                timer.nextFire += timer.interval;
        } else {
            found->second.nextFire = Clock::time_point::max(); // fired once; stays until removed
        }
        // A signal from the function itself or from now on arms it again.
        found->second.armed = false;
        function();
    }
    return !due.empty();
}

bool CNativeLoop::DispatchSources()
{
    // A copy, so that a dispatch may add or remove sources. One removed meanwhile is still called
    // and must live until this pass ends.
    auto sources = m_sources;
    for (auto* source : sources)
        source->DispatchPendingEvents();
    return false;
}

bool CNativeLoop::RunOnce(std::chrono::milliseconds timeout)
{
    WaitForInput(ComputeTimeout(timeout));
    // Timers go first, so what they post can run in this same pass. Dispatched native events do
    // not count towards the result.
    bool ran = RunDueTimers();
    ran = RunPostedCommands() || ran;
    DispatchSources();
    return ran;
}

bool CNativeLoop::RunUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit)
{
    auto const deadline = Clock::now() + limit;
    while (!predicate()) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return predicate();
        // Slices of at most 50 ms get the predicate tested again even when nothing wakes the loop.
        RunOnce(std::min(left, std::chrono::milliseconds(50)));
    }
    return true;
}

} // namespace Vesk::GUI::Native
