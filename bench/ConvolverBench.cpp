// The partitioned convolver with a 2-second stereo impulse response at 48 kHz in 64-sample
// blocks, beside zita-convolver on the same data in the same run. The "xRealTime" counter is how
// many seconds of stereo audio one second of processing convolves.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "audio/dsp/filters/CBgFFTConvolver.h"
#include "bench/ZitaConvolverReference.h"
#include "platform/fft/TwoStageFFTConvolver.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 64;
constexpr int kIRLength = 2 * kRate;
constexpr int kChannels = 2;
// The tail block the convolver effect picks for this block size and IR length.
constexpr int kTailBlock = 4096;

struct Data {
    Data()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (int c = 0; c < kChannels; ++c) {
            ir[c].resize(kIRLength);
            // A decaying noise tail, like a room.
            for (int i = 0; i < kIRLength; ++i)
                ir[c][i] = d(rng) * std::exp(-3.0f * float(i) / float(kIRLength));
            input[c].resize(kRate);
            for (float& x : input[c])
                x = d(rng) * 0.5f;
        }
    }
    std::vector<float> ir[kChannels];
    std::vector<float> input[kChannels];
};

const Data& GetData()
{
    static const Data data;
    return data;
}

void SetRealTime(benchmark::State& state, int64_t blocks)
{
    state.SetItemsProcessed(blocks * kBlock * kChannels);
    state.counters["xRealTime"] = benchmark::Counter(double(blocks) * kBlock / kRate, benchmark::Counter::kIsRate);
}

template <class Convolver>
void RunOurs(benchmark::State& state, std::unique_ptr<Convolver> (&conv)[kChannels])
{
    const Data& data = GetData();
    std::vector<float> out(kBlock);
    int64_t blocks = 0;
    size_t pos = 0;
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) {
            conv[c]->Process(data.input[c].data() + pos, out.data(), kBlock);
            benchmark::DoNotOptimize(out.data());
        }
        pos = (pos + kBlock) % (kRate - kBlock);
        ++blocks;
    }
    SetRealTime(state, blocks);
}

// Tail work on the shared worker pool, as the convolver effect runs it.
void BM_BgFFTConvolver(benchmark::State& state)
{
    std::unique_ptr<Vesk::Audio::DSP::Filters::CBgFFTConvolver> conv[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        conv[c] = std::make_unique<Vesk::Audio::DSP::Filters::CBgFFTConvolver>();
        conv[c]->Init(kBlock, kTailBlock, GetData().ir[c].data(), kIRLength);
    }
    RunOurs(state, conv);
}

// Everything on the calling thread.
void BM_TwoStageFFTConvolver(benchmark::State& state)
{
    std::unique_ptr<fftconvolver::TwoStageFFTConvolver> conv[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        conv[c] = std::make_unique<fftconvolver::TwoStageFFTConvolver>();
        conv[c]->Init(kBlock, kTailBlock, GetData().ir[c].data(), kIRLength);
    }
    RunOurs(state, conv);
}

// zita-convolver on the same data, doing the whole work (see the reference's header).
void BM_ZitaConvolver(benchmark::State& state)
{
    const Data& data = GetData();
    BenchSupport::CZitaConvolverReference conv(data.ir, kChannels, kIRLength, kBlock);
    int64_t blocks = 0;
    size_t pos = 0;
    for (auto _ : state) {
        const float* inputs[kChannels] = {data.input[0].data() + pos, data.input[1].data() + pos};
        conv.Process(inputs);
        for (int c = 0; c < kChannels; ++c)
            benchmark::DoNotOptimize(conv.Output(c));
        pos = (pos + kBlock) % (kRate - kBlock);
        ++blocks;
    }
    SetRealTime(state, blocks);
}

} // namespace

BENCHMARK(BM_BgFFTConvolver)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ZitaConvolver)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TwoStageFFTConvolver)->UseRealTime()->MinTime(2.0);
