// Task scheduler speed: (a) the per-block overhead of running a 64-node graph
// of empty tasks, beside a plain spin barrier of the caller and eight threads
// that never sleep, (b) the speed-up on 64 CPU-heavy tasks of about 50 us each.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/CWorkerTasksScheduler.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/core/system/SpinWait.h"

using namespace Vesk;

namespace {

class CEmptyWork : public Core::ICommand {
public:
    void Execute() override {}
};

// Busy work of a fixed number of iterations, calibrated once to ~50 us.
class CSpinWork : public Core::ICommand {
public:
    explicit CSpinWork(uint64_t iterations) : m_iterations(iterations) {}
    void Execute() override
    {
        benchmark::DoNotOptimize(Spin(m_iterations));
        s_Runs.fetch_add(1, std::memory_order_relaxed);
    }
    static inline std::atomic<int64_t> s_Runs{0};

    static uint64_t Spin(uint64_t iterations)
    {
        uint64_t x = 88172645463325252ULL;
        for (uint64_t i = 0; i < iterations; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            benchmark::DoNotOptimize(x);
        }
        return x;
    }

    static uint64_t IterationsFor50us()
    {
        static const uint64_t iterations = [] {
            uint64_t n = 1000;
            for (;;) {
                const auto start = std::chrono::steady_clock::now();
                Spin(n);
                const auto elapsed = std::chrono::steady_clock::now() - start;
                if (elapsed > std::chrono::milliseconds(20))
                    return static_cast<uint64_t>(static_cast<double>(n) * 50e3 /
                                                 std::chrono::duration<double, std::nano>(elapsed).count());
                n *= 2;
            }
        }();
        return iterations;
    }

private:
    uint64_t m_iterations;
};

// Four layers of 16 nodes; each node waits for two nodes of the layer above,
// like strips feeding sub-mixers feeding busses.
void BuildLayeredGraph(System::CWorkerTasksScheduler& scheduler)
{
    constexpr int kLayers = 4;
    constexpr int kWidth = 16;
    std::vector<System::ScheduledWorkerTask*> previous;
    for (int layer = 0; layer < kLayers; ++layer) {
        std::vector<System::ScheduledWorkerTask*> current;
        for (int i = 0; i < kWidth; ++i) {
            auto* task = scheduler.AddTask(new CEmptyWork, true);
            if (!previous.empty()) {
                scheduler.AddDependency(previous[i], task);
                scheduler.AddDependency(previous[(i + 1) % kWidth], task);
            }
            current.push_back(task);
        }
        previous = current;
    }
}

void BM_GraphOverhead64EmptyTasks(benchmark::State& state)
{
    System::CWorkerThreadsPool pool(static_cast<int>(state.range(0)), -1.0f);
    System::CWorkerTasksScheduler scheduler(&pool);
    BuildLayeredGraph(scheduler);
    scheduler.Run(); // threads are up
    int64_t ranHere = 0;
    for (auto _ : state)
        ranHere += scheduler.Run();
    state.counters["ranByCaller"] = benchmark::Counter(static_cast<double>(ranHere) / state.iterations());
    state.counters["threads"] = pool.GetThreadCount();
}
BENCHMARK(BM_GraphOverhead64EmptyTasks)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Arg(31)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Independent64SpinTasks(benchmark::State& state)
{
    System::CWorkerThreadsPool pool(static_cast<int>(state.range(0)), -1.0f);
    System::CWorkerTasksScheduler scheduler(&pool);
    const uint64_t iterations = CSpinWork::IterationsFor50us();
    for (int i = 0; i < 64; ++i)
        scheduler.AddTask(new CSpinWork(iterations), true);
    scheduler.Run();
    CSpinWork::s_Runs = 0;
    for (auto _ : state)
        scheduler.Run();
    state.counters["runsPerBlock"] = static_cast<double>(CSpinWork::s_Runs.load()) / state.iterations();
    // Serial work per block: 64 x ~50 us.
    state.counters["serialWork_us"] = 64 * 50;
}
BENCHMARK(BM_Independent64SpinTasks)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(31)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Reference for (b): the same 64 tasks on plain threads that never sleep and
// take work from one shared counter, with no scheduler at all. It shows what
// the machine itself allows (on a virtual machine, how many processors the host
// really gives at the moment of the run).
void BM_ReferenceSpinningThreads64SpinTasks(benchmark::State& state)
{
    const int helpers = static_cast<int>(state.range(0));
    const uint64_t iterations = CSpinWork::IterationsFor50us();
    std::atomic<int> next{64};
    std::atomic<int> done{64};
    std::atomic<uint32_t> generation{0};
    std::atomic<bool> quit{false};
    const auto work = [&] {
        int task = 0;
        while ((task = next.fetch_add(1)) < 64) {
            benchmark::DoNotOptimize(CSpinWork::Spin(iterations));
            done.fetch_add(1);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i) {
        threads.emplace_back([&] {
            uint32_t seen = 0;
            while (!quit.load()) {
                if (generation.load() == seen) {
                    System::CpuRelax();
                    continue;
                }
                seen = generation.load();
                work();
            }
        });
    }
    for (auto _ : state) {
        done = 0;
        next = 0;
        generation.fetch_add(1);
        work();
        while (done.load() < 64)
            System::CpuRelax();
    }
    quit = true;
    for (auto& thread : threads)
        thread.join();
}
BENCHMARK(BM_ReferenceSpinningThreads64SpinTasks)
    ->Arg(0)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(31)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Reference for (a): the caller starts eight threads that spin for the next
// round and waits until all have checked in, with no tasks and no graph: what
// one fork and join of eight processors costs on this machine at this moment.
void BM_ReferenceSpinBarrier(benchmark::State& state)
{
    const int helpers = static_cast<int>(state.range(0));
    alignas(64) std::atomic<uint32_t> generation{0};
    alignas(64) std::atomic<int> arrived{0};
    std::atomic<bool> quit{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i) {
        threads.emplace_back([&] {
            uint32_t seen = 0;
            while (!quit.load(std::memory_order_relaxed)) {
                const uint32_t now = generation.load(std::memory_order_acquire);
                if (now == seen) {
                    System::CpuRelax();
                    continue;
                }
                seen = now;
                arrived.fetch_add(1, std::memory_order_acq_rel);
            }
        });
    }
    for (auto _ : state) {
        arrived.store(0, std::memory_order_relaxed);
        generation.fetch_add(1, std::memory_order_acq_rel);
        while (arrived.load(std::memory_order_acquire) < helpers)
            System::CpuRelax();
    }
    quit = true;
    for (auto& thread : threads)
        thread.join();
}
BENCHMARK(BM_ReferenceSpinBarrier)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Reference for (a): one cache line handed back and forth between two
// threads that never sleep. Every hand-over of a task between processors costs
// a few such trips, so this shows what the machine itself charges for them
// (virtual machines often several times what bare processors do).
void BM_ReferenceCacheLineRoundTrip(benchmark::State& state)
{
    alignas(64) std::atomic<int64_t> ball{0};
    std::atomic<bool> quit{false};
    std::thread partner([&] {
        int64_t seen = 0;
        while (!quit.load(std::memory_order_relaxed)) {
            const int64_t value = ball.load(std::memory_order_acquire);
            if (value != seen && (value & 1) != 0) {
                seen = value + 1;
                ball.store(seen, std::memory_order_release);
            } else {
                System::CpuRelax();
            }
        }
    });
    int64_t value = 0;
    for (auto _ : state) {
        ball.store(++value, std::memory_order_release);
        while (ball.load(std::memory_order_acquire) != value + 1)
            System::CpuRelax();
        ++value;
    }
    quit = true;
    partner.join();
}
BENCHMARK(BM_ReferenceCacheLineRoundTrip)->UseRealTime()->Unit(benchmark::kNanosecond);

} // namespace
