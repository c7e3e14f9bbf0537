// The convolver effect against zita-convolver on the same stereo impulse response, at 48 kHz in
// 64-sample blocks.
// - BM_ConvolverEffect / BM_ZitaReference: free-running, 2 s IR; ratio = our time / zita's.
// - BM_PacedConvolverEffect / BM_PacedZitaReference (IR seconds as argument): one block every
//   block period (1.33 ms), as an audio callback would run; "maxBlockMs" is the slowest block on
//   the calling thread, to be kept under half the period ("halfPeriodMs"). The calling thread
//   asks for realtime scheduling while it runs blocks, as an audio thread does (it stays normal
//   when refused). BM_PacedBgFFTConvolver runs the background convolver alone the same way.
// zita runs in its fastest options here; free-running it waits for its late partitions (the whole
// work), paced it runs in its asynchronous mode, as a realtime caller does. BM_ZitaReference first
// checks that both convolvers put out the same signal ("maxDifference", relative to the peak).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/filters/CBgFFTConvolver.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataPropertyValue.h"
#include "bench/RealtimeScope.h"
#include "bench/ZitaConvolverReference.h"
#include "product/effects/CConvolver.h"

namespace {

using Vesk::Audio::DSP::Filters::CConvolver;

constexpr int kRate = 48000;
constexpr int kBlock = 64;
constexpr int kChannels = 2;
constexpr int kInputLength = kRate;
constexpr std::chrono::nanoseconds kPeriod{1000000000LL * kBlock / kRate};

struct Data {
    explicit Data(int seconds)
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        const int length = seconds * kRate;
        for (int c = 0; c < kChannels; ++c) {
            ir[c].resize(static_cast<size_t>(length));
            // A decaying noise tail, like a room.
            for (int i = 0; i < length; ++i)
                ir[c][static_cast<size_t>(i)] = d(rng) * std::exp(-3.0f * float(i) / float(length));
            input[c].resize(kInputLength);
            for (float& x : input[c])
                x = d(rng) * 0.5f;
        }
    }
    int Length() const { return static_cast<int>(ir[0].size()); }
    std::vector<float> ir[kChannels];
    std::vector<float> input[kChannels];
};

const Data& GetData(int seconds)
{
    static const Data one(1), two(2), five(5);
    return seconds <= 1 ? one : (seconds == 2 ? two : five);
}

// The effect set up for 64-sample blocks with the IR taken in.
class CEffectRig {
public:
    explicit CEffectRig(const Data& data) : m_data(data)
    {
        Vesk::Audio::DSP::CProcessSetup setup;
        setup.maxBlockSize = kBlock;
        m_convolver.Setup(setup, kRate);
        Vesk::Audio::DSP::CFilterProperties properties;
        properties.InitFromFilterDefaults(m_convolver);
        auto* ir = new Vesk::Audio::CAudioData();
        ir->SetSampleRate(kRate);
        ir->SetSamplesCount(static_cast<uint64_t>(data.Length()));
        ir->SetChannelsCount(kChannels);
        if (ir->AllocateSeparate())
            for (int c = 0; c < kChannels; ++c)
                std::copy(data.ir[c].begin(), data.ir[c].end(), ir->GetStream(c).GetSamplesForWriting());
        auto* item = Vesk::Audio::DSP::CFilterProperties::NewPropertyValue(Vesk::Audio::CAudioDataPropertyValue(ir, false));
        properties.GetCustomPropertiesValues().SetAt(0, item);
        item->Release();
        properties.GetParamsValues().SetAt(CConvolver::kNormalizeParam, CConvolver::kNormalizeNone);
        for (int kind = 0; kind < Vesk::Audio::DSP::kFilterValueKindsCount; ++kind)
            for (int i = 0; i < properties.GetDirtyFlags(kind).GetCount(); ++i)
                properties.GetDirtyFlags(kind).GetAt(i).SetDirty();
        m_convolver.SetInputProperties(properties);
        for (int c = 0; c < kChannels; ++c) {
            m_buffers[c].resize(kBlock);
            m_views[c].SetSamples(m_buffers[c].data(), kBlock);
        }
        m_block.inputs = &m_streams;
        m_block.outputs = &m_streams;
        m_block.samplesCount = kBlock;
        // Blocks until the worker's convolvers are in use.
        while (m_convolver.GetTailSize() == 0)
            Process();
    }

