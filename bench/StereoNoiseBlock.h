#pragma once

// The block the filter benchmarks share: stereo 48 kHz noise in 64-sample blocks, processed in
// place, and the "realtime" counter (seconds of audio processed per second).
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/IFilter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace BenchSupport {

constexpr int kBlock = 64;
constexpr int kChannels = 2;
constexpr double kRate = 48000.0;

inline void ReportRealtime(benchmark::State& state)
{
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

struct CStereoBlock {
    CStereoBlock()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
        for (auto& channel : samples) {
            channel.resize(kBlock);
            for (float& v : channel)
                v = dist(rng);
        }
        for (int c = 0; c < kChannels; ++c)
            views[c].SetSamples(samples[c].data(), kBlock);
        data.inputs = &streams;
        data.outputs = &streams;
        data.samplesCount = kBlock;
    }
    std::vector<float> samples[kChannels];
    Vesk::Audio::DSP::CAudioStream views[kChannels];
    Vesk::Audio::DSP::CAudioStreams streams{views, kChannels};
    Vesk::Audio::DSP::CProcessData data;
};

} // namespace BenchSupport
