// The limiter and the compressor on stereo 48 kHz in 64-sample blocks ("realtime": seconds of
// audio processed per second), and the file recorder writing 32 channels for 10 seconds of
// audio fed at the real-time pace: "drops" counts the samples the worker could not take in
// time (0 is the goal), "slowest_write_ms" is the worker's slowest run.
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/filters/CBrickwallLimiter.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CSimpleCompressor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Vesk::Audio::DSP;

namespace {

// Two paths share CBlock and SetParams. RunFilter sets up a filter, sends its parameters and then
// times Process on one repeated noise block, with the filter's state carried between iterations.
// The recorder benchmark paces its own blocks by the steady clock, sends a final 0.0, waits for
// the file to close and only then reads the status and the slowest run. Both call Setup before
// sending parameters.
constexpr double kRate = 48000.0;

// Members initialise in declaration order, so buffers must precede outBuffers and the views must
// precede the lists built on their data(). A copy's data would still point at the original's
// lists.
struct CBlock {
    CBlock(int channels, int samples)
        : buffers(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(samples))),
          inViews(static_cast<size_t>(channels)), outViews(static_cast<size_t>(channels)), outBuffers(buffers),
          inputs(inViews.data(), channels), outputs(outViews.data(), channels)
    {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> noise(-2.0f, 2.0f);
        for (int c = 0; c < channels; ++c) {
            for (float& s : buffers[static_cast<size_t>(c)])
                s = noise(random);
            inViews[static_cast<size_t>(c)].SetSamples(buffers[static_cast<size_t>(c)].data(), samples);
            outViews[static_cast<size_t>(c)].SetSamples(outBuffers[static_cast<size_t>(c)].data(), samples);
        }
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.samplesCount = samples;
    }
    std::vector<std::vector<float>> buffers;
    std::vector<CAudioStream> inViews;
    std::vector<CAudioStream> outViews;
    // Copied from buffers before the noise is drawn, so it starts silent at the same sizes.
    std::vector<std::vector<float>> outBuffers;
    CAudioStreams inputs;
    CAudioStreams outputs;
    CProcessData data;
};

void SetParams(IFilter& filter, const std::vector<double>& values)
{
    CFilterProperties properties;
    properties.SetCountsFromFilter(filter);
    // Values go to parameters by position, and just the listed ones are flagged: {2.0} sets and
    // flags index 0 alone.
    for (size_t i = 0; i < values.size(); ++i) {
        properties.GetParamsValues().SetAt(static_cast<int>(i), values[i]);
        properties.GetDirtyFlags(kParamsKind).GetAt(static_cast<int>(i)).SetDirty();
    }
    filter.SetInputProperties(properties);
}

void RunFilter(benchmark::State& state, IFilter& filter, const std::vector<double>& params)
{
    CProcessSetup setup;
    setup.maxBlockSize = 64;
    filter.Setup(setup, kRate);
    SetParams(filter, params);
    CBlock block(2, 64);
    for (auto _ : state) {
        filter.Process(block.data);
        benchmark::ClobberMemory();
    }
    // One iteration stands for 64 / 48000 s, about 1.33 ms of audio; iterations averaging 10 us
    // would report about 133.
    state.counters["realtime"] = benchmark::Counter(64.0 / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void Limiter(benchmark::State& state)
{
    Filters::CBrickwallLimiter limiter({2, true});
    RunFilter(state, limiter, {800.0, 6.0});
}

void Compressor(benchmark::State& state)
{
    Filters::CSimpleCompressor compressor({2});
    RunFilter(state, compressor, {-20.0, 0.25, 10.0, 400.0});
}

// Times every worker run.
class CTimedRecorder : public Filters::CFileRecorder {
public:
    using CFileRecorder::CFileRecorder;
    // Called here because slowestNs and the WorkerCommand override are already gone when the base
    // destructor runs.
    ~CTimedRecorder() override { ReleaseWorker(); }
    std::atomic<int64_t> slowestNs{0};

protected:
    void WorkerCommand() override
    {
        const auto start = std::chrono::steady_clock::now();
        CFileRecorder::WorkerCommand();
        const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        int64_t previous = slowestNs.load();
        // A failed exchange reloads previous, so the loop ends once the stored value is at least
        // ns: with 3 ms stored, a 7 ms run replaces it and a 2 ms run does not.
        while (ns > previous && !slowestNs.compare_exchange_weak(previous, ns)) {
        }
    }
};

void Recorder32Channels(benchmark::State& state)
{
    char pattern[] = "/tmp/lumbra-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern;
    constexpr int kBlock = 512;
    // 937.5 blocks truncate to 937, about 9.99 s of audio.
    const int blocks = static_cast<int>(10.0 * kRate / kBlock);
    for (auto _ : state) {
        Filters::CFileRecorder::Create create;
        create.channels = 32;
        create.directory = folder.c_str();
        CTimedRecorder recorder(create);
        CProcessSetup setup;
        setup.maxBlockSize = kBlock;
        recorder.Setup(setup, kRate);
        CBlock block(32, kBlock);
        block.data.outputs = nullptr;
        SetParams(recorder, {2.0});
        const auto period = std::chrono::duration<double>(kBlock / kRate);
        auto next = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b) {
            recorder.Process(block.data);
            // The deadline advances from the previous deadline, not from the wake-up time, so
            // oversleeping does not accumulate and a late block is followed by a shorter sleep.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
        SetParams(recorder, {0.0});
        recorder.Process(block.data);
        while (recorder.IsFileOpen())
            std::this_thread::yield();
        recorder.UpdateOutputData();
        const std::string status = recorder.GetOutputStringsValues().GetAt(1);
        double drops = 0.0;
        // The 8 skips the prefix "Dropped "; atof then reads the leading number, and a status
        // without that prefix leaves drops at 0.
        if (status.rfind("Dropped ", 0) == 0)
            drops = std::atof(status.c_str() + 8);
        state.counters["drops"] = drops;
        state.counters["slowest_write_ms"] = static_cast<double>(recorder.slowestNs.load()) / 1e6;
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(Limiter);
BENCHMARK(Compressor);
// The clock fixes the length of an iteration, so one is enough; wall time is used because the
// feeding thread mostly sleeps.
BENCHMARK(Recorder32Channels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
