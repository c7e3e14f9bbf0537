// The out-of-process scan of 50 fixture bundles (a child started as "--Runlet PluginsScanExec",
// the test's scan program over the fake format) against the same interactive scan run in this
// process; each run starts from an empty output folder, so every bundle is opened and described.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CPluginsScanner.h"
#include "audio/pluginhost/common/CScanPluginsAction.h"
#include "audio/pluginhost/common/PluginsScanExec.h"
#include "tests/audio/pluginhost/common/FakePluginFormat.h"
#include "tests/support/CTempFolder.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::PluginHost;

constexpr int kBundles = 50;

struct SFixtures {
    SFixtures()
    {
        for (int i = 0; i < kBundles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "P%02d", i);
            (void)TestSupport::WriteFakeBundle(folder, std::string("plugins/") + name + ".vst3",
                                               std::string("Acme\t") + name + "\n");
        }
    }
    std::string Plugins() const { return folder.Sub("plugins"); }
    std::string FreshOut() const
    {
        const std::string out = folder.Sub("out");
        std::filesystem::remove_all(out);
        return out;
    }

    TestSupport::CTempFolder folder;
};

SFixtures& Fixtures()
{
    static SFixtures fixtures;
    return fixtures;
}

void BM_ScanInProcess(benchmark::State& state)
{
    const std::string plugins = Fixtures().Plugins();
    for (auto _ : state) {
        std::string out = Fixtures().FreshOut();
        std::string program = "Lumbra", name = kScanEntryName, paths = plugins;
        char* argv[] = {program.data(), name.data(), out.data(), paths.data(), nullptr};
        benchmark::DoNotOptimize(RunPluginsScan(
            4, argv, [&](CPluginsScanner& scanner) { scanner.SetFormats({TestSupport::FakeVST3Format(plugins)}); }));
    }
}
BENCHMARK(BM_ScanInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 1: the child is watched for silence (the default limit), its log looked at every poll;
// 0: the child is waited for without a limit, as before the watch existed (the reference).
void BM_ScanOutOfProcess(benchmark::State& state)
{
    const std::string plugins = Fixtures().Plugins();
    for (auto _ : state) {
        CScanPluginsAction action(Fixtures().FreshOut());
        action.SetChildProgram(LUMBRA_SCAN_CHILD, "--Runlet");
        action.SetFormats({TestSupport::FakeVST3Format(plugins)});
        action.SetVSTPaths(plugins);
        action.SetSilenceLimit(state.range(0) != 0 ? CScanPluginsAction::kDefaultSilenceLimitMs : 0);
        action.Execute();
        benchmark::DoNotOptimize(action.WaitUntilFinished(-1));
    }
}
BENCHMARK(BM_ScanOutOfProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
