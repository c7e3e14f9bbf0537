// Sorting and routing of a block's MIDI: 512 events per 64-sample block spread over 16 ports,
// reported in events per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDIRouterClient.h"
#include "audio/midi/SortEventsByTime.h"

namespace {

using namespace Vesk::Audio;
using Connection = MIDI::CMIDIRoutingTable::MIDIConnection;

constexpr int kEvents = 512;
constexpr int kBlock = 64;
constexpr int kPorts = 16;

// The seed is fixed by the caller, so each run of a benchmark works on the same events in the same
// order.
std::vector<MIDI::CMIDIEvent> MakeBlock(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<MIDI::CMIDIEvent> events(kEvents);
    for (MIDI::CMIDIEvent& event : events) {
        // The low four bits carry the channel: a draw of 3 gives 0x93, a note-on for channel 4.
        event.GetMutableData()[0] = static_cast<unsigned char>(0x90 | (random() % 16));
        event.GetMutableData()[1] = static_cast<unsigned char>(random() % 128);
        event.GetMutableData()[2] = 100;
        // Times are whole samples from 0 to 63, so 512 events leave about eight on each time and
        // the sort meets many ties.
        event.SetTime(static_cast<double>(random() % kBlock));
    }
    return events;
}

void BM_SortBlock(benchmark::State& state)
{
    const std::vector<MIDI::CMIDIEvent> source = MakeBlock(1);
    std::vector<MIDI::CMIDIEvent> events = source;
    for (auto _ : state) {
        state.PauseTiming();
        // The sort works in place, so without this restore every pass after the first would time
        // input that is already sorted.
        events = source;
        state.ResumeTiming();
        MIDI::SortEventsByTime(events.data(), kEvents);
        benchmark::DoNotOptimize(events.data());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_SortBlock);

// One block: the events arrive on 16 ports, each of 16 slots reads two ports (one of them on
// one channel) and writes to one port; all ports are then delivered and cleared.
void BM_RouteBlock(benchmark::State& state)
{
    const std::vector<MIDI::CMIDIEvent> source = MakeBlock(2);
    MIDI::CMIDIRoutingTable table;
    for (int slot = 0; slot < kPorts; ++slot) {
        table.AddConnection(Connection(0, slot, 1, slot, 0));
        // Slot 15 wraps round to port 0 here, with 16 as its last argument.
        table.AddConnection(Connection(0, (slot + 1) % kPorts, 1, slot, 1 + slot % 16));
        // Adding 5 modulo 16 gives each slot a port of its own: slot 10 writes to port 15, slot 11
        // to port 0.
        table.AddConnection(Connection(1, slot, 0, (slot + 5) % kPorts, 0));
    }
    MIDI::CMIDIRouter router(kPorts, false);
    router.SetRoutingTable(&table);
    MIDI::CMIDIRouterClient client(&router);
    MIDI::CBufferMIDITarget output(8 * kEvents);
    DSP::CProcessData context;
    context.samplesCount = kBlock;
    for (auto _ : state) {
        // Each port receives 32 events, and all are filled before the first slot is prepared
        // because a slot also reads its neighbour's port.
        for (int i = 0; i < kEvents; ++i)
            router.GetPortTarget(i % kPorts)->ReceiveEvent(source[static_cast<std::size_t>(i)]);
        for (int slot = 0; slot < kPorts; ++slot) {
            client.PrepareSlot(slot, nullptr, context);
            if (context.midiOutput != nullptr && context.midiInput != nullptr)
                context.midiOutput->ReceiveEvents(*context.midiInput);
        }
        for (int port = 0; port < kPorts; ++port)
            router.DeliverPort(&output, port);
        // Both clears belong to the timed work; they keep one pass's events from piling up in the
        // next.
        router.ClearPorts();
        output.Clear();
    }
    // Counts the 512 incoming events, not the extra copies made by the second input connection.
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_RouteBlock);

} // namespace
