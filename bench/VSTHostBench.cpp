// A real VST 2 plug-in (LSP's stereo compressor of lsp-plugins-vst) through our host, against
// calling the plug-in's own processReplacing directly on the same buffers; both in this program so
// that their ratio counts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/VSTModule.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::VSTHost;
using namespace Vesk::Platform::Vst2;

// Both benchmarks load this file, and each reports itself as skipped when it can't be loaded.
constexpr const char* kCompressor = "/usr/lib/vst/lsp-plugins/compressor-stereo.so";
constexpr double kRate = 48000.0;

// Writes a 1 kHz sine at half of full scale, 48 samples per period at 48000 Hz. A block of 256
// holds 5 1/3 periods, so repeating it makes a jump at the seam, the same one in both benchmarks.
void FillSine(float* samples, int count)
{
    for (int s = 0; s < count; ++s)
        samples[s] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * s / kRate));
}

void BM_CompressorThroughHost(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    auto adapter = CVSTPluginAdapter::Create(kCompressor, 0);
    if (!adapter) {
        state.SkipWithError("lsp-plugins-vst is not installed");
        return;
    }
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = block;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    // Preparation stays outside the timed loop and must come before the first Process.
    adapter->GetProcessor()->Prepare(setup, kRate);
    TestSupport::CTestStreams in(2, block), out(2, block);
    FillSine(in.Channel(0), block);
    FillSine(in.Channel(1), block);
    Audio::DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = block;
    for (auto _ : state) {
        adapter->GetProcessor()->Process(data);
        benchmark::DoNotOptimize(out.Read(0)[block - 1]);
    }
    // An item is one sample frame, so a block of 256 counts 256 items, not 512 for two channels.
    state.SetItemsProcessed(state.iterations() * block);
    adapter->GetProcessor()->Stop();
}

// The same plug-in driven by hand through its entry and effect record, prepared as the host
// prepares it.
void BM_CompressorDirectProcess(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    SVSTModule module;
    // The entry is run only when the module has loaded.
    AEffect* effect = LoadVSTModule(kCompressor, module) ? RunVSTEntry(module, 0) : nullptr;
    if (effect == nullptr) {
        state.SkipWithError("lsp-plugins-vst is not installed");
        return;
    }
    // The order matters: open first, then set rate and block size while the effect is still
    // switched off, then switch it on with effMainsChanged 1. The rate travels in the float
    // argument, the block size in the value argument.
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
    effect->dispatcher(effect, effSetBlockSize, 0, block, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    TestSupport::CTestStreams in(2, block), out(2, block);
    FillSine(in.Channel(0), block);
    FillSine(in.Channel(1), block);
    float* inputs[2] = {in.Channel(0), in.Channel(1)};
    float* outputs[2] = {out.Channel(0), out.Channel(1)};
    for (auto _ : state) {
        // processReplacing overwrites the outputs rather than adding to them, so no clearing is
        // needed between passes.
        effect->processReplacing(effect, inputs, outputs, block);
        benchmark::DoNotOptimize(out.Read(0)[block - 1]);
    }
    state.SetItemsProcessed(state.iterations() * block);
    // The effect is switched off before it is closed. effClose ends the life of the effect record,
    // and the module goes last because the dispatcher's code lives in it.
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    ReleaseVSTModule(module);
}

BENCHMARK(BM_CompressorThroughHost)->Arg(256);
BENCHMARK(BM_CompressorDirectProcess)->Arg(256);

} // namespace
