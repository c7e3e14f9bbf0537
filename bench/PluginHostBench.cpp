// The slot chain against the same plug-in calls in a plain loop, and the oversampling wrapper
// against the resampler passes alone; each pair runs in the same program so their ratio counts.

#include <benchmark/benchmark.h>

#include <memory>

#include "audio/dsp/core/CResampler.h"
#include "audio/pluginhost/common/CAudioPluginWrapper.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "audio/pluginhost/common/PluginSlotsChain.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace {

using namespace Vesk;
using Audio::DSP::CProcessData;
using TestSupport::CFakeAudioPlugin;
using TestSupport::CTestStreams;

constexpr int32_t kBlock = 64;
constexpr int kSlots = 4;

// The sample rate is not part of the set-up: callers pass it to Prepare beside it, so the same
// values serve at 48 and 96 kHz.
Audio::Plugin::ProcessSetup Setup()
{
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = kBlock;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    return setup;
}

// Each benchmark builds its own set, so no plug-in state carries over from one to the other, and
// preparation stays outside the timed loops.
struct Plugins {
    Plugins()
    {
        for (auto& plugin : plugins) {
            plugin = std::make_shared<CFakeAudioPlugin>(2, 2);
            plugin->processor.gain = 0.999f;
            plugin->processor.Prepare(Setup(), 48000.0);
        }
    }
    std::shared_ptr<CFakeAudioPlugin> plugins[kSlots];
};

void BM_PlainLoopOfFourProcessCalls(benchmark::State& state)
{
    Plugins fakes;
    CTestStreams in(2, kBlock), out(2, kBlock);
    in.FillAll(0.5f);
    CProcessData data;
    data.outputs = &out;
    data.samplesCount = kBlock;
    for (auto _ : state) {
        // The inner loop leaves the input pointing at the output buffer, so it must be reset here;
        // otherwise every pass after the first would process the previous pass's result again.
        data.inputs = &in;
        for (auto& plugin : fakes.plugins) {
            plugin->processor.Process(data);
            // From the second plug-in on, processing is in place: in to out once, then out to out
            // three times.
            data.inputs = &out;
        }
        benchmark::DoNotOptimize(out.Read(0)[0]);
    }
}
BENCHMARK(BM_PlainLoopOfFourProcessCalls);

void BM_ChainOfFourSlots(benchmark::State& state)
{
    Plugins fakes;
    Audio::PluginHost::HostedPluginSlot slots[kSlots];
    for (int i = 0; i < kSlots; ++i) {
        slots[i].Init();
        Audio::DSP::PropertyValueItem* item = TestSupport::CFakeSlotValue(fakes.plugins[i]).NewItem();
        slots[i].Attach(item);
        // Drops the reference obtained from NewItem once the slot has been attached, so this
        // function holds none during the timed loop.
        item->Release();
        slots[i].UpdateLatency();
    }
    CTestStreams in(2, kBlock), out(2, kBlock), scratch(2, kBlock);
    in.FillAll(0.5f);
    Core::Array<int32_t> latencies;
    latencies.Resize(2);
    for (auto _ : state) {
        // The block data and the chain context are rebuilt on every pass, so their set-up counts
        // towards the chain's time; the plain loop fills its data once, outside the timing.
        CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        Audio::PluginHost::SlotChainContext context;
        Audio::PluginHost::InitSlotChainContext(context, &latencies, &scratch, nullptr, 0);
        Audio::PluginHost::ProcessSlotChain(context, slots, 0, kSlots, data, nullptr, 48000.0);
        benchmark::DoNotOptimize(out.Read(0)[0]);
    }
    // Slots are unloaded while the plug-ins still exist: fakes is declared first and so is
    // destroyed last.
    for (auto& slot : slots)
        slot.Unload();
}
BENCHMARK(BM_ChainOfFourSlots);

// The reference: the two resampler passes and the plug-in at the high rate, nothing else.
void BM_OversamplerAlone(benchmark::State& state)
{
    CFakeAudioPlugin plugin(2, 2);
    plugin.processor.Prepare(Setup(), 96000.0);
    Audio::DSP::CResampler up, down;
    Audio::DSP::InitResampler(up, 2, 1);
    Audio::DSP::InitResampler(down, 2, 1);
    // At ratio 2 a block of 64 frames becomes 128, which is the room the high-rate buffers have
    // per channel.
    CTestStreams in(2, kBlock), out(2, kBlock), highIn(2, 2 * kBlock), highOut(2, 2 * kBlock);
    in.FillAll(0.5f);
    for (auto _ : state) {
        // The returned count, not a fixed 128, sets the length for both the plug-in and the pass
        // back down.
        const int32_t frames = Audio::DSP::ProcessResampler(up, &in, &highIn, kBlock, 2.0);
        CProcessData data;
        data.inputs = &highIn;
        data.outputs = &highOut;
        data.samplesCount = frames;
        plugin.processor.Process(data);
        Audio::DSP::ProcessResampler(down, &highOut, &out, frames, 0.5);
        benchmark::DoNotOptimize(out.Read(0)[0]);
    }
    // Both resamplers live across all passes, so they are freed only after the loop.
    Audio::DSP::FreeResampler(up);
    Audio::DSP::FreeResampler(down);
}
BENCHMARK(BM_OversamplerAlone);

void BM_RatioTwoWrapper(benchmark::State& state)
{
    Audio::PluginHost::CAudioPluginWrapper wrapper(new CFakeAudioPlugin(2, 2), 1, 2.0);
    // The wrapper is given the host rate of 48 kHz, while the reference prepares its plug-in
    // directly at 96 kHz.
    wrapper.GetProcessor()->Prepare(Setup(), 48000.0);
    CTestStreams in(2, kBlock), out(2, kBlock);
    in.FillAll(0.5f);
    CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kBlock;
    for (auto _ : state) {
        wrapper.GetProcessor()->Process(data);
        benchmark::DoNotOptimize(out.Read(0)[0]);
    }
}
BENCHMARK(BM_RatioTwoWrapper);

} // namespace
