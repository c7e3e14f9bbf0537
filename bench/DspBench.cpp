// RealFFT against FFTW3 (single precision) and the WavPack block codec of the network link.
// The FFT pairs report the time per transform; compare RealFFT/n with Fftw/n for the ratio
// (RealFFT...Baseline/n: the variant for processors without AVX2).
// The codec benchmarks report "realtime": seconds of stereo 48 kHz audio coded per second.
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/RealFFT.h"
#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "tests/support/dsp/COwnedAudioData.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Vesk::Audio::DSP;
using Vesk::TestSupport::COwnedAudioData;

namespace {

std::vector<float> Noise(size_t n)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

// Times transform(n, data) over noise, in place.
template <class Transform>
void TimeRealFFT(benchmark::State& state, Transform transform)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<float> data = Noise(static_cast<size_t>(n));
    for (auto _ : state) {
        transform(n, data.data());
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
}

void RealFFTForward(benchmark::State& state)
{
    TimeRealFFT(state, [](int n, float* data) { RealFFT(n, 1, data); });
}

void RealFFTInverse(benchmark::State& state)
{
    TimeRealFFT(state, [](int n, float* data) { RealFFT(n, -1, data); });
}

// The baseline variant, what processors without AVX2 run.
void RealFFTForwardBaseline(benchmark::State& state)
{
    TimeRealFFT(state, [](int n, float* data) { RealFFTWith(RealFFTVariant::Baseline, n, 1, data); });
}

void RealFFTInverseBaseline(benchmark::State& state)
{
    TimeRealFFT(state, [](int n, float* data) { RealFFTWith(RealFFTVariant::Baseline, n, -1, data); });
}

// Times plan over its prepared input, then destroys it and frees both of its arrays.
template <class Out>
void TimePlanThenFree(benchmark::State& state, fftwf_plan plan, void* in, Out* out)
{
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
}

// FFTW's in-place real transforms with a measured plan (the fairest setting for it).
void FftwForward(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    float* in = fftwf_alloc_real(static_cast<size_t>(n));
    fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    const std::vector<float> input = Noise(static_cast<size_t>(n));
    std::copy(input.begin(), input.end(), in);
    TimePlanThenFree(state, plan, in, out);
}

void FftwInverse(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    fftwf_complex* in = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
    float* out = fftwf_alloc_real(static_cast<size_t>(n));
    fftwf_plan plan = fftwf_plan_dft_c2r_1d(n, in, out, FFTW_MEASURE | FFTW_PRESERVE_INPUT);
    const std::vector<float> input = Noise(static_cast<size_t>(n + 2));
    for (int k = 0; k <= n / 2; ++k) {
        in[k][0] = input[static_cast<size_t>(2 * k)];
        in[k][1] = input[static_cast<size_t>(2 * k + 1)];
    }
    TimePlanThenFree(state, plan, in, out);
}

BENCHMARK(RealFFTForward)->RangeMultiplier(2)->Range(64, 8192);
BENCHMARK(FftwForward)->RangeMultiplier(2)->Range(64, 8192);
BENCHMARK(RealFFTInverse)->RangeMultiplier(2)->Range(64, 8192);
BENCHMARK(FftwInverse)->RangeMultiplier(2)->Range(64, 8192);
BENCHMARK(RealFFTForwardBaseline)->RangeMultiplier(2)->Range(64, 8192);
BENCHMARK(RealFFTInverseBaseline)->RangeMultiplier(2)->Range(64, 8192);

// A stereo block of a musical-ish signal (two tones and a little noise), as the link carries.
struct StereoBlock {
    std::vector<float> left, right;
    CAudioStream views[2];
    CAudioStreams streams{views, 2};
    explicit StereoBlock(int n) : left(static_cast<size_t>(n)), right(static_cast<size_t>(n))
    {
        std::mt19937 rng(7);
        std::normal_distribution<float> noise(0.0f, 0.01f);
        for (int i = 0; i < n; ++i) {
            const double t = i / 48000.0;
            left[static_cast<size_t>(i)] = static_cast<float>(0.4 * std::sin(2 * M_PI * 220 * t)) + noise(rng);
            right[static_cast<size_t>(i)] = static_cast<float>(0.3 * std::sin(2 * M_PI * 330 * t)) + noise(rng);
        }
        views[0].SetSamples(left.data(), n);
        views[1].SetSamples(right.data(), n);
    }
};

// range(0): block length; range(1): 1 for lossless, 0 for lossy quality 1/3 ("Lossy HD").
void WavpackEncode(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool lossless = state.range(1) != 0;
    StereoBlock block(n);
    std::vector<unsigned char> out;
    int64_t bytes = 0;
    for (auto _ : state) {
        // The sender makes a fresh encoder for every block.
        WavpackStreamSingleFrameEncoder encoder(2);
        encoder.SetFormat(n, 48000.0);
        if (lossless)
            encoder.SetLosslessMode(3);
        else
            encoder.SetLossyMode(3, 1.0 / 3.0);
        out.resize(static_cast<size_t>(encoder.GetMaxEncodedSize(n)));
        bytes = encoder.Encode(block.streams, out.data(), n);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n / 48000.0, benchmark::Counter::kIsRate);
    state.counters["ratio"] = bytes > 0 ? static_cast<double>(n) * 2 * 4 / static_cast<double>(bytes) : 0.0;
}

void WavpackDecode(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    StereoBlock block(n);
    WavpackStreamSingleFrameEncoder encoder(2);
    encoder.SetFormat(n, 48000.0);
    encoder.SetLosslessMode(3);
    std::vector<unsigned char> bytes(static_cast<size_t>(encoder.GetMaxEncodedSize(n)));
    bytes.resize(static_cast<size_t>(encoder.Encode(block.streams, bytes.data(), n)));
    WavpackInterleaveBuffer buffer;
    for (auto _ : state) {
        IAudioData* data = DecodeWavpackFrame(buffer, bytes.data(), static_cast<int32_t>(bytes.size()), &COwnedAudioData::Make);
        benchmark::DoNotOptimize(data);
        delete data;
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n / 48000.0, benchmark::Counter::kIsRate);
}

BENCHMARK(WavpackEncode)->Args({512, 1})->Args({4096, 1})->Args({512, 0})->Args({4096, 0});
BENCHMARK(WavpackDecode)->Arg(512)->Arg(4096);

} // namespace
