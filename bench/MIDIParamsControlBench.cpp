// MIDI control of parameters on the audio thread: a block of 1,000 control changes against 400
// parameters, each with its own CC setting (channel 1 controllers 0-127, channel 2 ..., as the
// global defaults give them), every event setting one parameter. The reference, measured in the
// same run, is the least work a block must do per event: copying it into the scratch event.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/MIDIMessageFunctions.h"
#include "audio/plugin/MTCaptureParamCollections.h"
#include "audio/plugin/midicontrol/CMIDIControl.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "framework/core/events/TCommand.h"

namespace {

using namespace Vesk::Audio;
namespace Core = Vesk::Core;

constexpr int kParams = 400;
constexpr int kEvents = 1000;

std::vector<MIDI::CMIDIEvent> MakeBlock()
{
    std::mt19937 random(7);
    std::vector<MIDI::CMIDIEvent> events(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        const int param = static_cast<int>(random() % kParams);
        unsigned char* data = events[static_cast<std::size_t>(i)].GetMutableData();
        data[0] = static_cast<unsigned char>(0xB0 | (param / 128));
        data[1] = static_cast<unsigned char>(param % 128);
        data[2] = static_cast<unsigned char>(random() % 128);
    }
    return events;
}

struct CNoOpListener {
    void Run() {}
};

// range(0): 1 when every parameter's value-changed provider has a listener, as the plug-in
// internals register one; 0 for bare parameters.
void BM_MIDIControlInputBlock(benchmark::State& state)
{
    Plugin::CMTCaptureParams params(kParams);
    Plugin::CConstMTCaptureParams outputs(0);
    Plugin::CMIDIController controller(kParams, 0);
    CNoOpListener listener;
    Core::TCommand<CNoOpListener> command(&listener, &CNoOpListener::Run);
    for (int i = 0; i < kParams; ++i) {
        params.GetVector()[i].GetInfoRecord().SetMax(1.0);
        if (state.range(0) != 0)
            params.GetVector()[i].GetValueChangedEventProvider().AddListenerRef(command);
        Plugin::IMIDICCSetting& setting = controller.GetInputCCSettings().GetAt(i);
        setting.SetChannel(1 + i / 128);
        setting.SetNumber(i % 128);
        setting.SetMax(1.0);
        setting.SetMIDIEnabled(true);
    }
    Plugin::CMIDIControl control(params, outputs, controller, nullptr);
    const std::vector<MIDI::CMIDIEvent> events = MakeBlock();
    MIDI::CMIDIEvent scratch;
    for (auto _ : state) {
        for (const MIDI::CMIDIEvent& event : events)
            benchmark::DoNotOptimize(control.HandleMIDIInputEvent(event, scratch));
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    for (int i = 0; state.range(0) != 0 && i < kParams; ++i)
        params.GetVector()[i].GetValueChangedEventProvider().RemoveListenerRef(command);
}
BENCHMARK(BM_MIDIControlInputBlock)->Arg(0)->Arg(1);

void BM_ReferenceCopyEventsToScratch(benchmark::State& state)
{
    const std::vector<MIDI::CMIDIEvent> events = MakeBlock();
    MIDI::CMIDIEvent scratch;
    for (auto _ : state) {
        for (const MIDI::CMIDIEvent& event : events) {
            MIDI::CopyEvent(event, scratch);
            benchmark::DoNotOptimize(scratch.GetData()[1]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ReferenceCopyEventsToScratch);

} // namespace
