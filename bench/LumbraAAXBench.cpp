// The AAX processing callback over the product's core, driven as a host drives it (one context,
// stereo stems), against the same core driven directly through its processor face; both in this
// program so that their ratio counts.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "bench/ProcessorBenchRun.h"
#include "plugins/aax/AAXPluginDescribe.h"
#include "plugins/aax/CAAXPluginParameters.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/aax/AaxFakes.h"

namespace {

using namespace Vesk;

constexpr uint32_t kStereo = 0x00010002;

const Audio::DSP::IConstFilterProductInfo& ProductInfoOf()
{
    return ProductEntry::GetProductInfo();
}

void BM_LumbraAAXCallback(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    TestSupport::Aax::CFakeController controller(kStereo, kStereo, BenchSupport::kBenchRate);
    std::unique_ptr<VeskExt::AAXPlugin::CAAXPluginParameters> parameters(
        static_cast<VeskExt::AAXPlugin::CAAXPluginParameters*>(VeskExt::AAXPlugin::CAAXPluginParameters::Create()));
    (void)parameters->Initialize(&controller, nullptr);
    std::vector<std::vector<float>> in(2, std::vector<float>(static_cast<size_t>(block)));
    // The product's 2 x 2 component is its side-chain layout with an auxiliary stereo output stem:
    // the host gives four output channels.
    std::vector<std::vector<float>> out(4, std::vector<float>(static_cast<size_t>(block)));
    BenchSupport::FillSine(in[0].data(), block);
    BenchSupport::FillSine(in[1].data(), block);
    const float* inPointers[2] = {in[0].data(), in[1].data()};
    float* outPointers[4] = {out[0].data(), out[1].data(), out[2].data(), out[3].data()};
    VeskExt::AAXPlugin::CAAXPluginAlgo* algorithm = &parameters->GetAlgorithm();
    const int32_t length = block;
    TestSupport::Aax::CFakeMIDINode midiIn;
    TestSupport::Aax::CFakeMIDINode midiOut;
    VeskExt::AAXPlugin::CAAXContext context;
    context.algorithm = &algorithm;
    context.inputs = inPointers;
    context.outputs = outPointers;
    context.bufferLength = &length;
    context.midiInput = &midiIn;
    context.midiOutput = &midiOut;
    void* contexts[1] = {&context};
    for (auto _ : state) {
        VeskExt::AAXPlugin::CAAXPluginAlgo::ProcessProc(contexts, contexts + 1);
        benchmark::DoNotOptimize(out[0][static_cast<size_t>(block - 1)]);
        midiOut.posted.clear();
    }
    state.SetItemsProcessed(state.iterations() * block);
    (void)parameters->Uninitialize();
}

// The reference: the same core in the layout the callback runs (the first described one of
// stereo stems), driven through its processor with as many streams.
void BM_LumbraCoreDirect(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    Audio::Plugin::CAudioPluginFromCore plugin(new Audio::Plugin::CAudioPluginInternals(ProductEntry::MakePluginRecord(), "AAX"));
    Audio::Plugin::IAudioProcessor& processor = *plugin.GetProcessor();
    const Audio::DSP::IProcessInfo& info = processor.GetProcessInfo();
    int index = -1;
    for (int k : VeskExt::AAXPlugin::ConfigurationsToDescribe(info)) {
        const auto key = VeskExt::AAXPlugin::NormalisedKeyOf(VeskExt::AAXPlugin::ConfigurationAt(info, k));
        if (key.inputs == 2 && key.outputs == 2) {
            index = k;
            break;
        }
    }
    const Audio::DSP::IIOConfiguration& layout = VeskExt::AAXPlugin::ConfigurationAt(info, index);
    const int inputs = layout.GetInputs().GetCount();
    const int outputs = layout.GetOutputs().GetCount();
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = VeskExt::AAXPlugin::CAAXPluginAlgo::kMaxSlice;
    setup.mode = 1;
    setup.ioConfigurationIndex = index;
    setup.inputsCount = inputs;
    setup.outputsCount = outputs;
    BenchSupport::RunBlocks(state, processor, setup, block, inputs, outputs);
}

BENCHMARK(BM_LumbraAAXCallback)->Arg(64)->Arg(512);
BENCHMARK(BM_LumbraCoreDirect)->Arg(64)->Arg(512);

} // namespace

namespace VeskExt::AAXPlugin {

const CAAXProductEntry& GetModuleProductEntry()
{
    static const CAAXProductEntry entry = [] {
        CAAXProductEntry made;
        made.productInfo = &ProductInfoOf;
        made.makeRecord = &ProductEntry::MakePluginRecord;
        made.categoryIndex = 14;
        made.moduleFileName = "LumbraAAX.aaxplugin";
        return made;
    }();
    return entry;
}

} // namespace VeskExt::AAXPlugin
