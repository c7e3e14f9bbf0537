// The filters of the built-in effects on stereo 48 kHz audio in 64-sample blocks, against a plain
// transposed direct-form II biquad loop running the same number of sections (the reference).
// Every benchmark reports "realtime": seconds of audio processed per second (the multiple of
// real time); divide a filter's figure by its reference's from the same run.
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/filters/CButterworthAllPassFilter.h"
#include "audio/dsp/filters/CButterworthLowPassFilter.h"
#include "product/effects/CBandFilter.h"
#include "product/effects/CResonantHighPassFilter.h"
#include "product/effects/CResonantLowPassFilter.h"
#include "product/effects/CSimpleMultiModeFilter.h"

#include <benchmark/benchmark.h>

#include "bench/FilterBenchRun.h"
#include "bench/StereoNoiseBlock.h"

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

using namespace BenchSupport;

void ResonantLowPass(benchmark::State& state)
{
    RunFilterBlocks(state, new CResonantLowPassFilter(CBiquadFilter::Create{kChannels}), {2000, 6});
}
BENCHMARK(ResonantLowPass);

void ResonantHighPass(benchmark::State& state)
{
    RunFilterBlocks(state, new CResonantHighPassFilter(CBiquadFilter::Create{kChannels}), {500, 6});
}
BENCHMARK(ResonantHighPass);

void BandPass(benchmark::State& state)
{
    RunFilterBlocks(state, new CBandFilter(CBiquadFilter::Create{kChannels}), {650, 1});
}
BENCHMARK(BandPass);

void MultiMode(benchmark::State& state)
{
    RunFilterBlocks(state, new CSimpleMultiModeFilter(CBiquadFilter::Create{kChannels}), {2, 1000, 50});
}
BENCHMARK(MultiMode);

// Order 4: two sections.
void ButterworthLowPass4(benchmark::State& state)
{
    RunFilterBlocks(state, new CButterworthLowPassFilter(CButterworthFilter::Create{kChannels, 20}), {1000, 4});
}
BENCHMARK(ButterworthLowPass4);

void ButterworthAllPass4(benchmark::State& state)
{
    RunFilterBlocks(state, new CButterworthAllPassFilter(CButterworthFilter::Create{kChannels, 20}), {1000, 4});
}
BENCHMARK(ButterworthAllPass4);

// The reference: per channel, the float block through n transposed direct-form II sections in
// double precision (no ramps, no denormal flush, no stream protocol).
struct CSection {
    double b0 = 0.2, b1 = 0.4, b2 = 0.2, a1 = -0.6, a2 = 0.2;
    double s1 = 0.0, s2 = 0.0;
};

void ReferenceBiquads(benchmark::State& state)
{
    const auto sections = static_cast<size_t>(state.range(0));
    std::array<std::vector<CSection>, kChannels> chains;
    for (auto& chain : chains)
        chain.resize(sections);
    CStereoBlock block;
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) {
            float* samples = block.samples[c].data();
            for (int n = 0; n < kBlock; ++n) {
                double x = samples[n];
                for (CSection& s : chains[static_cast<size_t>(c)]) {
                    const double y = s.b0 * x + s.s1;
                    s.s1 = s.b1 * x - s.a1 * y + s.s2;
                    s.s2 = s.b2 * x - s.a2 * y;
                    x = y;
                }
                samples[n] = static_cast<float>(x);
            }
        }
        benchmark::ClobberMemory();
    }
    ReportRealtime(state);
}
BENCHMARK(ReferenceBiquads)->Arg(1)->Arg(2);

} // namespace
