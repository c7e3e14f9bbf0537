// The LFO effects (chorus, flanger, phaser, tremolo, sweep filter) on stereo 48 kHz audio in
// 64-sample blocks, against a plain gain loop over the same block (the reference). Every
// benchmark reports "realtime": seconds of audio processed per second (the multiple of real
// time); divide a filter's figure by the reference's from the same run.
#include "product/effects/CSimpleAutoFilter.h"
#include "product/effects/CSimpleChorus.h"
#include "product/effects/CSimpleFlanger.h"
#include "product/effects/CSimplePhaser.h"
#include "product/effects/CSimpleTremolo.h"

#include <benchmark/benchmark.h>

#include "bench/FilterBenchRun.h"
#include "bench/StereoNoiseBlock.h"

using namespace Vesk::Audio::DSP::Filters;

namespace {

using namespace BenchSupport;

// 20 ms, half depth, 0.4 Hz, half spread, half mix.
void Chorus(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleChorus(CSimpleChorus::Config{kChannels}), {20, 50, 0.4, 13, 0, 50, 50});
}
BENCHMARK(Chorus);

// 5 ms, half depth, 0.4 Hz, half spread, 70 % feedback.
void Flanger(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleFlanger(CSimpleFlanger::Config{kChannels}), {5, 50, 0.4, 13, 50, 70});
}
BENCHMARK(Flanger);

// 16 stages (the default intensity), 5 Hz, 50 % feedback.
void Phaser(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimplePhaser(CSimplePhaser::Config{kChannels}), {50, 50, 5, 13, 50, 50});
}
BENCHMARK(Phaser);

// The longest chain: 32 stages.
void PhaserFullIntensity(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimplePhaser(CSimplePhaser::Config{kChannels}), {100, 50, 5, 13, 50, 50});
}
BENCHMARK(PhaserFullIntensity);

void Tremolo(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleTremolo(CSimpleTremolo::Config{kChannels}), {70, 5, 13, 100});
}
BENCHMARK(Tremolo);

// Low-pass at 1 kHz, resonance 50 %, full depth at 2 Hz.
void SweepFilter(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleAutoFilter(CSimpleAutoFilter::Config{kChannels}), {0, 1000, 50, 100, 2, 13, 50});
}
BENCHMARK(SweepFilter);

// The reference: a plain gain loop over the same block.
void ReferenceGain(benchmark::State& state)
{
    RunReferenceGainBlocks(state);
}
BENCHMARK(ReferenceGain);

} // namespace
