// The product's VST 2 module (LumbraVST) through our own VST 2 host, against the same core driven
// directly through its processor face; both in this program so that their ratio counts (the goal:
// within 1.1 times the direct core at 64 frames).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using namespace Vesk;

constexpr double kRate = 48000.0;
const std::string kModule = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so";

void FillSine(float* samples, int count)
{
    for (int s = 0; s < count; ++s)
        samples[s] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * s / kRate));
}

Audio::Plugin::ProcessSetup Setup(int block)
{
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = block;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    return setup;
}

void Run(benchmark::State& state, Audio::Plugin::IAudioProcessor& processor, int block)
{
    processor.Prepare(Setup(block), kRate);
    processor.Start();
    TestSupport::CTestStreams in(2, block), out(2, block);
    FillSine(in.Channel(0), block);
    FillSine(in.Channel(1), block);
    Audio::DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = block;
    for (auto _ : state) {
        processor.Process(data);
        benchmark::DoNotOptimize(out.Read(0)[block - 1]);
    }
    state.SetItemsProcessed(state.iterations() * block);
}

void BM_LumbraVSTThroughHost(benchmark::State& state)
{
    auto adapter = Audio::VSTHost::CVSTPluginAdapter::Create(kModule.c_str(), 0);
    if (adapter == nullptr) {
        state.SkipWithError("LumbraVST.so is not built");
        return;
    }
    Run(state, *adapter->GetProcessor(), static_cast<int>(state.range(0)));
}

// The reference: the product's core built as the module builds it, driven through its processor.
void BM_LumbraCoreDirect(benchmark::State& state)
{
    const Audio::Plugin::CAudioPluginCreationRecord record = ProductEntry::MakePluginRecord();
    Audio::Plugin::CAudioPluginFromCore plugin(new Audio::Plugin::CAudioPluginInternals(record, "VST"));
    Run(state, *plugin.GetProcessor(), static_cast<int>(state.range(0)));
}

BENCHMARK(BM_LumbraVSTThroughHost)->Arg(64)->Arg(512);
BENCHMARK(BM_LumbraCoreDirect)->Arg(64)->Arg(512);

} // namespace
