/*
 * Checks how a routing table joins ports and slots for one block of audio. The router holds an
 * event buffer for each port; a client looks up one slot in the router's current table and sets
 * the MIDI pointers of the process data. Events go into port targets, PrepareSlot gives the slot
 * its input and output, DeliverPort hands a port's events to an outside target, and ClearPorts
 * empties the ports for the next block. An input that merges ports or filters a channel needs
 * room, so PrepareClientsRoom and then AdoptClientsRoom must have run first.
 */
#include "audio/midi/CMIDIRouter.h"
#include "audio/midi/CMIDIRouterClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/allocation/CHeapPeak.h"
#include "tests/support/midi/MIDITestEvents.h"
#include "tests/support/midi/MIDITestTransport.h"

namespace Vesk::Audio::MIDI {
namespace {

using Connection = CMIDIRoutingTable::MIDIConnection;

// Valid ports are 0 to 17, so 18 in the tests below is the first one out of range.
constexpr int kPorts = 18;
constexpr int kBlock = 64;

CMIDIEvent Note(int channel, double time, int note = 60)
{
    CMIDIEvent event;
    event.GetMutableData()[0] = static_cast<unsigned char>(0x90 | ((channel - 1) & 0x0F));
    event.GetMutableData()[1] = static_cast<unsigned char>(note);
    event.GetMutableData()[2] = 100;
    event.SetTime(time);
    return event;
}

CMIDIEvent System(unsigned char status, double time)
{
    CMIDIEvent event;
    event.GetMutableData()[0] = status;
    event.SetTime(time);
    return event;
}

// A null vector and an empty one both come out empty, so tests that must tell them apart check the
// pointer itself.
std::vector<double> Times(const DSP::MIDIEventVector* events)
{
    return events != nullptr ? TestSupport::MIDI::EventTimes(*events) : std::vector<double>();
}

// Gives the second byte, or the status byte when the second is 0. A clock thus shows as 0xF8, and
// a SysEx start carrying 0x43 shows as 0x43.
std::vector<int> Notes(const DSP::MIDIEventVector* events)
{
    std::vector<int> notes;
    if (events != nullptr)
        for (int i = 0; i < events->GetCount(); ++i)
            notes.push_back(events->GetAt(i).GetData()[1] != 0 ? events->GetAt(i).GetData()[1] : events->GetAt(i).GetData()[0]);
    return notes;
}

class CMIDIRouterTest : public ::testing::Test {
protected:
    // The client is built on the router before the room is prepared, so it is among those that
    // receive it. The table is set by pointer while still empty, and tests add connections to it
    // afterwards.
    CMIDIRouterTest() : router(kPorts, true), client(&router), incomingBuffer(16)
    {
        context.samplesCount = kBlock;
        // As the mixer does before a table that assembles slot inputs takes effect.
        router.PrepareClientsRoom();
        EXPECT_TRUE(router.AdoptClientsRoom());
        router.SetRoutingTable(&table);
    }

