// The delay and composite effects on stereo 48 kHz audio in 64-sample blocks, against a plain
// gain loop over the same block (the reference). Every benchmark reports "realtime": seconds of
// audio processed per second (the multiple of real time); divide a filter's figure by the
// reference's from the same run.
#include "product/effects/CCombFilter.h"
#include "product/effects/CCombFilterIIR.h"
#include "product/effects/CCompressorWithMakeUp.h"
#include "product/effects/CEcho.h"
#include "product/effects/CMicroEQ.h"
#include "product/effects/CMultiTapDelay.h"
#include "product/effects/CWaveShaperWithFilter.h"

#include <benchmark/benchmark.h>

#include "bench/FilterBenchRun.h"
#include "bench/StereoNoiseBlock.h"

#include <vector>

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

using namespace BenchSupport;

// 250 ms, 60 % feedback, 40 % mix.
void Echo(benchmark::State& state)
{
    RunFilterBlocks(state, new CEcho(CEcho::Create{kChannels, 8000.0}), {250, 13, 60, 40, 0, 0, 0, 0});
}
BENCHMARK(Echo);

void EchoQuietMode(benchmark::State& state)
{
    RunFilterBlocks(state, new CEcho(CEcho::Create{kChannels, 8000.0}), {250, 13, 60, 40, 0, 0, 0, 1});
}
BENCHMARK(EchoQuietMode);

// Eight taps 125 ms apart, fading, half spread.
void MultiTapDelay(benchmark::State& state)
{
    RunFilterBlocks(state, new CMultiTapDelay(CMultiTapDelay::Create{kChannels, 8, 5000.0}),
                    {8, 125, 13, 50, 50, 50, 0, 0, 0, 0});
}
BENCHMARK(MultiTapDelay);

void CombFilter(benchmark::State& state)
{
    RunFilterBlocks(state, new CCombFilter(CCombFilter::Config{kChannels}), {440, 70});
}
BENCHMARK(CombFilter);

void CombFilterIIR(benchmark::State& state)
{
    RunFilterBlocks(state, new CCombFilterIIR(CCombFilterIIR::Config{kChannels}), {440, 70});
}
BENCHMARK(CombFilterIIR);

void MicroEQ(benchmark::State& state)
{
    RunFilterBlocks(state, new CMicroEQ(kChannels), {30, 10, -20});
}
BENCHMARK(MicroEQ);

void CompressorWithMakeUp(benchmark::State& state)
{
    RunFilterBlocks(state, new CCompressorWithMakeUp(kChannels), {-20, 0.5, 10, 200, 6});
}
BENCHMARK(CompressorWithMakeUp);

void WaveShaperWithFilter(benchmark::State& state)
{
    RunFilterBlocks(state, new CWaveShaperWithFilter(kChannels), {0, 50, 0, 4, 100, 4, 3000, 70});
}
BENCHMARK(WaveShaperWithFilter);

// The reference: a plain gain loop over the same block.
void ReferenceGain(benchmark::State& state)
{
    RunReferenceGainBlocks(state);
}
BENCHMARK(ReferenceGain);

} // namespace
