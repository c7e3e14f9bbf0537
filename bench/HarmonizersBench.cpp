// The harmonizer and the multi-channel harmonizer on stereo 48 kHz audio in 64-sample blocks,
// against a plain gain loop over the same block (the reference). Every benchmark reports
// "realtime": seconds of audio processed per second (the multiple of real time); divide a
// filter's figure by the reference's from the same run.
#include "product/effects/CSimpleHarmonizer.h"
#include "product/effects/CSimpleHarmonizerMultiMono.h"

#include <benchmark/benchmark.h>

#include "bench/FilterBenchRun.h"
#include "bench/StereoNoiseBlock.h"

#include <vector>

using namespace Vesk::Audio::DSP::Filters;

namespace {

using namespace BenchSupport;

// Both voices on, "Antialias" on (the voices run at twice the rate), "Smooth" (three taps),
// the "Guitar" range.
const std::vector<double> kBothVoices = {0, 50, 0, 1, 2, 50, -50, 1, 4, 50, 50, 25, 1, 2, 1};
// The defaults: voice 1 only.
const std::vector<double> kDefaults = {0, 50, 0, 1, 0, 50, 0, 0, 0, 50, 0, 25, 1, 2, 1};

void Harmonizer(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleHarmonizer(kChannels), kBothVoices);
}
BENCHMARK(Harmonizer);

void HarmonizerDefaults(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleHarmonizer(kChannels), kDefaults);
}
BENCHMARK(HarmonizerDefaults);

void HarmonizerMultiMono(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleHarmonizerMultiMono(kChannels), kBothVoices);
}
BENCHMARK(HarmonizerMultiMono);

void HarmonizerMultiMonoDefaults(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleHarmonizerMultiMono(kChannels), kDefaults);
}
BENCHMARK(HarmonizerMultiMonoDefaults);

// The reference: a plain gain loop over the same block.
void ReferenceGain(benchmark::State& state)
{
    RunReferenceGainBlocks(state);
}
BENCHMARK(ReferenceGain);

} // namespace
