// The product's Audio Unit (LumbraAU) rendered by our own Audio Unit host, against the same core
// driven directly through its processor face; both in this program so that their ratio counts.

#include <benchmark/benchmark.h>

#include <memory>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "bench/ProcessorBenchRun.h"
#include "platform/audiounit/AudioUnit.h"
#include "product/entry/ProductEntry.h"

namespace {

using namespace Vesk;
namespace AU = Platform::AU;

// The unit's channel table offers the core's one configuration (16 in, 4 out), which our host
// then prepares; the reference is prepared with the same counts, or with the caller's 2 x 2.
constexpr int kUnitInputs = 16;
constexpr int kUnitOutputs = 4;

// The set-up's channel counts are the processor's; the streams stay the caller's 2 x 2.
void Run(benchmark::State& state, Audio::Plugin::IAudioProcessor& processor, int inputs = 2, int outputs = 2)
{
    const int block = static_cast<int>(state.range(0));
    BenchSupport::RunBlocks(state, processor, BenchSupport::MakeSetup(block, inputs, outputs), block);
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
    Run(state, *adapter->GetProcessor());
}

// The reference: the product's core built as the bundle builds it, driven through its processor
// with the channel counts the hosted unit is prepared with.
void BM_LumbraCoreDirect(benchmark::State& state)
{
    Audio::Plugin::CAudioPluginFromCore plugin(new Audio::Plugin::CAudioPluginInternals(ProductEntry::MakePluginRecord(), "AU"));
    Run(state, *plugin.GetProcessor(), kUnitInputs, kUnitOutputs);
}

// The same core prepared for the caller's own 2 x 2.
void BM_LumbraCoreDirectTwoByTwo(benchmark::State& state)
{
    Audio::Plugin::CAudioPluginFromCore plugin(new Audio::Plugin::CAudioPluginInternals(ProductEntry::MakePluginRecord(), "AU"));
    Run(state, *plugin.GetProcessor());
}

BENCHMARK(BM_LumbraAUThroughHost)->Arg(64)->Arg(512);
BENCHMARK(BM_LumbraCoreDirect)->Arg(64)->Arg(512);
BENCHMARK(BM_LumbraCoreDirectTwoByTwo)->Arg(64)->Arg(512);

} // namespace
