// The core processor's own work per block around a DSP core that only passes its two channels
// through, at 64 samples and 48 kHz, against calling that core directly with the same block.
// "Direct" is the reference; "Processor" adds the block frame, MIDI merge and control, bypass
// manager, stream mapping, input-property collection, timers and output refresh.
#include <benchmark/benchmark.h>

#include "bench/PluginBenchCore.h"

#include <memory>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/TAudioPluginConfig.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePathsNoCreate.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio;

constexpr int kParams = 16;
constexpr int kBlock = 64;
constexpr double kRate = 48000.0;

struct CBench {
    Plugin::CPackageInfo package{"Tarnwick Audio", "Bench", "Processor"};
    Plugin::TAudioPluginConfig<Plugin::CSharedAudioPluginFilePathsNoCreate> config{&package};
    BenchSupport::CNoTimers timers;
    std::unique_ptr<Plugin::CAudioPluginFromCore> face;
    BenchSupport::CParamsCore* core = nullptr;
    TestSupport::CTestStreams inputs{2, kBlock};
    TestSupport::CTestStreams outputs{2, kBlock};
    DSP::CProcessData data;

    CBench()
    {
        Plugin::CAudioPluginCreationRecord record;
        core = new BenchSupport::CParamsCore(kParams);
        record.dspCore = core;
        Plugin::CAudioPluginInternalsServices services;
        services.timers = &timers;
        face = std::make_unique<Plugin::CAudioPluginFromCore>(
            new Plugin::CAudioPluginInternalsBase(record, config, "App", services));
        Plugin::ProcessSetup setup;
        setup.maxBlockSize = kBlock;
        setup.mode = 2;
        setup.inputsCount = -1;
        setup.outputsCount = -1;
        face->GetProcessor()->Prepare(setup, kRate);
        inputs.FillAll(0.25f);
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.samplesCount = kBlock;
    }
};

void BM_CoreDirect(benchmark::State& state)
{
    CBench bench;
    for (auto _ : state)
        bench.core->Process(bench.data);
    benchmark::DoNotOptimize(bench.outputs.Read(0));
}
BENCHMARK(BM_CoreDirect);

void BM_CoreProcessor(benchmark::State& state)
{
    CBench bench;
    Plugin::IAudioProcessor& processor = *bench.face->GetProcessor();
    for (auto _ : state)
        processor.Process(bench.data);
    benchmark::DoNotOptimize(bench.outputs.Read(0));
}
BENCHMARK(BM_CoreProcessor);

} // namespace
