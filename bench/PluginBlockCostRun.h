#pragma once
// What a plug-in module costs its host per block, against two compressors of other makers loaded
// in the same host and run: ZamComp (Debian's zam-plugins, VST3, mono) and LSP's stereo
// compressor (Debian's lsp-plugins-vst, VST 2). Each runs through our own host adapters on
// 64-frame blocks of a 1 kHz tone or of silence. With LUMBRA_REFERENCE_VST3 / LUMBRA_REFERENCE_VST2
// naming another build's LumbraVST3.vst3 bundle / LumbraVST.so (a build from before a change),
// that module is measured the same way in the same run, as "Reference".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "audio/plugin/IAudioProcessor.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3ShellIterator.h"
#include "bench/ProcessorBenchRun.h"

namespace BenchSupport {

inline constexpr int kCostBlock = 64;

enum class ESignal { tone, silence };

// Prepares the processor for one block size and channel counts, feeds it the tone or silence on
// every input and processes block after block while the benchmark runs.
inline void RunCostBlocks(benchmark::State& state, Vesk::Audio::Plugin::IAudioProcessor& processor, int channels, ESignal signal)
{
    Vesk::Audio::Plugin::ProcessSetup setup = MakeSetup(kCostBlock, channels, channels);
    setup.ioConfigurationIndex = 0;
    processor.Prepare(setup, kBenchRate);
    processor.Start();
    Vesk::TestSupport::CTestStreams in(channels, kCostBlock), out(channels, kCostBlock);
    for (int c = 0; c < channels; ++c) {
        float* samples = in.Channel(c);
        if (signal == ESignal::tone)
            FillSine(samples, kCostBlock);
        else
            std::fill(samples, samples + kCostBlock, 0.0f);
    }
    Vesk::Audio::DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kCostBlock;
    for (auto _ : state) {
        processor.Process(data);
        benchmark::DoNotOptimize(out.Read(0)[kCostBlock - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kCostBlock);
    processor.Stop();
}

// The product's VST3 module at the path (its own class), stereo.
inline void RunLumbraVST3(benchmark::State& state, const std::string& bundle, ESignal signal)
{
    using Vesk::Audio::Plugin::Identifiers::kVST3ClassWords;
    const Steinberg::Vst3Iid id =
        Steinberg::MakeIid(kVST3ClassWords[0], kVST3ClassWords[1], kVST3ClassWords[2], kVST3ClassWords[3]);
    auto adapter = Vesk::Audio::VST3Host::CVST3PluginAdapter::Create(bundle.c_str(), id.bytes);
    if (adapter == nullptr) {
        state.SkipWithError(("cannot load " + bundle).c_str());
        return;
    }
    RunCostBlocks(state, *adapter->GetProcessor(), 2, signal);
}

// The product's VST 2 module at the path, stereo.
inline void RunLumbraVST(benchmark::State& state, const std::string& module, ESignal signal)
{
    auto adapter = Vesk::Audio::VSTHost::CVSTPluginAdapter::Create(module.c_str(), 0);
    if (adapter == nullptr) {
        state.SkipWithError(("cannot load " + module).c_str());
        return;
    }
    RunCostBlocks(state, *adapter->GetProcessor(), 2, signal);
}

// ZamComp: a mono VST3 compressor.
inline void RunZamComp(benchmark::State& state, ESignal signal)
{
    constexpr const char* kZamComp = "/usr/lib/vst3/ZamComp.vst3";
    Vesk::Audio::VST3Host::CVST3ShellIterator classes(kZamComp);
    classes.First();
    auto adapter = classes.IsEnd() ? nullptr : Vesk::Audio::VST3Host::CVST3PluginAdapter::Create(kZamComp, classes.GetClassId());
    if (adapter == nullptr) {
        state.SkipWithError("zam-plugins is not installed");
        return;
    }
    RunCostBlocks(state, *adapter->GetProcessor(), 1, signal);
}

// LSP Compressor Stereo: a stereo VST 2 compressor.
inline void RunLSPCompressor(benchmark::State& state, ESignal signal)
{
    auto adapter = Vesk::Audio::VSTHost::CVSTPluginAdapter::Create("/usr/lib/vst/lsp-plugins/compressor-stereo.so", 0);
    if (adapter == nullptr) {
        state.SkipWithError("lsp-plugins-vst is not installed");
        return;
    }
    RunCostBlocks(state, *adapter->GetProcessor(), 2, signal);
}

// Registers "<label>/tone" and "<label>/silence" for a run of one module.
inline void RegisterPair(const std::string& label, const std::function<void(benchmark::State&, ESignal)>& run)
{
    for (ESignal signal : {ESignal::tone, ESignal::silence}) {
        const std::string name = "BM_BlockCost/" + label + (signal == ESignal::tone ? "/tone" : "/silence");
        benchmark::RegisterBenchmark(name.c_str(), [run, signal](benchmark::State& state) { run(state, signal); });
    }
}

// The two references, registered after the module under test so that each signal's rows sit
// together in the output.
inline void RegisterReferences()
{
    RegisterPair("ZamComp", RunZamComp);
    RegisterPair("LSPCompressorStereo", RunLSPCompressor);
}

// The other build named by the variable, or nothing.
inline const char* ReferenceBuild(const char* variable)
{
    const char* path = std::getenv(variable);
    return path != nullptr && *path != '\0' ? path : nullptr;
}

// The module under test at its path as "label", the other build the variable names as
// "Reference" (when it names one) through the same run, then the two references; true.
inline bool RegisterBlockCosts(const std::string& label, const std::string& path, const char* referenceVariable,
                               void (*run)(benchmark::State&, const std::string&, ESignal))
{
    RegisterPair(label, [run, path](benchmark::State& state, ESignal signal) { run(state, path, signal); });
    if (const char* reference = ReferenceBuild(referenceVariable))
        RegisterPair("Reference", [run, other = std::string(reference)](benchmark::State& state, ESignal signal) {
            run(state, other, signal);
        });
    RegisterReferences();
    return true;
}

} // namespace BenchSupport
