// The parametric equaliser with every band engaged and the analyser on, on stereo 48 kHz audio
// in 64-sample blocks, against a plain gain loop over the same block (the reference). Every
// benchmark reports "realtime": seconds of audio processed per second (the multiple of real
// time); divide the equaliser's figure by the reference's from the same run.
#include "product/effects/CSimpleEQ.h"

#include <benchmark/benchmark.h>

#include "bench/FilterBenchRun.h"

#include <vector>

using namespace Vesk::Audio::DSP::Filters;

namespace {

using namespace BenchSupport;

void ReferenceGain(benchmark::State& state)
{
    RunReferenceGainBlocks(state);
}
BENCHMARK(ReferenceGain);

// Low cut 12 dB/oct, shelves and peaks at +-2 to 3 dB, high cut 12 dB/oct, "Analysis" on.
const std::vector<double> kEngagedBands = {40.0,  2.0, 100.0, 3.0,    210.0, 1.0,     3.0, 450.0, 1.0, -3.0,
                                           950.0, 1.0, 3.0,   2000.0, -2.0,  16000.0, 2.0, 0.0,   1.0};

void SimpleEQWithAnalysis(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleEQ(CSimpleEQ::Create{kChannels, 3, false, true}), kEngagedBands);
}
BENCHMARK(SimpleEQWithAnalysis);

} // namespace