    CMIDIRouter router;
    CMIDIRouterClient client;
    CMIDIRoutingTable table;
    CBufferMIDITarget incomingBuffer;
    DSP::CProcessData context;
};

TEST_F(CMIDIRouterTest, NoTableMeansNoMIDI)
{
    router.SetRoutingTable(nullptr);
    // The three pointers start out set, so the test sees PrepareSlot clear them rather than leave
    // old ones in place.
    CBufferMIDITarget other(1);
    context.midiInput = &other.GetEvents();
    context.midiOutput = &other;
    context.midiReturn = &other;
    client.PrepareSlot(0, &incomingBuffer.GetEvents(), context);
    EXPECT_EQ(nullptr, context.midiInput);
    EXPECT_EQ(nullptr, context.midiOutput);
    EXPECT_EQ(nullptr, context.midiReturn);
}

TEST_F(CMIDIRouterTest, SinglePortZeroInputIsTheIncomingVectorItself)
{
    // The arguments are source type, source index, destination type, destination index and
    // channel. Type 0 is a port and 1 a slot, and channel 0 lets all channels through: here port 0
    // feeds slot 2.
    table.AddConnection(Connection(0, 0, 1, 2, 0));
    incomingBuffer.ReceiveEvent(Note(1, -5));
    incomingBuffer.ReceiveEvent(Note(1, 3));
    client.PrepareSlot(2, &incomingBuffer.GetEvents(), context);
    // One unfiltered port needs no assembly, so the pointer is passed on without a copy. The
    // record at -5 is therefore not cut off, unlike in a merged input.
    EXPECT_EQ(&incomingBuffer.GetEvents(), context.midiInput);
    EXPECT_EQ(nullptr, context.midiOutput);
    client.PrepareSlot(2, nullptr, context);
    EXPECT_EQ(nullptr, context.midiInput);
    client.PrepareSlot(1, &incomingBuffer.GetEvents(), context);
    EXPECT_EQ(nullptr, context.midiInput);
}

TEST_F(CMIDIRouterTest, SeveralInputsAreMergedSortedAndLimitedToTheBlock)
{
    table.AddConnection(Connection(0, 0, 1, 4, 0));
    table.AddConnection(Connection(0, 3, 1, 4, 0));
    incomingBuffer.ReceiveEvent(Note(1, 10, 1));
    incomingBuffer.ReceiveEvent(Note(1, -2, 2));
    incomingBuffer.ReceiveEvent(Note(1, 40, 3));
    IMIDITarget* port3 = router.GetPortTarget(3);
    port3->ReceiveEvent(Note(2, 64, 4));
    port3->ReceiveEvent(Note(2, 20, 5));
    port3->ReceiveEvent(Note(2, 10, 6));
    client.PrepareSlot(4, &incomingBuffer.GetEvents(), context);
    // -2 and 64 fall outside the block of 64 samples and are left out. At the shared time 10, port
    // 0's note 1 comes before port 3's note 6.
    EXPECT_EQ((std::vector<double>{10, 10, 20, 40}), Times(context.midiInput));
    EXPECT_EQ((std::vector<int>{1, 6, 5, 3}), Notes(context.midiInput));
}

TEST_F(CMIDIRouterTest, ChannelFilterPassesSystemMessages)
{
    table.AddConnection(Connection(0, 0, 1, 0, 2));
    incomingBuffer.ReceiveEvent(Note(1, 1, 1));
    incomingBuffer.ReceiveEvent(Note(2, 2, 2));
    incomingBuffer.ReceiveEvent(Note(3, 3, 3));
    incomingBuffer.ReceiveEvent(Note(16, 4, 4));
    incomingBuffer.ReceiveEvent(System(0xF8, 5));
    CMIDIEvent sysex = System(0xF0, 6);
    sysex.GetMutableData()[1] = 0x43;
    sysex.SetSize(4);
    incomingBuffer.ReceiveEvent(sysex);
    client.PrepareSlot(0, &incomingBuffer.GetEvents(), context);
    // Only notes on channel 2 pass the filter, but the clock and the SysEx start have no channel
    // and pass as well.
    EXPECT_EQ((std::vector<int>{2, 0xF8, 0x43}), Notes(context.midiInput));
}

TEST_F(CMIDIRouterTest, OutputsFanOutToEveryRoutedPort)
{
    table.AddConnection(Connection(1, 7, 0, 2, 0));
    table.AddConnection(Connection(1, 7, 0, 5, 0));
    table.AddConnection(Connection(1, 7, 0, 18, 0)); // beyond the ports: ignored
    table.AddConnection(Connection(0, 2, 1, 8, 0));
    client.PrepareSlot(7, nullptr, context);
    ASSERT_NE(nullptr, context.midiOutput);
    EXPECT_EQ(nullptr, context.midiInput);
    // One write reaches ports 2 and 5. Slot 8 reads port 2, so it is prepared after this write: a
    // slot can feed a later one through a port within the same block.
    context.midiOutput->ReceiveEvent(Note(1, 12, 9));
    CMIDIRouterClient other(&router);
    DSP::CProcessData next;
    next.samplesCount = kBlock;
    other.PrepareSlot(8, nullptr, next);
    EXPECT_EQ((std::vector<int>{9}), Notes(next.midiInput));
    EXPECT_EQ(nullptr, next.midiOutput);

    TestSupport::MIDI::CRecordingTarget out;
    EXPECT_TRUE(router.DeliverPort(&out, 5));
    EXPECT_EQ(1u, out.events.size());
    // An empty port, a null target and a port out of range all count as delivered and add nothing.
    EXPECT_TRUE(router.DeliverPort(&out, 3));
    EXPECT_TRUE(router.DeliverPort(nullptr, 5));
    EXPECT_TRUE(router.DeliverPort(&out, 40));
    EXPECT_EQ(1u, out.events.size());
    router.ClearPorts();
    EXPECT_TRUE(router.DeliverPort(&out, 5));
    EXPECT_EQ(1u, out.events.size());
    EXPECT_EQ(nullptr, router.GetPortTarget(18));
    EXPECT_EQ(nullptr, router.GetPortTarget(-1));
}

TEST_F(CMIDIRouterTest, LoadedTableWithDuplicatesCannotOverflowTheTargets)
{
    // A slot routed to every port on every channel, with duplicates: what a hostile preset
    // can hold before normalisation, built here by adding the channels one by one.
    CMIDIRoutingTable wide;
    // 21 ports times 16 channels make 336 connections, for 18 real ports. Each port must still be
    // reached once only, so that one event does not arrive 16 times.
    for (int port = 0; port < kPorts + 3; ++port)
        for (int channel = 1; channel <= 16; ++channel)
            wide.AddConnection(Connection(1, 0, 0, port, channel));
    router.SetRoutingTable(&wide);
    TestSupport::CAllocationCounter counter;
    client.PrepareSlot(0, nullptr, context);
    EXPECT_EQ(0u, counter.GetCount());
    ASSERT_NE(nullptr, context.midiOutput);
    context.midiOutput->ReceiveEvent(Note(1, 1));
    for (int port = 0; port < kPorts; ++port) {
        TestSupport::MIDI::CRecordingTarget out;
        router.DeliverPort(&out, port);
        EXPECT_EQ(1u, out.events.size()) << port;
    }
}

TEST_F(CMIDIRouterTest, OutOfRangeInputPortsAreIgnored)
{
    CMIDIRoutingTable t;
    t.AddConnection(Connection(0, 18, 1, 0, 0));
    t.AddConnection(Connection(0, 99, 1, 0, 0));
    router.SetRoutingTable(&t);
    client.PrepareSlot(0, &incomingBuffer.GetEvents(), context);
    // Two connections reach the slot, but neither names a real port, so the input is null and not
    // an empty merged list.
    EXPECT_EQ(nullptr, context.midiInput);
}

TEST(CMIDIRouterLockTest, LockingNeedsLocks)
{
    // The second argument decides whether the ports have locks at all; without them, switching
    // locking on has no effect.
    CMIDIRouter plain(4, false);
    plain.SetPortLocking(true);
    CMIDIRouter locked(4, true);
    locked.SetPortLocking(true);
    auto* buffer = locked.GetPortBuffer(2);
    EXPECT_NE(nullptr, buffer->GetLock());
    EXPECT_EQ(nullptr, plain.GetPortBuffer(2)->GetLock());
    locked.SetPortLocking(false);
    EXPECT_EQ(nullptr, buffer->GetLock());
    CMIDIRouter none(0, true);
    none.SetPortLocking(true);
    EXPECT_EQ(nullptr, none.GetPortTarget(0));
}

} // namespace
} // namespace Vesk::Audio::MIDI

