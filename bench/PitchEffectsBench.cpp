// The pitch shifter and the pitch bender on stereo 48 kHz audio in 64-sample blocks, against a
// plain gain loop over the same block (the reference). Every benchmark reports "realtime":
// seconds of audio processed per second (the multiple of real time); divide an effect's figure
// by the reference's from the same run.
#include "product/effects/CPitchBender.h"
#include "product/effects/CSimplePitchShifter.h"

#include <benchmark/benchmark.h>

#include "bench/FilterBenchRun.h"
#include "bench/StereoNoiseBlock.h"

using namespace Vesk::Audio::DSP::Filters;

namespace {

using namespace BenchSupport;

// A fifth up, spread, compensated, antialiased (the voices run 2x), "Smooth" (three taps).
void PitchShifterSmooth(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimplePitchShifter(kChannels), {7, 25, 50, 80, 1, 1, 2, 0});
}
BENCHMARK(PitchShifterSmooth);

// "Fast" (two taps) without oversampling.
void PitchShifterFast(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimplePitchShifter(kChannels), {7, 25, 50, 80, 1, 0, 0, 0});
}
BENCHMARK(PitchShifterFast);

// Bent a few semitones up in "Regular": the voice runs 4x oversampled.
void PitchBender(benchmark::State& state)
{
    RunFilterBlocks(state, new CPitchBender(kChannels), {60, -12, 12, 50, 30, 1});
}
BENCHMARK(PitchBender);

void ReferenceGain(benchmark::State& state)
{
    RunReferenceGainBlocks(state);
}
BENCHMARK(ReferenceGain);

} // namespace
