// The product's VST 2 module (LumbraVST) through our own VST 2 host, against the same core driven
// directly through its processor face; both in this program so that their ratio counts (the goal:
// within 1.1 times the direct core at 64 frames).
// BM_BlockCost: the module's cost per 64-frame block against ZamComp and LSP Compressor Stereo in
// the same host and run, on a tone and on silence (bench/PluginBlockCostRun.h).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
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

const std::string kModule = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so";

void BM_LumbraVSTThroughHost(benchmark::State& state)
{
    auto adapter = Audio::VSTHost::CVSTPluginAdapter::Create(kModule.c_str(), 0);
    if (adapter == nullptr) {
        state.SkipWithError("LumbraVST.so is not built");
        return;
    }
    Run(state, *adapter->GetProcessor());
}

// The reference: the product's core built as the module builds it, driven through its processor.
void BM_LumbraCoreDirect(benchmark::State& state)
{
    const Audio::Plugin::CAudioPluginCreationRecord record = ProductEntry::MakePluginRecord();
    Audio::Plugin::CAudioPluginFromCore plugin(new Audio::Plugin::CAudioPluginInternals(record, "VST"));
    Run(state, *plugin.GetProcessor());
}

BENCHMARK(BM_LumbraVSTThroughHost)->Arg(64)->Arg(512);
BENCHMARK(BM_LumbraCoreDirect)->Arg(64)->Arg(512);

const bool kBlockCostRegistered =
    BenchSupport::RegisterBlockCosts("LumbraVST", kModule, "LUMBRA_REFERENCE_VST2", BenchSupport::RunLumbraVST);

} // namespace
