// The rotator, the swoop wah, the frequency shifter and the reverb on stereo 48 kHz audio in
// 64-sample blocks, against a plain gain loop over the same block (the reference). Every
// benchmark reports "realtime": seconds of audio processed per second (the multiple of real
// time); divide a filter's figure by the reference's from the same run.
#include "product/effects/CRotator.h"
#include "product/effects/CSimpleFDNReverb.h"
#include "product/effects/CSimpleFrequencyShifter.h"
#include "product/effects/CSwoopWah.h"

#include <benchmark/benchmark.h>

#include "bench/FilterBenchRun.h"
#include "bench/StereoNoiseBlock.h"

#include <vector>

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

using namespace BenchSupport;

// Fast rotation with Doppler, tremolo, the hi cut and some warping and spread.
void Rotator(benchmark::State& state)
{
    RunFilterBlocks(state, new CRotator(CRotator::Config{kChannels}),
                    {20, 100, 5000, 1, 0, 0, 30, 60, 300, 13, 7, 0, 0, 100, 50, 100, 0, 0, 0});
}
BENCHMARK(Rotator);

// The LFO wah: the section is designed again every frame.
void SwoopWahLFO(benchmark::State& state)
{
    RunFilterBlocks(state, new CSwoopWah(kChannels),
                    {0, 0, 20, 1, 80, 50, 10, 500, 400, 1, 12, 0, 2200, 1, 12, 0, 1, 2, 13, 30, 0, 0});
}
BENCHMARK(SwoopWahLFO);

void SwoopWahAuto(benchmark::State& state)
{
    RunFilterBlocks(state, new CSwoopWah(kChannels),
                    {0, 0, 20, 1, 80, 50, 10, 500, 400, 1, 12, 0, 2200, 1, 12, 0, 0, 2, 13, 0, 0, 0});
}
BENCHMARK(SwoopWahAuto);

// A shift down (both high-passes run, the modulator 2x oversampled at 48 kHz).
void FrequencyShifter(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleFrequencyShifter(kChannels), {0, -150, 50, 100, 0});
}
BENCHMARK(FrequencyShifter);

// 16 lines, 2 s, both cuts on.
void Reverb(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleFDNReverb(kChannels), {2, 20, 2, 50, 100, 8000, 100, 30, 0});
}
BENCHMARK(Reverb);

void ReverbDensest(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleFDNReverb(kChannels), {3, 20, 2, 50, 100, 8000, 100, 30, 0});
}
BENCHMARK(ReverbDensest);

// The reference: a plain gain loop over the same block.
void ReferenceGain(benchmark::State& state)
{
    RunReferenceGainBlocks(state);
}
BENCHMARK(ReferenceGain);

} // namespace
