// The mixer at rest as the plug-in core drives it (a silent 64-sample block through
// ProcessIfNeeded, after a tone and seconds of silence), with a plug-in loaded in its first
// strip: a slot chain, which the sleeping mixer keeps asking every block. BM_RestingBlock/1 asks
// the mixer's latency after each block, as the core does for its host; BM_RestingBlock/0 runs
// the same blocks without the question, in the same run: what the question costs at rest is the
// ratio of the two. BM_RestingBlockAfterOtherWork times the same block with the question when
// other work has taken the processor's caches since the last one, as between two periods of
// the program's audio thread: what it costs there is mostly the lines it fetches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/plugin/IAudioPlugin.h"
#include "product/mixer/CNetMixer.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

using namespace Vesk::Audio::DSP;

namespace {

constexpr int kBlock = 64;
// After the tone: the meters fall and the limiters release within 4300 blocks of silence.
constexpr int kBlocksToRest = 4300;

// The program's mixer with a plug-in in strip 1's first slot, brought to rest.
class CRestingMixer {
public:
    CRestingMixer()
        : mixer(true, 16, 2),
          block(mixer.GetProcessInfo().GetInputs().GetCount(), mixer.GetProcessInfo().GetOutputs().GetCount(), kBlock)
    {
        mixer.Setup(StripFilterTest::MakeSetup(kBlock), 48000.0);
        StripFilterTest::InitDefaultParams(mixer, values);
        LoadPlugin();
        mixer.SetInputProperties(values);
        values.ClearDirtyFlags();
        for (int b = 0; b < 10; ++b) {
            block.FillSines(b * kBlock);
            mixer.Process(block.data);
        }
        for (auto& channel : block.in)
            std::fill(channel.begin(), channel.end(), 0.0f);
        for (int b = 0; b < kBlocksToRest; ++b)
            (void)mixer.ProcessIfNeeded(block.data);
    }

    // Recordings folders go to a private documents folder.
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents{"XDG_DOCUMENTS_DIR", folder.GetPath().c_str()};
    PluginsFilters::CNetMixer mixer;
    CFilterProperties values;
    StripFilterTest::Block block;
    std::shared_ptr<Vesk::TestSupport::CFakeAudioPlugin> plugin =
        std::make_shared<Vesk::TestSupport::CFakeAudioPlugin>(2, 2, Vesk::Audio::Plugin::kPluginCategoryEffect);

private:
    void LoadPlugin()
    {
        PropertyValueItem* item = Vesk::TestSupport::CFakeSlotValue(plugin).NewItem();
        values.GetCustomPropertiesValues().SetAt(0, item);
        item->Release();
        values.GetDirtyFlags(kCustomPropertiesKind).GetAt(0).SetDirty();
    }
};

void BM_RestingBlock(benchmark::State& state)
{
    CRestingMixer resting;
    const bool asks = state.range(0) != 0;
    bool processed = false;
    for (auto _ : state) {
        processed = resting.mixer.ProcessIfNeeded(resting.block.data) || processed;
        if (asks)
            benchmark::DoNotOptimize(resting.mixer.GetLatency());
    }
    if (processed)
        state.SkipWithError("the mixer did not rest");
}

BENCHMARK(BM_RestingBlock)->ArgName("asks_latency")->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The resting block as the program's audio thread meets it: between two periods the JACK
// server, the kernel and the program's other threads have run on the processor and taken its
// caches. Each block here follows a walk over a buffer of the argument's size (KiB), and only
// the block is timed.
void BM_RestingBlockAfterOtherWork(benchmark::State& state)
{
    CRestingMixer resting;
    std::vector<char> other(static_cast<size_t>(state.range(0)) * 1024, 1);
    bool processed = false;
    for (auto _ : state) {
        for (size_t k = 0; k < other.size(); k += 64)
            other[k] = static_cast<char>(other[k] + 1);
        benchmark::ClobberMemory();
        const auto started = std::chrono::steady_clock::now();
        processed = resting.mixer.ProcessIfNeeded(resting.block.data) || processed;
        benchmark::DoNotOptimize(resting.mixer.GetLatency());
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
    }
    if (processed)
        state.SkipWithError("the mixer did not rest");
}

BENCHMARK(BM_RestingBlockAfterOtherWork)
    ->ArgName("other_KiB")
    ->Arg(2048)
    ->Arg(65536)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
