// One lane's block alone and beside neighbours that share nothing with it, to tell what slows a
// sub-mixer when eight run at once: the bench thread runs a block per iteration on the first
// allowed processor while lanes - 1 threads, each on a processor of its own with data of its
// own, run the same kind of block. A block that is slower beside neighbours than alone is slowed
// by what the processors share (caches, memory, the host), not by what the lanes exchange.
// Kinds of block: 0, a sub-mixer of eight active strips with a MIDI router of its own; 1, the
// same with one router for all lanes (as the sub-mixers of a mixer have it); 2, arithmetic on
// four kilobytes (first-level cache) for about as long; 3, a read stream over a buffer larger
// than the processors' shared cache.
// Modes: 1, free-running lanes that spin with pauses for 3 µs between two blocks (as pool
// workers wait within a burst); 2, lock-step: the bench thread starts every block of all lanes
// at once and waits for them (its neighbours spin); 3, lock-step, and the bench thread then reads
// every lane's output (as a caller mixes its children); 4, free-running lanes that sleep for
// 100 µs between two blocks; 5, as 3 with each lane asking for its output lines for writing
// before its block.
// Time: the bench thread's block (µs). "neighbours": a neighbour's mean block (µs); "whole": in
// lock-step, the block of all lanes from start to the last output read (µs).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/midi/CMIDIRouter.h"
#include "bench/MixerBenchSetup.h"
#include "bench/RealtimeScope.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/MixerSlotChains.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::Audio::MIDI::CMIDIRouter;

namespace {

constexpr int kBlock = 64;
constexpr double kRate = 48000.0;
using Clock = std::chrono::steady_clock;

enum Kind : int { kSubMixer = 0, kSubMixerSharedRouter = 1, kArithmetic = 2, kStream = 3 };
enum Mode : int { kSpinGaps = 1, kLockStep = 2, kLockStepRead = 3, kSleepGaps = 4, kLockStepReadClaimed = 5 };

bool IsLockStep(int mode)
{
    return mode == kLockStep || mode == kLockStepRead || mode == kLockStepReadClaimed;
}

inline void CpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// One lane's work and data; nothing in it is shared with another lane but the router of kind 1.
class CLaneWork {
public:
    CLaneWork(int kind, CMIDIRouter* sharedRouter, int lane) : m_kind(kind)
    {
        if (kind == kSubMixer || kind == kSubMixerSharedRouter)
            MakeSubMixer(kind == kSubMixerSharedRouter ? sharedRouter : nullptr, lane);
        else if (kind == kArithmetic)
            m_small.assign(1024, 1.0f);
        else
            m_large.assign(size_t{64} << 20 >> 2, 1.0f); // 64 MiB
    }

    [[gnu::noinline]] void RunBlock(bool claimOutputs)
    {
        if (m_mixer) {
            if (claimOutputs)
                ClaimOutputs();
            m_mixer->Process(m_block->data);
            benchmark::DoNotOptimize(m_block->out[0].data());
        } else if (m_kind == kArithmetic) {
            RunArithmetic();
        } else {
            RunStream();
        }
    }

    // Adds this lane's outputs (a sub-mixer's; nothing for the other kinds) to sum.
    void AddOutputs(std::vector<float>& sum) const
    {
        if (!m_block)
            return;
        for (const std::vector<float>& channel : m_block->out)
            for (size_t k = 0; k < sum.size(); ++k)
                sum[k] += channel[k];
    }

private:
    void MakeSubMixer(CMIDIRouter* router, int lane)
    {
        if (!router) {
            m_ownRouter = std::make_unique<CMIDIRouter>(18, true);
            router = m_ownRouter.get();
        }
        const int i = lane % 8;
        m_mixer = std::make_unique<CLumbraSubMixer>(router, 2, 73 + 32 * i, BusName(i + 1).c_str());
        m_mixer->multiCore = false;
        CProcessSetup setup = StripFilterTest::MakeSetup(kBlock);
        setup.reserveCount = 2;
        m_mixer->Setup(setup, kRate);
        CFilterProperties values;
        values.InitFromFilterDefaults(*m_mixer);
        m_mixer->SetInputProperties(values);
        m_mixer->SetActiveCount(8);
        m_block = std::make_unique<StripFilterTest::Block>(16, 2, kBlock);
        m_block->FillSines();
    }
    void ClaimOutputs() const
    {
        for (const std::vector<float>& channel : m_block->out)
            for (size_t k = 0; k < channel.size(); k += 16)
                __builtin_prefetch(channel.data() + k, 1, 3);
    }
    void RunArithmetic()
    {
        float acc[8] = {};
        for (int round = 0; round < 22; ++round)
            for (size_t k = 0; k < m_small.size(); k += 8)
                for (size_t j = 0; j < 8; ++j)
                    acc[j] = acc[j] * 0.999f + m_small[k + j];
        benchmark::DoNotOptimize(acc);
    }
    void RunStream()
    {
        // 256 KiB a block, going round the buffer.
        constexpr size_t kChunk = size_t{256} << 10 >> 2;
        float sum = 0.0f;
        for (size_t k = 0; k < kChunk; k += 16)
            sum += m_large[m_cursor + k];
        m_cursor = (m_cursor + kChunk) % m_large.size();
        benchmark::DoNotOptimize(sum);
    }

