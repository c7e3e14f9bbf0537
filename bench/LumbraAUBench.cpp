// The product's Audio Unit (LumbraAU) rendered by our own Audio Unit host, against the same core
// driven directly through its processor face; both in this program so that their ratio counts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "platform/audiounit/AudioUnit.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using namespace Vesk;
namespace AU = Platform::AU;

constexpr double kRate = 48000.0;

void FillSine(float* samples, int count)
{
    for (int s = 0; s < count; ++s)
        samples[s] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * s / kRate));
}

// The unit's channel table offers the core's one configuration (16 in, 4 out), which our host
// then prepares; the reference is prepared with the same counts, or with the caller's 2 x 2.
constexpr int kUnitInputs = 16;
constexpr int kUnitOutputs = 4;

Audio::Plugin::ProcessSetup Setup(int block, int inputs, int outputs)
{
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = block;
    setup.inputsCount = inputs;
    setup.outputsCount = outputs;
    return setup;
}

void Run(benchmark::State& state, Audio::Plugin::IAudioProcessor& processor, int block, int inputs = 2, int outputs = 2)
{
    processor.Prepare(Setup(block, inputs, outputs), kRate);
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

void BM_LumbraAUThroughHost(benchmark::State& state)
{
    AU::AudioComponentSetRegistryFolder(LUMBRA_AU_PLUGINS);
    const AU::AudioComponentDescription lumbra{AU::FourCC("aumf"), AU::FourCC("QVLm"), AU::FourCC("Trwk"), 0, 0};
    auto adapter = Audio::AUHost::CreateAUPluginAdapter(lumbra);
    if (adapter == nullptr) {
        state.SkipWithError("LumbraAU.component is not built");
        return;
    }
    Run(state, *adapter->GetProcessor(), static_cast<int>(state.range(0)));
}

// The reference: the product's core built as the bundle builds it, driven through its processor
// with the channel counts the hosted unit is prepared with.
void BM_LumbraCoreDirect(benchmark::State& state)
{
    Audio::Plugin::CAudioPluginFromCore plugin(
        new Audio::Plugin::CAudioPluginInternals(ProductEntry::MakePluginRecord(), "AU"));
    Run(state, *plugin.GetProcessor(), static_cast<int>(state.range(0)), kUnitInputs, kUnitOutputs);
}

// The same core prepared for the caller's own 2 x 2.
void BM_LumbraCoreDirectTwoByTwo(benchmark::State& state)
{
    Audio::Plugin::CAudioPluginFromCore plugin(
        new Audio::Plugin::CAudioPluginInternals(ProductEntry::MakePluginRecord(), "AU"));
    Run(state, *plugin.GetProcessor(), static_cast<int>(state.range(0)));
}

BENCHMARK(BM_LumbraAUThroughHost)->Arg(64)->Arg(512);
BENCHMARK(BM_LumbraCoreDirect)->Arg(64)->Arg(512);
BENCHMARK(BM_LumbraCoreDirectTwoByTwo)->Arg(64)->Arg(512);

} // namespace