namespace Vesk::Audio::MIDI {
namespace {

// The per-block path of the mixer: 512 events over 16 ports, every slot reading two ports
// (one filtered by channel) and writing one; delivery and clearing. Nothing may allocate.
TEST(CMIDIRouterBlockTest, BlockCycleAllocatesNothing)
{
    constexpr int ports = 16;
    CMIDIRoutingTable table;
    for (int slot = 0; slot < ports; ++slot) {
        table.AddConnection(Connection(0, slot, 1, slot, 0));
        // Slot 15, for example, reads port 15 whole and port 0 filtered to channel 16, and writes
        // to port 4, as (15 + 5) % 16 = 4.
        table.AddConnection(Connection(0, (slot + 1) % ports, 1, slot, 1 + slot % 16));
        table.AddConnection(Connection(1, slot, 0, (slot + 5) % ports, 0));
    }
    CMIDIRouter router(ports, true);
    router.SetRoutingTable(&table);
    router.SetPortLocking(true);
    CMIDIRouterClient client(&router);
    // Allocates, so it has to come after the client is built and before the counter starts.
    router.PrepareClientsRoom();
    ASSERT_TRUE(router.AdoptClientsRoom());
    CBufferMIDITarget output(4096);
    DSP::CProcessData context;
    context.samplesCount = kBlock;
    std::vector<CMIDIEvent> events;
    // On one port the times step by 16 and wrap, as 0, 16, 32, 48, 0 on port 0, so records arrive
    // out of order and sorting is part of the measured work.
    for (int i = 0; i < 512; ++i)
        events.push_back(Note(1 + i % 16, (i * 37) % kBlock, i % 128));

    std::size_t delivered = 0;
    TestSupport::CAllocationCounter counter;
    for (int block = 0; block < 4; ++block) {
        for (int i = 0; i < 512; ++i)
            router.GetPortTarget(i % ports)->ReceiveEvent(events[static_cast<std::size_t>(i)]);
        for (int slot = 0; slot < ports; ++slot) {
            client.PrepareSlot(slot, nullptr, context);
            ASSERT_NE(nullptr, context.midiInput);
            ASSERT_NE(nullptr, context.midiOutput);
            context.midiOutput->ReceiveEvents(*context.midiInput);
        }
        for (int port = 0; port < ports; ++port)
            router.DeliverPort(&output, port);
        delivered = static_cast<std::size_t>(output.GetCount());
        router.ClearPorts();
        output.Clear();
    }
    EXPECT_EQ(0u, counter.GetCount());
    // The slots copy their inputs back to ports before delivery, so more than the 512 original
    // events must arrive in the last block.
    EXPECT_GT(delivered, 512u);
}

// A clearing that found nothing to clear leaves the ports unwatched only until the next write:
// a port written after it in any way is delivered and cleared again, view limit included.
TEST(CMIDIRouterBlockTest, PortsWrittenAfterAnEmptyClearingAreDeliveredAndCleared)
{
    struct Case {
        const char* name;
        void (*write)(CMIDIRouter& router);
    };
    const Case cases[] = {{"one event", [](CMIDIRouter& r) { (void)r.GetPortTarget(5)->ReceiveEvent(Note(1, 30.0)); }},
                          {"events",
                           [](CMIDIRouter& r) {
                               CBufferMIDITarget source(2);
                               (void)source.ReceiveEvent(Note(1, 30.0));
                               (void)r.GetPortTarget(5)->ReceiveEvents(source.GetEvents());
                           }},
                          {"records filled in place", [](CMIDIRouter& r) {
                               CBufferMIDITarget* port = r.GetPortBuffer(5);
                               port->Resize(1);
                               port->GetAt(0) = Note(1, 30.0);
                               // Hides the record at 30, which is why the test lifts the limit
                               // before it delivers.
                               port->SetEndTime(10.0);
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMIDIRouter router(kPorts, false);
        CBufferMIDITarget output(16);
        router.ClearPorts();
        router.ClearPorts();
        EXPECT_TRUE(router.DeliverPort(&output, 5));
        c.write(router);
        router.GetPortBuffer(5)->SetEndTime(-1.0);
        EXPECT_TRUE(router.DeliverPort(&output, 5));
        EXPECT_EQ((std::vector<double>{30.0}), Times(&output.GetEvents()));
        router.GetPortBuffer(5)->SetEndTime(10.0);
        // With the limit at 10 the view of the port is empty although the record at 30 is stored,
        // so clearing must go by the records and not by the view.
        router.ClearPorts();
        const CBufferMIDITarget& port = *router.GetPortBuffer(5);
        EXPECT_EQ(0, port.GetCount());
        (void)router.GetPortTarget(5)->ReceiveEvent(Note(1, 40.0));
        EXPECT_EQ(1, port.GetEvents().GetCount()) << "the clearing lifts the view limit";
        router.ClearPorts();
        EXPECT_EQ(0, port.GetCount());
    }
}

// Which tables assemble a slot's input: several ports into one slot, or a channel filter; one
// port per slot, and outputs, do not.
TEST(CMIDIRoutingTableTest, AssemblyIsNeededForSeveralInputsOrAChannelFilter)
{
    const struct {
        const char* label;
        std::vector<Connection> connections;
        bool assembles;
    } kCases[] = {
        {"empty", {}, false},
        {"a port into each slot", {Connection(0, 0, 1, 0, 0), Connection(0, 0, 1, 1, 0), Connection(0, 3, 1, 2, 0)}, false},
        {"outputs only", {Connection(1, 0, 0, 1, 0), Connection(1, 0, 0, 2, 0)}, false},
        {"two ports into a slot", {Connection(0, 0, 1, 4, 0), Connection(0, 2, 1, 4, 0)}, true},
        {"a channel filter", {Connection(0, 1, 1, 4, 3)}, true},
    };
    for (const auto& c : kCases) {
        CMIDIRoutingTable table;
        for (const Connection& connection : c.connections)
            ASSERT_TRUE(table.AddConnection(connection));
        EXPECT_EQ(table.AssemblesSlotInput(), c.assembles) << c.label;
        if (c.assembles) {
            // Removing the last connection leaves one port for the slot, or an empty table, so the
            // answer must follow the current connections and not stay true.
            EXPECT_TRUE(table.RemoveConnections(c.connections.back()));
            EXPECT_FALSE(table.AssemblesSlotInput()) << c.label << ", one connection removed";
        }
    }
}

// A client holds no assembly room until its owner gives it (a mixer has one per strip): it is
// made off the audio thread and taken over on it without allocating; before, an assembled
// input is left empty rather than grown on the audio thread.
TEST(CMIDIRouterRoomTest, ClientsTakeOverTheRoomPreparedForThem)
{
    CMIDIRouter router(kPorts, false);
    std::vector<std::unique_ptr<CMIDIRouterClient>> clients;
    {
        // Eight clients together must stay under 64 KB, half of what one client's room would take.
        TestSupport::CHeapPeak heap;
        for (int i = 0; i < 8; ++i)
            clients.push_back(std::make_unique<CMIDIRouterClient>(&router));
        EXPECT_LT(heap.GetRise(), 64 * 1024) << "4096 events a client would be 128 KB each";
    }
    CMIDIRoutingTable table;
    ASSERT_TRUE(table.AddConnection(Connection(0, 1, 1, 3, 0)));
    ASSERT_TRUE(table.AddConnection(Connection(0, 2, 1, 3, 0)));
    router.SetRoutingTable(&table);
    router.GetPortTarget(1)->ReceiveEvent(Note(1, 5, 61));
    router.GetPortTarget(2)->ReceiveEvent(Note(1, 3, 62));
    DSP::CProcessData context;
    context.samplesCount = kBlock;
    {
        TestSupport::CAllocationCounter counter;
        clients[0]->PrepareSlot(3, nullptr, context);
        EXPECT_EQ(counter.GetCount(), 0u);
    }
    // The port events wait in the router; the input shows none of them because the client has no
    // room to merge them.
    EXPECT_TRUE(Notes(context.midiInput).empty());
    EXPECT_FALSE(router.ClientsHaveRoom());

    router.PrepareClientsRoom();
    {
        TestSupport::CAllocationCounter counter;
        EXPECT_TRUE(router.AdoptClientsRoom());
        clients[0]->PrepareSlot(3, nullptr, context);
        // Frees are counted too, as releasing an old block would also mean heap work on the audio
        // thread.
        EXPECT_EQ(counter.GetCount() + counter.GetFreeCount(), 0u);
    }
    EXPECT_TRUE(router.ClientsHaveRoom());
    EXPECT_EQ((std::vector<int>{62, 61}), Notes(context.midiInput));
}

} // namespace
} // namespace Vesk::Audio::MIDI
