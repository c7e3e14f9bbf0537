// Every registered built-in effect as a plug-in made by its factory, stereo 48 kHz in 64-sample
// blocks: "Plugin/<effect>" runs the plug-in's processor, "Core/<effect>" the same kind of DSP
// core (taken from a second plug-in of the same factory, prepared the same way) called directly
// in the same run. The "realtime" counter is seconds of audio per second; Plugin over Core is the
// plug-in face's overhead. A DSP core's configuration may have more channels than the stereo block
// (the built-in effects have eight): the face hands it every channel of its configuration (the
// missing inputs silent, the missing outputs scratch), so "CoreLayout/<effect>" calls the core
// directly with that same layout, and Plugin over CoreLayout is the face's own fixed cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/plugin/CPluginStereoBlock.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::Plugin;
using TestSupport::CPluginStereoBlock;

void ReportRealtime(benchmark::State& state)
{
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * CPluginStereoBlock::kBlock / CPluginStereoBlock::kRate,
                           benchmark::Counter::kIsRate);
}

std::unique_ptr<IAudioPlugin> MakePlugin(const CBuiltInEffectRow& row)
{
    auto factory = MakeBuiltInEffectFactory(row, kBuiltInPackageName, kBuiltInMaxChannels);
    std::unique_ptr<IAudioPlugin> plugin(factory->CreatePlugin(row.classId, IAudioPlugin::InterfaceId));
    CPluginStereoBlock::Prepare(*plugin);
    return plugin;
}

void BM_Plugin(benchmark::State& state, const CBuiltInEffectRow* row)
{
    const PluginTest::CUserFoldersFixture folders;
    auto plugin = MakePlugin(*row);
    CPluginStereoBlock block;
    for (auto _ : state)
        block.Run(*plugin);
    benchmark::DoNotOptimize(block.Output(0)[0]);
    ReportRealtime(state);
}

void BM_Core(benchmark::State& state, const CBuiltInEffectRow* row)
{
    const PluginTest::CUserFoldersFixture folders;
    auto plugin = MakePlugin(*row);
    Audio::DSP::IFilter& core = *dynamic_cast<CAudioPluginFromCore&>(*plugin).GetInternals().GetDSPCore();
    CPluginStereoBlock block;
    for (auto _ : state)
        core.Process(block.Data());
    benchmark::DoNotOptimize(block.Output(0)[0]);
    ReportRealtime(state);
}

// The core called with its configuration's channels: the stereo noise first, then silence.
void BM_CoreLayout(benchmark::State& state, const CBuiltInEffectRow* row)
{
    const PluginTest::CUserFoldersFixture folders;
    auto plugin = MakePlugin(*row);
    Audio::DSP::IFilter& core = *dynamic_cast<CAudioPluginFromCore&>(*plugin).GetInternals().GetDSPCore();
    const auto& configuration = core.GetCurrentIOConfiguration();
    CPluginStereoBlock block;
    const int channels = CPluginStereoBlock::kChannels;
    TestSupport::CTestStreams inputs(std::max(configuration.GetInputs().GetCount(), channels), CPluginStereoBlock::kBlock);
    TestSupport::CTestStreams outputs(std::max(configuration.GetOutputs().GetCount(), channels), CPluginStereoBlock::kBlock);
    inputs.FillAll(0.0f);
    for (int c = 0; c < channels; ++c)
        std::copy_n(block.Data().inputs->GetAt(c).GetSamples(), CPluginStereoBlock::kBlock, inputs.Channel(c));
    Audio::DSP::CProcessData data = block.Data();
    data.inputs = &inputs;
    data.outputs = &outputs;
    for (auto _ : state)
        core.Process(data);
    benchmark::DoNotOptimize(outputs.Read(0)[0]);
    ReportRealtime(state);
}

bool RegisterAll()
{
    std::map<std::string, int> seen;
    for (const CBuiltInEffectRow& row : GetBuiltInEffectRows()) {
        // Rows that share an effect name (the stereo and the multi-mono harmonizer, the player's
        // two class ids) are told apart by their place among those rows: "Harmonizer #2".
        const int place = ++seen[row.effectName];
        const std::string name = place == 1 ? std::string(row.effectName) : row.effectName + (" #" + std::to_string(place));
        benchmark::RegisterBenchmark(("Core/" + name).c_str(), &BM_Core, &row);
        benchmark::RegisterBenchmark(("CoreLayout/" + name).c_str(), &BM_CoreLayout, &row);
        benchmark::RegisterBenchmark(("Plugin/" + name).c_str(), &BM_Plugin, &row);
    }
    return true;
}
const bool kRegistered = RegisterAll();

} // namespace