    void Process()
    {
        for (int c = 0; c < kChannels; ++c)
            std::copy_n(m_data.input[c].begin() + static_cast<ptrdiff_t>(m_position), kBlock, m_buffers[c].begin());
        m_convolver.Process(m_block);
        benchmark::DoNotOptimize(m_buffers[0].data());
        m_position = (m_position + kBlock) % (kInputLength - kBlock);
        ++m_blocks;
    }
    [[nodiscard]] int64_t Blocks() const { return m_blocks; }
    [[nodiscard]] const float* Output(int channel) const { return m_buffers[channel].data(); }

private:
    const Data& m_data;
    CConvolver m_convolver{kChannels};
    std::vector<float> m_buffers[kChannels];
    Vesk::Audio::DSP::CAudioStream m_views[kChannels];
    Vesk::Audio::DSP::CAudioStreams m_streams{m_views, kChannels};
    Vesk::Audio::DSP::CProcessData m_block;
    size_t m_position = 0;
    int64_t m_blocks = 0;
};

// The background convolver alone, per channel on the calling thread, with the tail block the
// effect picks for 64-sample blocks and IRs of this length.
class CBgConvolverRig {
public:
    explicit CBgConvolverRig(const Data& data) : m_data(data)
    {
        for (int c = 0; c < kChannels; ++c) {
            m_convolvers[c] = std::make_unique<Vesk::Audio::DSP::Filters::CBgFFTConvolver>();
            m_convolvers[c]->Init(kBlock, 4096, data.ir[c].data(), data.ir[c].size());
        }
        m_output.resize(kBlock);
    }
    void Process()
    {
        for (int c = 0; c < kChannels; ++c) {
            m_convolvers[c]->Process(m_data.input[c].data() + m_position, m_output.data(), kBlock);
            benchmark::DoNotOptimize(m_output.data());
        }
        m_position = (m_position + kBlock) % (kInputLength - kBlock);
    }

private:
    const Data& m_data;
    std::unique_ptr<Vesk::Audio::DSP::Filters::CBgFFTConvolver> m_convolvers[kChannels];
    std::vector<float> m_output;
    size_t m_position = 0;
};

class CZitaRig {
public:
    // wait: sync mode (the whole work); otherwise the asynchronous mode of realtime callers.
    CZitaRig(const Data& data, bool wait) : m_data(data), m_conv(data.ir, kChannels, data.Length(), kBlock), m_wait(wait) {}
    void Process()
    {
        const float* inputs[kChannels] = {m_data.input[0].data() + m_position, m_data.input[1].data() + m_position};
        m_conv.Process(inputs, m_wait);
        benchmark::DoNotOptimize(m_conv.Output(0));
        m_position = (m_position + kBlock) % (kInputLength - kBlock);
        ++m_blocks;
    }
    [[nodiscard]] int64_t Blocks() const { return m_blocks; }
    [[nodiscard]] const float* Output(int channel) { return m_conv.Output(channel); }

private:
    const Data& m_data;
    BenchSupport::CZitaConvolverReference m_conv;
    bool m_wait;
    size_t m_position = 0;
    int64_t m_blocks = 0;
};

