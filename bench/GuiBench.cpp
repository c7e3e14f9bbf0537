// GUI loop speed: (a) a cross-thread Invoke round trip to an idle native loop, (b) how late a
// 5 ms run-loop timer fires while another thread posts 100 commands to the loop every tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/COSXThreadInvoker.h"
#include "framework/gui/native/COSXTimerProvider.h"

using namespace Vesk;
using Clock = std::chrono::steady_clock;

namespace {

// Does no work and keeps no state, so the timings show the delivery alone and one object can be
// queued many times over.
class CEmptyCommand : public Core::ICommand {
public:
    void Execute() override { benchmark::ClobberMemory(); }
};

// A native loop running on its own thread until destroyed.
class CLoopThread {
public:
    // Returns only once the loop is bound to its new thread, so users of Loop() never meet an
    // unbound one. The binding has to happen inside the thread's own function.
    CLoopThread()
    {
        m_thread = std::thread([this] {
            m_loop.BindToCurrentThread();
            m_bound = true;
            while (!m_stop.load())
                m_loop.RunOnce(std::chrono::milliseconds(100));
        });
        while (!m_bound.load())
            std::this_thread::yield();
    }
    ~CLoopThread()
    {
        // The flag is set before the wake-up: the other way round, the loop could wake, still read
        // false and go back to waiting. The join must come before the members go, since the thread
        // uses them.
        m_stop = true;
        m_loop.WakeUp();
        m_thread.join();
    }
    GUI::Native::CNativeLoop& Loop() { return m_loop; }

private:
    GUI::Native::CNativeLoop m_loop;
    std::atomic<bool> m_bound{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Takes the sample at the truncated rank: for 200 samples and 0.99, 0.99 * 199 = 197.01 gives
// index 197 of the sorted order. The fraction must lie between 0 and 1. Reorders the caller's
// vector; an empty one gives 0.
double Percentile(std::vector<double>& samples, double fraction)
{
    if (samples.empty())
        return 0;
    auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

void BM_InvokeRoundTrip(benchmark::State& state)
{
    CLoopThread loopThread;
    GUI::COSXThreadInvoker invoker(&loopThread.Loop());
    CEmptyCommand command;
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        auto const start = Clock::now();
        bool const ran = invoker.Invoke(&command, false);
        // The clock is read before the sample is stored, so a growing vector does not lengthen the
        // sample itself.
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        benchmark::DoNotOptimize(ran);
    }
    state.counters["median_us"] = Percentile(samples, 0.5);
    state.counters["p99_us"] = Percentile(samples, 0.99);
}
// Real time, because the caller spends the round trip waiting for another thread, which its own
// CPU time would not show.
BENCHMARK(BM_InvokeRoundTrip)->UseRealTime()->MinTime(1.0);

// Fires on the loop thread: records how late each tick is against the timer's own grid.
class CLatenessProbe : public Core::ICommand {
public:
    CLatenessProbe(std::chrono::microseconds period, std::atomic<int>& ticks) : m_period(period), m_ticks(ticks) {}
    // Sets the first deadline, so it must run before the timer can fire.
    void Start() { m_next = Clock::now() + m_period; }
    void Execute() override
    {
        auto const now = Clock::now();
        lateness.push_back(std::chrono::duration<double, std::milli>(now - m_next).count());
        // Moves to the first grid point after now. With a deadline at 100 ms and a call at 112 ms,
        // the lateness is 12 and the next deadline 115; the points at 105 and 110 are skipped, not
        // recorded. An early call records a negative value and keeps its deadline.
        while (m_next <= now)
            m_next += m_period;
        m_ticks.fetch_add(1);
    }
    std::vector<double> lateness;

private:
    std::chrono::microseconds m_period;
    Clock::time_point m_next;
    std::atomic<int>& m_ticks;
};

void BM_TimerLatenessUnderPostedLoad(benchmark::State& state)
{
    constexpr int kTicks = 200;
    constexpr int kPostsPerTick = 100;
    constexpr auto kPeriod = std::chrono::milliseconds(5);
    std::vector<double> all;
    for (auto _ : state) {
        CLoopThread loopThread;
        GUI::COSXThreadInvoker poster(&loopThread.Loop());
        std::atomic<int> ticks{0};
        CLatenessProbe probe(kPeriod, ticks);
        GUI::COSXTimerProvider timers;
        // Sets the timer up on the loop's own thread and waits for it, which also keeps the
        // captured references valid.
        loopThread.Loop().PostAndWait([&] {
            timers.SetRunLoop(&loopThread.Loop());
            probe.Start();
            timers.AddTimer(static_cast<int>(kPeriod.count()), &probe);
        });
        CEmptyCommand work;
        for (int seen = 0; seen < kTicks;) {
            int const now = ticks.load();
            if (now == seen) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            // If several ticks passed since the last look, they get one batch of posts between
            // them.
            seen = now;
            for (int i = 0; i < kPostsPerTick; ++i)
                poster.Post(&work, false);
        }
        // After this wait the probe is no longer called, so its samples can be read from this
        // thread.
        loopThread.Loop().PostAndWait([&] { timers.RemoveTimer(&probe, false); });
        // The command is destroyed before the loop thread stops, so no queued post may still refer
        // to it by then.
        poster.DetachPendingCommands();
        all.insert(all.end(), probe.lateness.begin(), probe.lateness.end());
    }
    state.counters["median_late_ms"] = Percentile(all, 0.5);
    state.counters["p99_late_ms"] = Percentile(all, 0.99);
    state.counters["max_late_ms"] = Percentile(all, 1.0);
}
// Three runs of at least 200 ticks pool 600 or more samples, at about a second per run.
BENCHMARK(BM_TimerLatenessUnderPostedLoad)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
