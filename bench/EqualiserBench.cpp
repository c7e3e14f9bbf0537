// The equaliser sections and the half-band oversampler on stereo 48 kHz audio in 64-sample
// blocks. Every benchmark reports "realtime": seconds of audio processed per second (the
// multiple of real time).
#include "audio/dsp/algorithm/OversamplerProc.h"
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/filters/CPeakFilter.h"

#include <benchmark/benchmark.h>

#include "bench/StereoNoiseBlock.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace Vesk::Audio::DSP;

namespace {

using namespace BenchSupport;

// Times ten peak filters called in turn on the same block data, first with fixed settings and then
// with a gain ramp, and separately a clipper run inside the oversampler one frame at a time.
// MakeBands gives each cascade benchmark its own bands, already set up and holding their
// parameters, so that work stays outside the timed loops.
constexpr int kBands = 10;

std::vector<std::unique_ptr<Filters::CPeakFilter>> MakeBands()
{
    std::vector<std::unique_ptr<Filters::CPeakFilter>> bands;
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    for (int b = 0; b < kBands; ++b) {
        auto band = std::make_unique<Filters::CPeakFilter>(Filters::CBiquadFilter::Create{kChannels});
        band->Setup(setup, kRate);
        CFilterProperties properties;
        properties.InitFromFilterDefaults(*band);
        properties.GetParamsValues().SetAt(0, 31.25 * std::pow(2.0, b)); // 31 Hz to 16 kHz
        properties.GetParamsValues().SetAt(1, 1.0);
        // Even bands boost and odd bands cut, so neighbouring gains partly offset each other
        // instead of piling up.
        properties.GetParamsValues().SetAt(2, b % 2 == 0 ? 3.0 : -3.0);
        band->SetInputProperties(properties);
        bands.push_back(std::move(band));
    }
    return bands;
}

void PeakCascade10(benchmark::State& state)
{
    auto bands = MakeBands();
    CStereoBlock block;
    for (auto _ : state) {
        for (auto& band : bands)
            band->Process(block.data);
        benchmark::ClobberMemory();
    }
    ReportRealtime(state);
}
BENCHMARK(PeakCascade10);

// Every band's gain glides in every block: the coefficients are redesigned after each sample.
void PeakCascade10Gliding(benchmark::State& state)
{
    auto bands = MakeBands();
    std::vector<std::unique_ptr<CFilterPropertiesVariations>> glides;
    for (auto& band : bands) {
        auto glide = std::make_unique<CFilterPropertiesVariations>();
        glide->InitForFilter(*band, 2);
        glide->GetEnd().GetParamsValues().SetAt(2, 6.0);
        glide->GetEnd().GetDirtyFlags(kParamsKind).GetAt(2).SetDirty();
        // Needs the end value and its dirty flag set first. It runs once per band and the timed
        // loop never commits, so every iteration hands a band the same variations object again.
        glide->ComputeRamps(kBlock, nullptr, nullptr);
        glides.push_back(std::move(glide));
    }
    CStereoBlock block;
    for (auto _ : state) {
        for (int b = 0; b < kBands; ++b) {
            // Each band needs its own variations, so the pointer is switched before each Process
            // call; glides owns the objects and must outlive the loop.
            block.data.variations = glides[static_cast<std::size_t>(b)].get();
            bands[static_cast<std::size_t>(b)]->Process(block.data);
        }
        benchmark::ClobberMemory();
    }
    ReportRealtime(state);
}
BENCHMARK(PeakCascade10Gliding);

// A soft clipper run at 2x (1 stage) or 4x (2 stages) through the steep order-3 half-bands.
void Oversampler(benchmark::State& state)
{
    const int stages = static_cast<int>(state.range(0));
    Algorithm::OversamplerProc oversampler(kChannels, 2);
    oversampler.SetStages(stages, 3, true);
    CStereoBlock block;
    // Maps x to x / (1 + |x|), in place: 1 becomes 0.5 and -3 becomes -0.75. The divisor is at
    // least 1, so it cannot be zero.
    const auto clip = [](double* frame, int count) {
        for (int c = 0; c < count; ++c)
            frame[c] = frame[c] / (1.0 + std::fabs(frame[c]));
    };
    for (auto _ : state) {
        for (int n = 0; n < kBlock; ++n) {
            // A fresh copy for each sample: the result is not written back, so later iterations
            // read the same input.
            double frame[kChannels] = {block.samples[0][n], block.samples[1][n]};
            oversampler.ProcessOversampledFrame(frame, kChannels, stages, clip);
            // Nothing else reads the processed frame, so this keeps the compiler from discarding
            // the work.
            benchmark::DoNotOptimize(frame);
        }
    }
    ReportRealtime(state);
}
BENCHMARK(Oversampler)->Arg(1)->Arg(2);

} // namespace
