// The multi-core parallelizer on 32 strips of about 2 ms of work each per block, on the shared
// worker pool, against the same parallelizer with its multi-core switch off (one thread). The
// speed-up is the ratio of the two times.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/system/CWorkerThreadsPool.h"

namespace {

using namespace Vesk::Audio::DSP;

constexpr int kStrips = 32;
constexpr int kBlock = 256;

// Enough arithmetic per block for about 2 ms, calibrated once.
int g_Rounds = 0;

// Every round takes the previous result as its input, so the rounds cannot run side by side and
// the time grows in step with the count. The added term cycles from 0 to 0.007 and keeps the value
// from shrinking towards zero.
float Work(float x, int rounds)
{
    float acc = x;
    for (int r = 0; r < rounds; ++r)
        acc = std::sin(acc) * 0.999f + 0.001f * float(r & 7);
    return acc;
}

// Doubles the rounds until one run lasts more than 0.2 ms, long enough to time, then scales that
// count to 2 ms. If 40000 rounds are the first to pass, at 0.32 ms, the result is 40000 * 2.0 /
// 0.32 = 250000.
void Calibrate()
{
    // Both benchmarks must share one count, or their times could not be compared.
    if (g_Rounds != 0)
        return;
    int rounds = 10000;
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Work(0.5f, rounds));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > 0.2) {
            g_Rounds = int(rounds * 2.0 / ms);
            return;
        }
        rounds *= 2;
    }
}

class CStripWork : public CBaseCoreDSPFilter {
public:
    CStripWork() : m_info(2, 2) {}
    IFilter* Clone() const override { return new CStripWork(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override
    {
        static const CFilterProductInfo info("Tarnwick Audio", "Strip Work");
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override { return m_info; }
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        // Work runs once per block, not per sample, so a strip's cost hardly depends on the block
        // size. It reads just the first sample of the first input.
        const float v = Work(data.inputs->GetAt(0).GetSamples()[0], g_Rounds);
        for (int c = 0; c < data.outputs->GetCount(); ++c) {
            float* out = data.outputs->GetAt(c).GetSamplesForWriting();
            for (int k = 0; k < data.samplesCount; ++k)
                out[k] = v;
        }
    }

private:
    CProcessInfo m_info;
};

void RunStrips(benchmark::State& state, bool multiCore)
{
    // Has to come before the first block: with g_Rounds still 0, Work would return its input at
    // once. From here on the strips only read the count, whichever thread runs them.
    Calibrate();
    CMultiCoreFilterParallelizer p(kStrips, Vesk::System::CWorkerThreadsPool::GetSharedPool());
    for (int i = 0; i < kStrips; ++i)
        p.AddFilter(new CStripWork, true);
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    p.Setup(setup, 48000);
    p.multiCore = multiCore;
    Vesk::CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> in, out;
    for (auto* streams : {&in, &out}) {
        // Two channels, to match the 2 in, 2 out that CStripWork reports.
        streams->GetVector().SetCount(2, false);
        for (CDynamicAudioStream& s : streams->GetVector()) {
            s.Resize(kBlock);
            s.GetSamplesForWriting()[0] = 0.25f;
        }
    }
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kBlock;
    for (auto _ : state) {
        p.Process(data);
        benchmark::DoNotOptimize(out.GetVector()[0].GetSamples());
    }
    state.counters["strips"] = kStrips;
    state.counters["workers"] = Vesk::System::CWorkerThreadsPool::GetSharedPool()->GetMaxThreads();
}

void BM_ParallelizerOneThread(benchmark::State& state)
{
    RunStrips(state, false);
}
void BM_ParallelizerMultiCore(benchmark::State& state)
{
    RunStrips(state, true);
}

} // namespace

// Wall time is needed here, because the main thread's CPU time would leave out work done on the
// pool's threads. One thread needs about 32 * 2 = 64 ms per iteration.
BENCHMARK(BM_ParallelizerOneThread)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParallelizerMultiCore)->UseRealTime()->Unit(benchmark::kMillisecond);
