// Overhead of composing filters: eight gains over 64-sample stereo blocks, applied in a plain
// loop, called one after another, through a filter chain, and through an aggregate whose children
// have mapped parameters, bypass managers and per-block property changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CFilterChain.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/filters/CGain.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

using namespace Vesk;
using namespace Vesk::Audio::DSP;

namespace {

constexpr int kChannels = 2;
constexpr int kBlock = 64;
constexpr int kFilters = 8;
constexpr float kGains[kFilters] = {1.01f, 0.99f, 1.02f, 0.98f, 1.0f, 1.03f, 0.97f, 1.0f};

// A gain as the built-in ones are written: it reads its channels from the pointers the chain
// resolved for the block (through its plain block when the block brings no property change),
// and from the streams when it is given none (readsPointers off: the form of a filter that was
// never converted, for comparison).
class CBenchGain : public CBaseCoreDSPFilter {
public:
    explicit CBenchGain(float gain, bool readsPointers = true) : m_gain(gain), m_processInfo(kChannels, kChannels)
    {
        DeclareSetUpOnlyLatency();
        DeclareProcessAudioOnly();
        if (readsPointers) {
            DeclareChannelPointers();
            DeclarePlainBlock(&ScalePlainChannels);
        }
        m_inputParams.GetVector().SetCount(1, false);
        m_inputParams.GetVector()[0].SetName("Gain");
        m_inputParams.GetVector()[0].SetMax(4.0);
        m_inputParams.GetVector()[0].SetDefault(gain);
    }
    CBenchGain(const CBenchGain& other)
        : IFilter(other), CBaseCoreDSPFilter(other), m_gain(other.m_gain), m_processInfo(other.m_processInfo)
    {
    }
    IFilter* Clone() const override { return new CBenchGain(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override
    {
        static const CFilterProductInfo info("Tarnwick Audio", "Bench Gain");
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override
    {
        m_gain = static_cast<float>(values.GetAt(0));
    }
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        const int n = data.samplesCount;
        const float gain = m_gain;
        if (const CChannelPointers* channels = ResolvedChannels(data)) {
            for (int j = 0; j < channels->outputsCount; ++j)
                Scale(channels->inputs[j], channels->outputs[j], n, gain);
            return;
        }
        for (int j = 0; j < data.outputs->GetCount(); ++j) {
            const float* in = data.inputs->GetAt(j).GetSamples();
            float* out = data.outputs->GetAt(j).GetSamplesForWriting();
            for (int k = 0; k < n; ++k)
                out[k] = in[k] * gain;
        }
    }

private:
    // Over a whole number of chunks (at the usual block lengths), in place (the later children of
    // a chain) or apart (the first), with no remainder to handle, as the mixer's gains do; any
    // other block channel by channel.
    static bool ScalePlainChannels(CBaseCoreDSPFilter& filter, const CChannelPointers& channels) noexcept
    {
        const float gain = static_cast<CBenchGain&>(filter).m_gain;
        const int n = channels.samplesCount;
        if (n % kChunk != 0) {
            ScaleEachChannel(channels, gain);
            return true;
        }
        if (channels.inputs == channels.outputs) {
            for (int j = 0; j < channels.outputsCount; ++j)
                ScaleChunksInPlace(channels.outputs[j], n, gain);
            return true;
        }
        for (int j = 0; j < channels.outputsCount; ++j) {
            if (channels.inputs[j] == channels.outputs[j])
                ScaleChunksInPlace(channels.outputs[j], n, gain);
            else
                ScaleChunksApart(channels.inputs[j], channels.outputs[j], n, gain);
        }
        return true;
    }
    static constexpr int kChunk = 32;
    static void ScaleChunksInPlace(float* samples, int n, float gain)
    {
        for (int k = 0; k < n; k += kChunk) {
            float* chunk = samples + k;
            for (int i = 0; i < kChunk; ++i)
                chunk[i] *= gain;
        }
    }
    // From one buffer into another apart from it.
    static void ScaleChunksApart(const float* __restrict in, float* __restrict out, int n, float gain)
    {
        for (int k = 0; k < n; k += kChunk) {
            const float* source = in + k;
            float* target = out + k;
            for (int i = 0; i < kChunk; ++i)
                target[i] = source[i] * gain;
        }
    }
    // Out of line, so that the chunked path needs no saved registers.
    [[gnu::noinline]] static void ScaleEachChannel(const CChannelPointers& channels, float gain) noexcept
    {
        for (int j = 0; j < channels.outputsCount; ++j)
            Scale(channels.inputs[j], channels.outputs[j], channels.samplesCount, gain);
    }
    // In place and apart written separately, so that both vectorise without an overlap test.
    static void Scale(const float* in, float* out, int n, float gain)
    {
        if (in == out) {
#pragma GCC unroll 8
            for (int k = 0; k < n; ++k)
                out[k] *= gain;
            return;
        }
        const float* __restrict source = in;
        float* __restrict target = out;
#pragma GCC unroll 8
        for (int k = 0; k < n; ++k)
            target[k] = source[k] * gain;
    }

    float m_gain;
    CProcessInfo m_processInfo;
};

struct Buffers {
    CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> in;
    CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> out;
    Buffers()
    {
        for (auto* c : {&in, &out}) {
            c->GetVector().SetCount(kChannels, false);
            for (auto& s : c->GetVector()) {
                s.Resize(kBlock);
                float* p = s.GetSamplesForWriting();
                for (int k = 0; k < kBlock; ++k)
                    p[k] = 0.001f * static_cast<float>(k + 1);
            }
        }
    }
};

void BM_PlainLoop(benchmark::State& state)
{
    std::vector<float> in(kChannels * kBlock, 0.5f);
    std::vector<float> out(kChannels * kBlock);
    for (auto _ : state) {
        for (int j = 0; j < kChannels; ++j) {
            const float* src = in.data() + j * kBlock;
            float* dst = out.data() + j * kBlock;
            for (int k = 0; k < kBlock; ++k)
                dst[k] = src[k] * kGains[0];
            for (int f = 1; f < kFilters; ++f) {
                for (int k = 0; k < kBlock; ++k)
                    dst[k] *= kGains[f];
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop);

// BM_PlainLoop is a bound no chain can reach: the compiler knows its eight gains and fuses the
// eight passes into one that keeps the block in registers. A chain of filters makes one pass
// through the block per filter, with gains known only at run time; this loop does that work and
// nothing else, so the chain's ratio to it is the cost of composing alone.
void BM_PlainLoopPerFilter(benchmark::State& state)
{
    std::vector<float> in(kChannels * kBlock, 0.5f);
    std::vector<float> out(kChannels * kBlock);
    float gains[kFilters];
    for (int f = 0; f < kFilters; ++f)
        gains[f] = kGains[f];
    for (auto _ : state) {
        benchmark::DoNotOptimize(gains);
        for (int j = 0; j < kChannels; ++j) {
            const float* src = in.data() + j * kBlock;
            float* dst = out.data() + j * kBlock;
            for (int k = 0; k < kBlock; ++k)
                dst[k] = src[k] * gains[0];
        }
        for (int f = 1; f < kFilters; ++f) {
            // Each pass reads what the previous one stored.
            benchmark::ClobberMemory();
            const float g = gains[f];
            for (int j = 0; j < kChannels; ++j) {
                float* dst = out.data() + j * kBlock;
                for (int k = 0; k < kBlock; ++k)
                    dst[k] *= g;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoopPerFilter);

// state.range(0): the gains read the chain's resolved pointers (1) or ask the streams (0).
void BM_Chain8(benchmark::State& state)
{
    CFilterChain chain(kFilters);
    for (float g : kGains)
        chain.AddFilter(new CBenchGain(g, state.range(0) != 0), true);
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    chain.Setup(setup, 48000.0);
    Buffers b;
    CProcessData data;
    data.inputs = &b.in;
    data.outputs = &b.out;
    data.samplesCount = kBlock;
    for (auto _ : state) {
        chain.Process(data);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Chain8)->Arg(1)->Arg(0);

// The same eight gains called one after another through the filter interface, on pointers
// resolved by hand: what the filters cost without a chain around them. The chain's excess over
// this is the walk alone; this one's excess over BM_PlainLoopPerFilter is the filters' own calls.
void BM_Filters8Direct(benchmark::State& state)
{
    std::vector<std::unique_ptr<IFilter>> gains;
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    for (float g : kGains) {
        gains.emplace_back(new CBenchGain(g));
        gains.back()->Setup(setup, 48000.0);
    }
    Buffers b;
    const float* inputs[kChannels];
    float* outputs[kChannels];
    for (int j = 0; j < kChannels; ++j) {
        inputs[j] = b.in.GetVector()[j].GetSamples();
        outputs[j] = b.out.GetVector()[j].GetSamplesForWriting();
    }
    const CChannelPointers first{&b.in, &b.out, inputs, outputs, kChannels, kChannels, kBlock};
    const CChannelPointers later{&b.out, &b.out, outputs, outputs, kChannels, kChannels, kBlock};
    CProcessData data;
    data.outputs = &b.out;
    data.samplesCount = kBlock;
    for (auto _ : state) {
        for (int f = 0; f < kFilters; ++f) {
            data.inputs = f == 0 ? &b.in : &b.out;
            data.channels = f == 0 ? &first : &later;
            gains[static_cast<size_t>(f)]->Process(data);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Filters8Direct);

// Eight of the mixer's own gains (CGain) in a chain, their parameters exposed, at -0.5 dB each,
// with the block's property changes handed down as the mixer hands them. state.range(0): every
// block sends each value again unchanged, as a host's automation does (1), or sends nothing (0).
void BM_GainsHeldByAutomation(benchmark::State& state)
{
    CFilterChain chain(kFilters);
    for (int f = 0; f < kFilters; ++f) {
        chain.AddFilter(new Filters::CGain(Filters::CGain::Create{kChannels, -60.0, 60.0, "%+.2f"}), true);
        chain.ExposeLastFilterParams();
    }
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    setup.reserveCount = 2;
    chain.Setup(setup, 48000.0);
    CFilterPropertiesVariations variations;
    variations.InitForFilter(chain, 2);
    for (int f = 0; f < kFilters; ++f) {
        variations.GetStart().GetParamsValues().SetAt(f, -0.5);
        variations.GetStart().GetDirtyFlags(kParamsKind).GetAt(f).SetDirty();
    }
    chain.SetInputProperties(variations.GetStartProperties());
    variations.Commit(true);
    const bool resend = state.range(0) != 0;
    Buffers b;
    CProcessData data;
    data.inputs = &b.in;
    data.outputs = &b.out;
    data.samplesCount = kBlock;
    data.variations = &variations;
    for (auto _ : state) {
        if (resend) {
            for (int f = 0; f < kFilters; ++f) {
                variations.GetEnd().GetParamsValues().SetAt(f, -0.5);
                variations.GetEnd().GetDirtyFlags(kParamsKind).GetAt(f).SetDirty();
            }
            variations.ComputeRamps(kBlock, nullptr, nullptr);
        }
        chain.Process(data);
        variations.Commit(true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GainsHeldByAutomation)->Arg(0)->Arg(1);

// Every child's gain mapped from the aggregate, every child behind an engaged bypass manager,
// and the block's property changes passed down child by child.
void BM_Aggregate8Mapped(benchmark::State& state)
{
    CFilterChain chain(kFilters);
    for (float g : kGains) {
        chain.AddFilter(new CBenchGain(g), true);
        chain.ExposeLastFilterParams();
        chain.AddBypassParam("Bypass", true);
    }
    CProcessSetup setup;
    setup.maxBlockSize = kBlock;
    setup.reserveCount = 2;
    chain.Setup(setup, 48000.0);
    CFilterPropertiesVariations variations;
    variations.InitForFilter(chain, 2);
    chain.SetInputProperties(variations.GetStartProperties());
    variations.Commit(true);
    Buffers b;
    CProcessData data;
    data.inputs = &b.in;
    data.outputs = &b.out;
    data.samplesCount = kBlock;
    data.variations = &variations;
    for (auto _ : state) {
        chain.Process(data);
        variations.Commit(true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Aggregate8Mapped);

} // namespace
