// A real VST3 plug-in (ZamComp of zam-plugins) through our adapter, against calling the plug-in's
// own process directly on the same buffers; both in this program so that their ratio counts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/pluginhost/vst3/CVST3HostApplication.h"
#include "audio/pluginhost/vst3/CVST3Module.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3ProcessLists.h"
#include "audio/pluginhost/vst3/CVST3ShellIterator.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio::VST3Host;
using namespace Steinberg;
using namespace Steinberg::Vst;

// Two benchmarks run the same plug-in on a mono sine, one through the adapter and one through the
// plug-in's own interfaces. Both first look up the plug-in's class and skip with an error when
// none is found. All preparation happens before the timed loop, which holds little more than the
// process call. Both count samples as items, so their rates compare directly at equal block sizes.
constexpr const char* kZamComp = "/usr/lib/vst3/ZamComp.vst3";
constexpr double kRate = 48000.0;

// One period is 48000 / 1000 = 48 samples, so a block of 32 holds two thirds of a period and one
// of 256 about 5.3. The buffer is filled once, so the phase starts again at zero in every block.
void FillSine(float* samples, int count)
{
    for (int s = 0; s < count; ++s)
        samples[s] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * s / kRate));
}

void BM_ZamCompThroughAdapter(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    CVST3ShellIterator classes(kZamComp);
    // Moves to the first class; IsEnd and GetClassId below refer to that position.
    classes.First();
    if (classes.IsEnd()) {
        state.SkipWithError("zam-plugins is not installed");
        return;
    }
    auto adapter = CVST3PluginAdapter::Create(kZamComp, classes.GetClassId());
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = block;
    setup.ioConfigurationIndex = 0;
    setup.inputsCount = 1;
    setup.outputsCount = 1;
    adapter->GetProcessor()->Prepare(setup, kRate);
    TestSupport::CTestStreams in(1, block), out(1, block);
    FillSine(in.Channel(0), block);
    Audio::DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = block;
    for (auto _ : state) {
        adapter->GetProcessor()->Process(data);
        benchmark::DoNotOptimize(out.Read(0)[block - 1]);
    }
    // Items are samples, so 48,000 items per second would be exactly real time.
    state.SetItemsProcessed(state.iterations() * block);
}

// The same plug-in driven by hand: its component and processor, the same bus layout as the
// adapter's (main input, an inactive side-chain fed silence, one output), no parameter changes.
void BM_ZamCompDirectProcess(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    CVST3ShellIterator classes(kZamComp);
    classes.First();
    // Declared before the component and processor pointers, so it is destroyed after them: the
    // code behind those pointers belongs to this module.
    CVST3Module module;
    if (classes.IsEnd() || !module.Load(kZamComp)) {
        state.SkipWithError("zam-plugins is not installed");
        return;
    }
    void* object = nullptr;
    module.GetFactory()->createInstance(classes.GetClassId(), IComponent::iid.bytes, &object);
    auto component = TVST3Ptr<IComponent>::Adopt(static_cast<IComponent*>(object));
    // Handed to the component at initialize and held until the function ends, so it is still there
    // when terminate runs.
    auto host = TVST3Ptr<CVST3HostApplication>::Adopt(new CVST3HostApplication());
    component->initialize(static_cast<IHostApplication*>(host.Get()));
    auto processor = QueryVST3<Vst::IAudioProcessor>(component.Get());
    // VST3 fixes the order: the processing set-up and the bus states come while the component is
    // inactive, then setActive, and setProcessing last.
    Vst::ProcessSetup vstSetup{kRealtime, kSample32, block, kRate};
    processor->setupProcessing(vstSetup);
    // The last two arguments are the bus index and its state: input 0 on, input 1 (the side-chain)
    // off, output 0 on.
    component->activateBus(kAudio, kInput, 0, 1);
    component->activateBus(kAudio, kInput, 1, 0);
    component->activateBus(kAudio, kOutput, 0, 1);
    component->setActive(1);
    processor->setProcessing(1);
    TestSupport::CTestStreams in(1, block), out(1, block), side(1, block);
    FillSine(in.Channel(0), block);
    // The adapter feeds its single input stream to every input channel: the side-chain too.
    FillSine(side.Channel(0), block);
    // A bus takes an array of channel pointers, here with one entry as each bus is mono. The
    // arrays are referred to, not copied, so they must live as long as the loop.
    float* inPointers[1] = {in.Channel(0)};
    float* sidePointers[1] = {side.Channel(0)};
    float* outPointers[1] = {out.Channel(0)};
    AudioBusBuffers inputs[2] = {};
    inputs[0].numChannels = 1;
    inputs[0].channelBuffers32 = inPointers;
    inputs[1].numChannels = 1;
    inputs[1].channelBuffers32 = sidePointers;
    AudioBusBuffers outputs[1] = {};
    outputs[0].numChannels = 1;
    outputs[0].channelBuffers32 = outPointers;
    ProcessContext context{};
    context.sampleRate = kRate;
    // The lists every host hands over (the plug-in reports its meters through the output changes).
    CVST3ParameterChanges inputChanges(64), outputChanges(64);
    CVST3EventList inputEvents(64), outputEvents(64);
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = block;
    // Counts the inactive side-chain as well, so its buffers must be supplied although the bus is
    // off.
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inputs;
    data.outputs = outputs;
    data.processContext = &context;
    data.inputParameterChanges = &inputChanges;
    data.outputParameterChanges = &outputChanges;
    data.inputEvents = &inputEvents;
    data.outputEvents = &outputEvents;
    for (auto _ : state) {
        // The plug-in adds to the output lists on each call, so they are emptied first; otherwise
        // entries of earlier blocks would pile up. Nothing is put into the input lists here, so
        // they need no clearing.
        outputChanges.Clear();
        outputEvents.Clear();
        processor->process(data);
        benchmark::DoNotOptimize(out.Read(0)[block - 1]);
    }
    state.SetItemsProcessed(state.iterations() * block);
    // Shutdown mirrors the start: stop processing, deactivate, let go of the processor interface,
    // terminate, and release the component last.
    processor->setProcessing(0);
    component->setActive(0);
    processor.Reset();
    component->terminate();
    component.Reset();
}

// The work done once per call weighs more at 32 samples than at 256, so the two sizes help to tell
// a fixed cost per block from a cost per sample.
BENCHMARK(BM_ZamCompThroughAdapter)->Arg(32)->Arg(256);
BENCHMARK(BM_ZamCompDirectProcess)->Arg(32)->Arg(256);

} // namespace
