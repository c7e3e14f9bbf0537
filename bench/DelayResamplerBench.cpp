// The multichannel delay line and the resampler on 8 channels of 48 kHz audio in blocks of 64
// samples. "xRealTime" is seconds of audio processed per second of CPU time. The resampler is
// measured beside libsamplerate called directly on the same data, to show what the wrapper
// costs.
#include <benchmark/benchmark.h>
#include <samplerate.h>

#include <cmath>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CDelayLines.h"
#include "audio/dsp/core/CResampler.h"

using namespace Vesk::Audio::DSP;

namespace {

constexpr int kChannels = 8;
constexpr int kBlock = 64;
constexpr double kRate = 48000.0;
// Output rate over input rate, 0.91875, so a block of 64 input samples yields 58.8 output samples
// on average.
constexpr double kRatio = 44100.0 / 48000.0;

struct Block {
    explicit Block(int n)
        : data(kChannels, std::vector<float>(static_cast<size_t>(n))), views(new CAudioStream[kChannels]),
          streams(views, kChannels, true)
    {
        for (int c = 0; c < kChannels; ++c) {
            // Channel c advances c + 1 times as fast as channel 0, so each channel carries a
            // different sine: 0.013 radians per sample on the first, 0.104 on the last.
            for (int i = 0; i < n; ++i)
                data[static_cast<size_t>(c)][static_cast<size_t>(i)] = 0.5f * std::sin(0.013f * static_cast<float>(i * (c + 1)));
            views[c].SetSamples(data[static_cast<size_t>(c)].data(), n);
        }
    }
    std::vector<std::vector<float>> data;
    // Declared before streams because members are initialised in declaration order and streams is
    // built from this pointer.
    CAudioStream* views;
    CAudioStreams streams;
};

// Call after the timing loop, when iterations() holds the full count. An iteration stands for 64 /
// 48000 s, about 1.33 ms of audio, and kIsRate divides the total by the measured time: 1000
// iterations in 10 ms give about 133.
void SetRealTime(benchmark::State& state)
{
    state.counters["xRealTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

void BM_DelayLines(benchmark::State& state)
{
    CDelayLines line;
    InitDelayLines(line, kChannels);
    SetupDelayLines(line, 480, -1); // 10 ms
    // The two runs take a delay of one sample, shorter than a block, and of 480, the full length
    // set up above and several blocks long.
    SetDelayLinesDelay(line, static_cast<int32_t>(state.range(0)));
    Block in(kBlock), out(kBlock);
    for (auto _ : state) {
        ProcessDelayLines(line, &in.streams, &out.streams, kBlock);
        benchmark::DoNotOptimize(out.data[0].data());
    }
    SetRealTime(state);
}
BENCHMARK(BM_DelayLines)->Arg(1)->Arg(480);

void BM_Resampler(benchmark::State& state)
{
    CResampler resampler;
    InitResampler(resampler, kChannels, static_cast<int32_t>(state.range(0)));
    // The output is rounded up to 59 samples, as a block can't deliver a fraction of one.
    Block in(kBlock), out(static_cast<int>(std::ceil(kBlock * kRatio)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessResampler(resampler, &in.streams, &out.streams, kBlock, kRatio));
    SetRealTime(state);
    FreeResampler(resampler);
}
BENCHMARK(BM_Resampler)->Arg(0)->Arg(1)->Arg(2);

// The same work with one src_process call per channel and nothing around it.
void BM_LibsamplerateDirect(benchmark::State& state)
{
    std::vector<SRC_STATE*> states;
    // One mono state per channel, since a state keeps its filter history from call to call.
    for (int c = 0; c < kChannels; ++c) {
        int error = 0;
        // The converter comes from the same argument as in BM_Resampler, so rows with equal
        // arguments compare.
        states.push_back(src_new(ResamplerConverterType(static_cast<int32_t>(state.range(0))), 1, &error));
    }
    Block in(kBlock), out(static_cast<int>(std::ceil(kBlock * kRatio)));
    const long room = static_cast<long>(std::ceil(kBlock * kRatio));
    for (auto _ : state) {
        long produced = 0;
        for (int c = 0; c < kChannels; ++c) {
            // Zeroing leaves end_of_input at 0, which tells the library that more blocks follow.
            SRC_DATA data{};
            data.data_in = in.data[static_cast<size_t>(c)].data();
            data.data_out = out.data[static_cast<size_t>(c)].data();
            data.input_frames = kBlock;
            data.output_frames = room;
            data.src_ratio = kRatio;
            // Zero means success; produced ends up as the count of the last channel that
            // succeeded.
            if (src_process(states[static_cast<size_t>(c)], &data) == 0)
                produced = data.output_frames_gen;
        }
        benchmark::DoNotOptimize(produced);
    }
    SetRealTime(state);
    for (SRC_STATE* s : states)
        src_delete(s);
}
BENCHMARK(BM_LibsamplerateDirect)->Arg(0)->Arg(1)->Arg(2);

} // namespace
