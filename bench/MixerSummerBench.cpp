// The multi-bus summer as the mixer's busses section uses it, 8 inputs of 2 channels added into
// 8 busses over 64-sample blocks (the empty call that starts a block, then one call per input),
// against a plain loop doing the same clears and additions. The summer's cost over the loop is
// the ratio of the two times, taken from the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "product/mixer/CMultiBusSummer.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

constexpr int kInputs = 8;
constexpr int kBusses = 8;
constexpr int kChannels = 2;
constexpr int kBlock = 64;

using Streams = Vesk::CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

void Size(Streams& streams, int count)
{
    streams.GetVector().SetCount(count, false);
    for (CDynamicAudioStream& stream : streams.GetVector()) {
        stream.Resize(kBlock);
        stream.ZeroSamples();
        stream.GetSamplesForWriting();
    }
}

// Input i, channel c: a sine of its own frequency.
float InputSample(int i, int c, int k)
{
    return 0.1f * std::sin(0.01f * static_cast<float>((i * kChannels + c + 1) * k));
}

void PlainLoop(benchmark::State& state)
{
    std::vector<std::vector<float>> in(kInputs * kChannels, std::vector<float>(kBlock));
    for (int i = 0; i < kInputs; ++i)
        for (int c = 0; c < kChannels; ++c)
            for (int k = 0; k < kBlock; ++k)
                in[static_cast<size_t>(i * kChannels + c)][static_cast<size_t>(k)] = InputSample(i, c, k);
    std::vector<std::vector<float>> out(kBusses * kChannels, std::vector<float>(kBlock));
    for (auto _ : state) {
        for (auto& channel : out)
            std::fill(channel.begin(), channel.end(), 0.0f);
        for (int i = 0; i < kInputs; ++i)
            for (int j = 0; j < kBusses; ++j)
                for (int c = 0; c < kChannels; ++c) {
                    const float* source = in[static_cast<size_t>(i * kChannels + c)].data();
                    float* target = out[static_cast<size_t>(j * kChannels + c)].data();
                    for (int k = 0; k < kBlock; ++k)
                        target[k] += source[k];
                }
        benchmark::DoNotOptimize(out[0].data());
        benchmark::ClobberMemory();
    }
}

void MultiBusSummer(benchmark::State& state)
{
    CMultiBusSummer summer(kChannels, kInputs, kBusses, 0, true);
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    summer.Setup(setup, 48000.0);
    std::vector<Streams> inputs(kInputs);
    for (int i = 0; i < kInputs; ++i) {
        Size(inputs[static_cast<size_t>(i)], kChannels);
        for (int c = 0; c < kChannels; ++c) {
            float* samples = inputs[static_cast<size_t>(i)].GetVector()[c].GetSamplesForWriting();
            for (int k = 0; k < kBlock; ++k)
                samples[k] = InputSample(i, c, k);
        }
    }
    Streams outputs;
    Size(outputs, kBusses * kChannels);
    CProcessData start;
    start.samplesCount = -1;
    CProcessData data;
    data.outputs = &outputs;
    data.samplesCount = kBlock;
    for (auto _ : state) {
        summer.Process(start);
        for (int i = 0; i < kInputs; ++i) {
            data.inputs = &inputs[static_cast<size_t>(i)];
            summer.Process(data);
        }
        benchmark::DoNotOptimize(outputs.GetVector()[0].GetSamples());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(PlainLoop);
BENCHMARK(MultiBusSummer);
