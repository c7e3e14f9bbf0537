// The product's VST3 module (LumbraVST3) through our own VST3 host, against the same core driven
// directly through its processor face; both in this program so that their ratio counts.
// BM_BlockCost: the module's cost per 64-frame block against ZamComp and LSP Compressor Stereo in
// the same host and run, on a tone and on silence (bench/PluginBlockCostRun.h).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "bench/PluginBlockCostRun.h"
#include "bench/ProcessorBenchRun.h"
#include "product/entry/ProductEntry.h"

namespace {

using namespace Vesk;

void Run(benchmark::State& state, Audio::Plugin::IAudioProcessor& processor)
{
    const int block = static_cast<int>(state.range(0));
    BenchSupport::RunBlocks(state, processor, BenchSupport::MakeSetup(block), block);
}

const std::string kBundle = std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3";

void BM_LumbraVST3ThroughHost(benchmark::State& state)
{
    using Audio::Plugin::Identifiers::kVST3ClassWords;
    const Steinberg::Vst3Iid id =
        Steinberg::MakeIid(kVST3ClassWords[0], kVST3ClassWords[1], kVST3ClassWords[2], kVST3ClassWords[3]);
    auto adapter = Audio::VST3Host::CVST3PluginAdapter::Create(kBundle.c_str(), id.bytes);
    if (adapter == nullptr) {
        state.SkipWithError("LumbraVST3.vst3 is not built");
        return;
    }
    Run(state, *adapter->GetProcessor());
}

// The reference: the product's core built as the module builds it, driven through its processor.
void BM_LumbraCoreDirect(benchmark::State& state)
{
    Audio::Plugin::CAudioPluginFromCore plugin(
        new Audio::Plugin::CAudioPluginInternals(ProductEntry::MakePluginRecord(), "VST3"));
    Run(state, *plugin.GetProcessor());
}

BENCHMARK(BM_LumbraVST3ThroughHost)->Arg(64)->Arg(512);
BENCHMARK(BM_LumbraCoreDirect)->Arg(64)->Arg(512);

const bool kBlockCostRegistered =
    BenchSupport::RegisterBlockCosts("LumbraVST3", kBundle, "LUMBRA_REFERENCE_VST3", BenchSupport::RunLumbraVST3);

} // namespace
