// Task scheduler speed: (a) the per-block overhead of running a 64-node graph
// of empty tasks, (b) the speed-up on 64 CPU-heavy tasks of about 50 us each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/CWorkerTasksScheduler.h"
#include "framework/core/system/CWorkerThreadsPool.h"

using namespace Vesk;

namespace {

class CEmptyWork : public Core::ICommand {
public:
    void Execute() override {}
};

// Busy work of a fixed number of iterations, calibrated once to ~50 us.
class CSpinWork : public Core::ICommand {
public:
    explicit CSpinWork(uint64_t iterations) : m_Iterations(iterations) {}
    void Execute() override { benchmark::DoNotOptimize(Spin(m_Iterations)); }

    static uint64_t Spin(uint64_t iterations) {
        uint64_t x = 88172645463325252ULL;
        for (uint64_t i = 0; i < iterations; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            benchmark::DoNotOptimize(x);
        }
        return x;
    }

    static uint64_t IterationsFor50us() {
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
    uint64_t m_Iterations;
};

// Four layers of 16 nodes; each node waits for two nodes of the layer above,
// like strips feeding sub-mixers feeding busses.
void BuildLayeredGraph(System::CWorkerTasksScheduler& scheduler) {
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

void BM_GraphOverhead64EmptyTasks(benchmark::State& state) {
    System::CWorkerThreadsPool pool(static_cast<int>(state.range(0)), -1.0f);
    System::CWorkerTasksScheduler scheduler(&pool);
    BuildLayeredGraph(scheduler);
    scheduler.Run(); // threads are up
    int64_t ranHere = 0;
    for (auto _ : state)
        ranHere += scheduler.Run();
    state.counters["ranByCaller"] = benchmark::Counter(static_cast<double>(ranHere) / state.iterations());
}
BENCHMARK(BM_GraphOverhead64EmptyTasks)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Arg(31)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Independent64SpinTasks(benchmark::State& state) {
    System::CWorkerThreadsPool pool(static_cast<int>(state.range(0)), -1.0f);
    System::CWorkerTasksScheduler scheduler(&pool);
    const uint64_t iterations = CSpinWork::IterationsFor50us();
    for (int i = 0; i < 64; ++i)
        scheduler.AddTask(new CSpinWork(iterations), true);
    scheduler.Run();
    for (auto _ : state)
        scheduler.Run();
    // Serial work per block: 64 x ~50 us.
    state.counters["serialWork_us"] = 64 * 50;
}
BENCHMARK(BM_Independent64SpinTasks)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Arg(31)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
