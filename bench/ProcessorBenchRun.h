#pragma once
// What the plug-in deliverable benchmarks share: a 1 kHz sine at 48 kHz on the first two inputs,
// and a processor prepared, started and driven block after block on the same streams.
#include <benchmark/benchmark.h>

#include <cmath>

#include "audio/plugin/IAudioProcessor.h"
#include "tests/support/dsp/CTestStreams.h"

namespace BenchSupport {

inline constexpr double kBenchRate = 48000.0;

inline void FillSine(float* samples, int count)
{
    for (int s = 0; s < count; ++s)
        samples[s] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * s / kBenchRate));
}

// A set-up of the block size and channel counts (the other fields as they come).
inline Vesk::Audio::Plugin::ProcessSetup MakeSetup(int block, int inputs = 2, int outputs = 2)
{
    Vesk::Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = block;
    setup.inputsCount = inputs;
    setup.outputsCount = outputs;
    return setup;
}

// Prepares the processor with the set-up and processes blocks of that many samples on streams of
// the given channel counts (at least two inputs: the sine is on the first two) while the
// benchmark runs.
inline void RunBlocks(benchmark::State& state, Vesk::Audio::Plugin::IAudioProcessor& processor,
                      const Vesk::Audio::Plugin::ProcessSetup& setup, int block, int inputs = 2, int outputs = 2)
{
    processor.Prepare(setup, kBenchRate);
    processor.Start();
    Vesk::TestSupport::CTestStreams in(inputs, block), out(outputs, block);
    FillSine(in.Channel(0), block);
    FillSine(in.Channel(1), block);
    Vesk::Audio::DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = block;
    for (auto _ : state) {
        processor.Process(data);
        benchmark::DoNotOptimize(out.Read(0)[block - 1]);
    }
    state.SetItemsProcessed(state.iterations() * block);
}

} // namespace BenchSupport
