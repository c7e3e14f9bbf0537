// The audio-thread write of the last MIDI control message: staging the event for the GUI's
// timer proxy, against the reference of copying the same event into a plain struct. Both read
// the event through its interface, as the audio thread does. The whole ReceiveEvent (the
// message's two multi-thread event notifications, a proxy listening) is measured beside them
// for information.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/CStagedMIDIEvent.h"
#include "audio/plugin/midicontrol/CConstMIDICCMessageTimerProxy.h"
#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "framework/core/system/ITimerProvider.h"

namespace {

using namespace Vesk::Audio;

struct PlainEvent {
    unsigned char bytes[4];
    std::int32_t size;
    double time;
    std::int32_t port;
};

// A timer provider that never ticks.
class CIdleTimerProvider : public Vesk::System::ITimerProvider {
public:
    void AddTimer(int, Vesk::Core::ICommand*) override {}
    void RemoveTimer(Vesk::Core::ICommand* command, bool deleteCommand) override
    {
        if (deleteCommand)
            delete command;
    }
};

MIDI::CMIDIEvent MakeControlChange()
{
    MIDI::CMIDIEvent event;
    event.GetMutableData()[0] = 0xB0;
    event.GetMutableData()[1] = 7;
    event.GetMutableData()[2] = 100;
    return event;
}

// Reads through the interface so that the compiler cannot see the concrete event.
const MIDI::IConstMIDIEvent& Opaque(const MIDI::CMIDIEvent& event)
{
    const MIDI::IConstMIDIEvent* face = &event;
    benchmark::DoNotOptimize(face);
    return *face;
}

void BM_CopyEventToPlainStruct(benchmark::State& state)
{
    MIDI::CMIDIEvent source = MakeControlChange();
    const MIDI::IConstMIDIEvent& event = Opaque(source);
    PlainEvent target{};
    double time = 0.0;
    for (auto _ : state) {
        source.SetTime(time += 1.0);
        const unsigned char* data = event.GetData();
        for (int i = 0; i < 4; ++i)
            target.bytes[i] = data[i];
        target.size = event.GetSize();
        target.time = event.GetTime();
        target.port = event.GetPort();
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyEventToPlainStruct);

void BM_StageEventForProxy(benchmark::State& state)
{
    MIDI::CMIDIEvent source = MakeControlChange();
    const MIDI::IConstMIDIEvent& event = Opaque(source);
    Plugin::CStagedMIDIEvent staged;
    double time = 0.0;
    for (auto _ : state) {
        source.SetTime(time += 1.0);
        staged.Write(event);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StageEventForProxy);

void BM_ReceiveEventWithProxy(benchmark::State& state)
{
    MIDI::CMIDIEvent source = MakeControlChange();
    const MIDI::IConstMIDIEvent& event = Opaque(source);
    Plugin::CMIDICCMessage message;
    CIdleTimerProvider timer;
    Plugin::CConstMIDICCMessageTimerProxy proxy(message, timer);
    double time = 0.0;
    for (auto _ : state) {
        source.SetTime(time += 1.0);
        message.ReceiveEvent(event, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReceiveEventWithProxy);

} // namespace
