// The dynamics and utility effects on stereo 48 kHz audio in 64-sample blocks, against a plain
// gain loop over the same block (the reference). Every benchmark reports "realtime": seconds of
// audio processed per second (the multiple of real time); divide an effect's figure by the
// reference's from the same run.
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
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

// Stereo noise in, a separate pair of streams out: every iteration processes the same input.
struct CStereoInOut {
    CStereoInOut()
    {
        for (int c = 0; c < kChannels; ++c) {
            out[c].resize(kBlock);
            outViews[c].SetSamples(out[c].data(), kBlock);
        }
        data = source.data;
        data.outputs = &outStreams;
    }
    CStereoBlock source;
    std::vector<float> out[kChannels];
    CAudioStream outViews[kChannels];
    CAudioStreams outStreams{outViews, kChannels};
    CProcessData data;
};

template <class Step>
void RunBlocks(benchmark::State& state, Step step)
{
    CStereoInOut block;
    for (auto _ : state) {
        step(block.data);
        benchmark::ClobberMemory();
    }
    ReportRealtime(state);
}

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
    RunBlocks(state, [&filter](const CProcessData& data) { filter->Process(data); });
}

void GainLoopReference(benchmark::State& state)
{
    volatile double gainSource = 0.7;
    const double gain = gainSource;
    RunBlocks(state, [gain](const CProcessData& data) {
        for (int c = 0; c < kChannels; ++c) {
            const float* in = data.inputs->GetAt(c).GetSamples();
            float* out = data.outputs->GetAt(c).GetSamplesForWriting();
            for (int i = 0; i < kBlock; ++i)
                out[i] = static_cast<float>(in[i] * gain);
        }
    });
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

// 8 bits and two halvings (~10 kHz), without and with "Medium" half-band filtering.
void BitCrusher(benchmark::State& state)
{
    RunFilter(state, new CSimpleBitCrusher(kChannels), {8, 2, 0});
}
BENCHMARK(BitCrusher);

void BitCrusherAntiAlias(benchmark::State& state)
{
    RunFilter(state, new CSimpleBitCrusher(kChannels), {8, 2, 4});
}
BENCHMARK(BitCrusherAntiAlias);

} // namespace
