#pragma once

// The loop of the filter benchmarks: a filter set up for the shared stereo block, its parameters
// set once (the first values given, the rest at their defaults), then one block per iteration;
// and the plain gain loop over the same block that the effect benchmarks measure against.
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/IFilter.h"

#include <benchmark/benchmark.h>

#include "bench/StereoNoiseBlock.h"

#include <memory>
#include <vector>

namespace BenchSupport {

// Takes the filter over.
inline void RunFilterBlocks(benchmark::State& state, Vesk::Audio::DSP::IFilter* made, const std::vector<double>& params)
{
    std::unique_ptr<Vesk::Audio::DSP::IFilter> filter(made);
    Vesk::Audio::DSP::CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    filter->Setup(setup, kRate);
    Vesk::Audio::DSP::CFilterProperties properties;
    properties.InitFromFilterDefaults(*filter);
    for (size_t i = 0; i < params.size(); ++i)
        properties.GetParamsValues().SetAt(static_cast<int>(i), params[i]);
    filter->SetInputProperties(properties);
    CStereoBlock block;
    for (auto _ : state) {
        filter->Process(block.data);
        benchmark::ClobberMemory();
    }
    ReportRealtime(state);
}

// The reference: every sample of the block times a gain, in place. The gain alternates between
// 0.5 and 2 (exact in float), so that the samples neither drift toward subnormals nor grow.
inline void RunReferenceGainBlocks(benchmark::State& state)
{
    CStereoBlock block;
    float gain = 0.5f;
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) {
            float* samples = block.samples[c].data();
            for (int n = 0; n < kBlock; ++n)
                samples[n] *= gain;
        }
        benchmark::ClobberMemory();
        gain = 1.0f / gain;
    }
    ReportRealtime(state);
}

} // namespace BenchSupport