    int m_kind;
    std::unique_ptr<CMIDIRouter> m_ownRouter;
    std::unique_ptr<CLumbraSubMixer> m_mixer;
    std::unique_ptr<StripFilterTest::Block> m_block;
    std::vector<float> m_small;
    std::vector<float> m_large;
    size_t m_cursor = 0;
};

// What a free-running lane does between two blocks.
void Gap(int mode)
{
    if (mode == kSpinGaps) {
        const auto until = Clock::now() + std::chrono::microseconds(3);
        while (Clock::now() < until)
            for (int i = 0; i < 8; ++i)
                CpuPause();
    } else if (mode == kSleepGaps) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// The bench thread's start signal and the lanes' count of ended blocks, in lock-step.
struct CLockStep {
    alignas(64) std::atomic<int> generation{0};
    alignas(64) std::atomic<int> done{0};
    alignas(64) std::atomic<bool> stop{false};
};

struct CNeighbourTally {
    alignas(64) double seconds = 0.0;
    int64_t blocks = 0;
};

void RunNeighbour(CLaneWork& work, int mode, CLockStep& step, CNeighbourTally& tally)
{
    const bool lockStep = IsLockStep(mode);
    int seen = 0;
    while (!step.stop.load(std::memory_order_relaxed)) {
        if (lockStep) {
            const int now = step.generation.load(std::memory_order_acquire);
            if (now == seen) {
                CpuPause();
                continue;
            }
            seen = now;
        }
        const auto start = Clock::now();
        work.RunBlock(mode == kLockStepReadClaimed);
        tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++tally.blocks;
        if (lockStep)
            step.done.fetch_add(1, std::memory_order_acq_rel);
        else
            Gap(mode);
    }
}

// The bench thread's blocks; the whole lock-step blocks' time (s).
double RunLane0(benchmark::State& state, int mode, int lanes, CLockStep& step,
                const std::vector<std::unique_ptr<CLaneWork>>& works)
{
    CLaneWork& work = *works[0];
    for (int i = 0; i < 2000; ++i)
        work.RunBlock(false);
    std::vector<float> sum(kBlock);
    double whole = 0.0;
    for (auto _ : state) {
        const auto blockStart = Clock::now();
        if (IsLockStep(mode)) {
            step.done.store(0, std::memory_order_relaxed);
            step.generation.fetch_add(1, std::memory_order_acq_rel);
        }
        const auto start = Clock::now();
        work.RunBlock(false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!IsLockStep(mode)) {
            Gap(mode);
            continue;
        }
        while (step.done.load(std::memory_order_acquire) < lanes - 1)
            CpuPause();
        if (mode != kLockStep)
            for (const auto& other : works)
                other->AddOutputs(sum);
        whole += std::chrono::duration<double>(Clock::now() - blockStart).count();
    }
    benchmark::DoNotOptimize(sum.data());
    return whole;
}

// Arguments: kind, lanes, mode.
void LaneBlock(benchmark::State& state)
{
    LumbraBench::UsePrivateDocuments();
    const int kind = static_cast<int>(state.range(0));
    const int lanes = static_cast<int>(state.range(1));
    const int mode = static_cast<int>(state.range(2));
    const std::vector<int> processors = LumbraBench::AllowedProcessors();
    if (static_cast<int>(processors.size()) < lanes) {
        state.SkipWithError("fewer processors than lanes");
        return;
    }
    CMIDIRouter sharedRouter(18, true);
    CLockStep step;
    std::atomic<int> ready{0};
    std::vector<std::unique_ptr<CLaneWork>> works(static_cast<size_t>(lanes));
    std::vector<CNeighbourTally> tallies(static_cast<size_t>(lanes));
    std::vector<std::thread> neighbours;
    for (size_t lane = 1; lane < works.size(); ++lane) {
        neighbours.emplace_back([&, lane] {
            // Made before the thread is pinned: a pool thread the sub-mixer starts takes the
            // affinity of the thread that starts it, and must not share a processor with a
            // spinning lane of higher priority.
            works[lane] = std::make_unique<CLaneWork>(kind, &sharedRouter, static_cast<int>(lane));
            LumbraBench::PinTo(processors, lane);
            const LumbraBench::CRealtimeScope realtime(0);
            ready.fetch_add(1);
            RunNeighbour(*works[lane], mode, step, tallies[lane]);
        });
    }
    cpu_set_t callerProcessors;
    const bool restore = pthread_getaffinity_np(pthread_self(), sizeof(callerProcessors), &callerProcessors) == 0;
    works[0] = std::make_unique<CLaneWork>(kind, &sharedRouter, 0);
    LumbraBench::PinTo(processors, 0);
    double whole = 0.0;
    {
        const LumbraBench::CRealtimeScope realtime(0);
        while (ready.load() < lanes - 1)
            CpuPause();
        whole = RunLane0(state, mode, lanes, step, works);
        step.stop.store(true);
    }
    for (std::thread& thread : neighbours)
        thread.join();
    if (restore)
        pthread_setaffinity_np(pthread_self(), sizeof(callerProcessors), &callerProcessors);
    double seconds = 0.0;
    int64_t blocks = 0;
    for (const CNeighbourTally& tally : tallies) {
        seconds += tally.seconds;
        blocks += tally.blocks;
    }
    state.counters["neighbours"] = blocks > 0 ? 1e6 * seconds / static_cast<double>(blocks) : 0.0;
    state.counters["whole"] = 1e6 * whole / static_cast<double>(state.iterations());
}

void LaneArguments(benchmark::internal::Benchmark* bench)
{
    for (int mode : {kSpinGaps, kLockStep, kLockStepRead})
        for (int kind : {kSubMixer, kSubMixerSharedRouter, kArithmetic})
            for (int lanes : {1, 8})
                bench->Args({kind, lanes, mode});
    for (int lanes : {1, 8}) {
        bench->Args({kSubMixer, lanes, kSleepGaps});
        bench->Args({kSubMixer, lanes, kLockStepReadClaimed});
        bench->Args({kStream, lanes, kSpinGaps});
    }
}

} // namespace

BENCHMARK(LaneBlock)
    ->Apply(LaneArguments)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(10000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