// The largest difference between the effect's and zita's outputs over kCompared blocks of the
// same input with the same history, relative to the largest output sample.
double MaxRelativeDifference(const Data& data)
{
    constexpr int kCompared = 400;
    constexpr int kSettleBlocks = 2000;
    CEffectRig effect(data);
    CZitaRig zita(data, true);
    // The effect crossfades from no IR to the new one over its first blocks: both run the same
    // blocks (a few seconds) before the comparison.
    for (int block = 0; block < kSettleBlocks; ++block)
        effect.Process();
    while (zita.Blocks() < effect.Blocks())
        zita.Process();
    double difference = 0.0;
    double peak = 0.0;
    for (int block = 0; block < kCompared; ++block) {
        effect.Process();
        zita.Process();
        for (int c = 0; c < kChannels; ++c)
            for (int k = 0; k < kBlock; ++k) {
                difference = std::max(difference, double(std::fabs(effect.Output(c)[k] - zita.Output(c)[k])));
                peak = std::max(peak, double(std::fabs(zita.Output(c)[k])));
            }
    }
    return peak > 0.0 ? difference / peak : 1.0;
}

template <class Rig>
void RunFree(benchmark::State& state, Rig& rig)
{
    for (auto _ : state)
        rig.Process();
    state.counters["xRealTime"] = benchmark::Counter(double(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

// One block per period; the time measured is the block's own.
template <class Rig>
void RunPaced(benchmark::State& state, Rig& rig)
{
    using Clock = std::chrono::steady_clock;
    const LumbraBench::CRealtimeScope realtime;
    double slowest = 0.0;
    double total = 0.0;
    int64_t late = 0;
    auto next = Clock::now();
    for (auto _ : state) {
        const auto start = Clock::now();
        rig.Process();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms * 0.001);
        slowest = std::max(slowest, ms);
        total += ms;
        const double half = std::chrono::duration<double, std::milli>(kPeriod).count() * 0.5;
        late += ms > half ? 1 : 0;
        next += kPeriod;
        std::this_thread::sleep_until(next);
    }
    state.counters["maxBlockMs"] = slowest;
    state.counters["meanBlockMs"] = total / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["halfPeriodMs"] = std::chrono::duration<double, std::milli>(kPeriod).count() * 0.5;
    state.counters["blocksOverHalf"] = double(late);
    state.counters["realtimeThread"] = realtime.IsRealtime() ? 1.0 : 0.0;
}

void BM_ConvolverEffect(benchmark::State& state)
{
    CEffectRig rig(GetData(2));
    RunFree(state, rig);
}

void BM_ZitaReference(benchmark::State& state)
{
    // Once per program: the check runs thousands of blocks.
    static const double difference = MaxRelativeDifference(GetData(2));
    if (difference > 1e-3) {
        state.SkipWithError("the outputs differ");
        return;
    }
    CZitaRig rig(GetData(2), true);
    RunFree(state, rig);
    state.counters["maxDifference"] = difference;
}

void BM_PacedConvolverEffect(benchmark::State& state)
{
    CEffectRig rig(GetData(static_cast<int>(state.range(0))));
    RunPaced(state, rig);
}

void BM_PacedBgFFTConvolver(benchmark::State& state)
{
    CBgConvolverRig rig(GetData(static_cast<int>(state.range(0))));
    RunPaced(state, rig);
}

void BM_PacedZitaReference(benchmark::State& state)
{
    CZitaRig rig(GetData(static_cast<int>(state.range(0))), false);
    RunPaced(state, rig);
}

// About four seconds of blocks: a 5 s IR's tail partitions come round every 64 blocks.
constexpr int kPacedBlocks = 3000;

} // namespace

BENCHMARK(BM_ConvolverEffect)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ZitaReference)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PacedConvolverEffect)->Arg(1)->Arg(5)->UseManualTime()->Iterations(kPacedBlocks);
BENCHMARK(BM_PacedBgFFTConvolver)->Arg(1)->Arg(5)->UseManualTime()->Iterations(kPacedBlocks);
BENCHMARK(BM_PacedZitaReference)->Arg(1)->Arg(5)->UseManualTime()->Iterations(kPacedBlocks);
