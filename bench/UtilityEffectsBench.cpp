// The dynamics and utility effects on stereo 48 kHz audio in 64-sample blocks, against a plain
// gain loop over the same block (the reference). Every benchmark reports "realtime": seconds of
// audio processed per second (the multiple of real time); divide an effect's figure by the
// reference's from the same run.
#include "audio/dsp/core/CFilterProperties.h"
#include "product/effects/CLevel.h"
#include "product/effects/CMSDecoder.h"
#include "product/effects/CMSEncoder.h"
#include "product/effects/CPhaseFlipFilter.h"
#include "product/effects/CSimpleBitCrusher.h"
#include "product/effects/CSimpleDucker.h"
#include "product/effects/CSimpleGate.h"
#include "product/effects/CSimpleStereoStrip.h"

#include <benchmark/benchmark.h>

#include "bench/StereoNoiseBlock.h"

#include <memory>
#include <vector>

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

using namespace BenchSupport;

void RunFilter(benchmark::State& state, IFilter* made, const std::vector<double>& params)
{
    std::unique_ptr<IFilter> filter(made);
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    filter->Setup(setup, kRate);
    CFilterProperties properties;
    properties.InitFromFilterDefaults(*filter);
    for (size_t i = 0; i < params.size(); ++i)
        properties.GetParamsValues().SetAt(static_cast<int>(i), params[i]);
    filter->SetInputProperties(properties);
    CStereoBlock block;
    // Processing in place shrinks the noise under a gain below 1: keep a copy to refill.
    const std::vector<float> left = block.samples[0], right = block.samples[1];
    for (auto _ : state) {
        filter->Process(block.data);
        benchmark::ClobberMemory();
        state.PauseTiming();
        block.samples[0] = left;
        block.samples[1] = right;
        state.ResumeTiming();
    }
    ReportRealtime(state);
}

void GainLoopReference(benchmark::State& state)
{
    CStereoBlock block;
    const std::vector<float> left = block.samples[0], right = block.samples[1];
    volatile double gainSource = 0.7;
    for (auto _ : state) {
        const double gain = gainSource;
        for (auto& channel : block.samples)
            for (float& v : channel)
                v = static_cast<float>(v * gain);
        benchmark::ClobberMemory();
        state.PauseTiming();
        block.samples[0] = left;
        block.samples[1] = right;
        state.ResumeTiming();
    }
    ReportRealtime(state);
}
BENCHMARK(GainLoopReference);

void Ducker(benchmark::State& state)
{
    RunFilter(state, new CSimpleDucker({kChannels}), {-30, 100, 10, 400});
}
BENCHMARK(Ducker);

void Gate(benchmark::State& state)
{
    RunFilter(state, new CSimpleGate({kChannels}), {-10, 4, 10, 400});
}
BENCHMARK(Gate);

void Level(benchmark::State& state)
{
    RunFilter(state, new CLevel(kChannels), {70});
}
BENCHMARK(Level);

void PhaseFlip(benchmark::State& state)
{
    RunFilter(state, new CPhaseFlipFilter(kChannels), {});
}
BENCHMARK(PhaseFlip);

void MSEncoder(benchmark::State& state)
{
    RunFilter(state, new CMSEncoder(), {});
}
BENCHMARK(MSEncoder);

void MSDecoder(benchmark::State& state)
{
    RunFilter(state, new CMSDecoder(), {});
}
BENCHMARK(MSDecoder);

void StereoStrip(benchmark::State& state)
{
    RunFilter(state, new CSimpleStereoStrip(), {20, 150, 80, 30});
}
BENCHMARK(StereoStrip);

void BitCrusher(benchmark::State& state)
{
    RunFilter(state, new CSimpleBitCrusher(kChannels), {8, 2, 4});
}
BENCHMARK(BitCrusher);

} // namespace
