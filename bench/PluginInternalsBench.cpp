// The plug-in internals' own work per block around a DSP core that does nothing: the block frame
// (processing lock, CPU meter), the two timer advances, the collection of input properties and
// their commit, with 400 parameters at 64 samples and 48 kHz. "Idle" changes no parameter;
// "OneChange" moves one parameter before each block. The block period is 1,333 microseconds.
#include <benchmark/benchmark.h>

#include "bench/PluginBenchCore.h"

#include <memory>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/TAudioPluginConfig.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePathsNoCreate.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio;

constexpr int kParams = 400;
constexpr int kBlock = 64;
constexpr double kRate = 48000.0;

struct CBench {
    Plugin::CPackageInfo package{"Tarnwick Audio", "Bench", "Internals"};
    Plugin::TAudioPluginConfig<Plugin::CSharedAudioPluginFilePathsNoCreate> config{&package};
    BenchSupport::CNoTimers timers;
    // The parameters outlive the internals' teardown, as the face's do.
    std::unique_ptr<Plugin::CMTCaptureParams> params;
    std::unique_ptr<Plugin::CAudioPluginInternalsBase> internals;

    CBench()
    {
        Plugin::CAudioPluginCreationRecord record;
        record.dspCore = new BenchSupport::CParamsCore(kParams);
        Plugin::CAudioPluginInternalsServices services;
        services.timers = &timers;
        internals = std::make_unique<Plugin::CAudioPluginInternalsBase>(record, config, "App", services);
        const auto& infos = internals->GetInputParamsInfo();
        params = std::make_unique<Plugin::CMTCaptureParams>(infos.GetCount());
        for (int i = 0; i < infos.GetCount(); ++i)
            params->GetVector()[i].GetInfoRecord().CopyFrom(infos.GetAt(i));
        internals->BindDSPObjects(*params, nullptr, nullptr, nullptr);
        internals->SetConnected(true);
        DSP::CProcessSetup setup;
        setup.maxBlockSize = kBlock;
        internals->PrepareDSP(setup, kRate);
    }
    void Block()
    {
        internals->BeginProcessingBlock();
        internals->AdvanceTimers(kBlock);
        benchmark::DoNotOptimize(internals->TryGetBlockInputProperties(kBlock));
        internals->AdvanceOutputSyncAndTimers(kBlock);
        internals->CommitBlockInputProperties();
        internals->EndProcessingBlock(kBlock);
    }
};

void BM_InternalsBlockIdle(benchmark::State& state)
{
    CBench bench;
    for (auto _ : state)
        bench.Block();
}
BENCHMARK(BM_InternalsBlockIdle);

void BM_InternalsBlockOneChange(benchmark::State& state)
{
    CBench bench;
    double value = 0.0;
    for (auto _ : state) {
        value = value > 0.5 ? 0.0 : 1.0;
        bench.params->GetAt(1 + static_cast<int>(state.iterations() % kParams)).SetValue(value);
        bench.Block();
    }
}
BENCHMARK(BM_InternalsBlockOneChange);

} // namespace
