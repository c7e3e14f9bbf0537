/*
 * Drives MIDI devices and sessions against FakePortMidi, which stands in for the library and
 * records what reaches it. The fixture registers three devices and binds one input and one output;
 * a test then opens a session through a device, loads pending messages or error settings into the
 * fake, and checks both the session's answers and the fake's logs of opens, reads and writes.
 * Times are seconds on the session side and whole milliseconds on the PortMidi side, so many
 * expectations are about that conversion. The buffer size given at opening decides how events are
 * grouped into reads and writes.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "audio/midi/CMIDIDevice.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/CMIDISession.h"
#include "framework/core/containers/TVectorAdapter.h"
#include "framework/core/core/Array.h"
#include "tests/support/midi/FakePortMidi.h"

namespace {

using Vesk::Audio::MIDI::CMIDIEvent;
using Vesk::Audio::MIDI::IConstMIDIEvent;
using Vesk::Audio::MIDI::IMIDIEvent;
using Vesk::Audio::MIDIIO::CMIDIDevice;
using Vesk::Audio::MIDIIO::CMIDISession;
using Vesk::Audio::MIDIIO::IMIDIInputSession;
using Vesk::Audio::MIDIIO::IMIDIOutputSession;
using Vesk::TestMIDI::FakePortMidi;

// Time stands still until a test assigns now, in seconds, which makes the converted timestamps
// exact.
class FixedClock : public Vesk::System::ITimeProvider {
public:
    double GetTime() override { return now; }
    double now = 0;
};

// A record that claims more bytes than an event record holds.
class LongEvent : public IConstMIDIEvent {
public:
    int GetSize() const override { return 5; }
    const unsigned char* GetData() const override { return bytes; }
    double GetTime() const override { return 0; }
    int GetPort() const override { return -1; }
    unsigned char bytes[5] = {0xF0, 1, 2, 3, 0xF7};
};

// Packs the bytes as PortMidi does, with the status in the lowest byte: 0x90, 0x3C, 0x64, 0
// becomes 0x00643C90. The fourth byte matters for SysEx, where a message carries four data bytes.
PmEvent Pm(unsigned s, unsigned d1, unsigned d2, unsigned d3, PmTimestamp t)
{
    return {static_cast<PmMessage>(s | (d1 << 8) | (d2 << 16) | (d3 << 24)), t};
}

// Read and written events through the vector faces the sessions take.
struct Events {
    // Both adapters are built on the address of the array before this resize runs, so they must
    // look the array up through that pointer at each use. One array serves both faces.
    explicit Events(int n) { array.Resize(n); }
    Vesk::Core::Array<CMIDIEvent> array;
    Vesk::Containers::TVectorAdapter<CMIDIEvent, IMIDIEvent, Vesk::Core::Array<CMIDIEvent>> writable{&array};
    Vesk::Containers::TVectorAdapter<CMIDIEvent, IConstMIDIEvent, Vesk::Core::Array<CMIDIEvent>> readable{&array};
};

class MIDISessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Identifiers follow the order of addition: In is 0, Out is 1 and Both is 2.
        fake.AddDevice("In", true, false);
        fake.AddDevice("Out", false, true);
        fake.AddDevice("Both", true, true);
        input.SetDevice(0);
        output.SetDevice(1);
    }
    // Declared before the devices, which keep its address, so that it is destroyed after them.
    FakePortMidi fake;
    CMIDIDevice input{&fake};
    CMIDIDevice output{&fake};
};

TEST_F(MIDISessionTest, DeviceDescribesItselfFromPortMidi)
{
    EXPECT_STREQ(input.GetName(), "In");
    EXPECT_STREQ(input.GetInterfaceName(), "FakeMIDI");
    EXPECT_EQ(output.GetId(), 1);
    EXPECT_TRUE(input.IsInput());
    EXPECT_FALSE(input.IsOutput());
    EXPECT_FALSE(output.IsInput());
    EXPECT_TRUE(output.IsOutput());
    // The wrong direction opens nothing and does not reach PortMidi.
    EXPECT_EQ(input.OpenOutputSession(16, nullptr, 0), nullptr);
    EXPECT_EQ(output.OpenInputSession(16, nullptr), nullptr);
    EXPECT_TRUE(fake.opens.empty());
}

TEST_F(MIDISessionTest, IdentifierOutsidePortMidisRangeHasNoInformation)
{
    // With three devices registered, 3 is the first identifier past the end. SetDevice still
    // stores it and GetId returns it; the names become null and both directions false, so opening
    // fails before PortMidi is called.
    for (int id : {-1, 3, 1000}) {
        CMIDIDevice d(&fake);
        d.SetDevice(id);
        EXPECT_EQ(d.GetId(), id);
        EXPECT_EQ(d.GetName(), nullptr);
        EXPECT_EQ(d.GetInterfaceName(), nullptr);
        EXPECT_FALSE(d.IsInput());
        EXPECT_FALSE(d.IsOutput());
        EXPECT_EQ(d.OpenInputSession(16, nullptr), nullptr);
        EXPECT_EQ(d.OpenOutputSession(16, nullptr, 0), nullptr);
    }
    EXPECT_TRUE(fake.opens.empty());
}

TEST_F(MIDISessionTest, InvalidUTF8InNamesIsReplaced)
{
    // An invalid byte becomes U+FFFD and the text around it stays: in the second case the lead
    // byte 0xC3 lacks its continuation, yet the following parenthesis is kept. The literals are
    // split before "board" because the b would otherwise be read as part of the hex escape.
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"Key\xFF"
         "board",
         "Key\xEF\xBF\xBD"
         "board"},
        {"\xC3(x", "\xEF\xBF\xBD(x"},
        {"Caf\xC3\xA9 Port", "Caf\xC3\xA9 Port"}, // valid: unchanged
        {"", ""},
    };
    for (const auto& c : cases) {
        fake.AddDevice(c.raw, true, false);
        CMIDIDevice d(&fake);
        // The device just added has the highest identifier, 3 on the first pass.
        d.SetDevice(static_cast<int>(fake.devices.size()) - 1);
        EXPECT_STREQ(d.GetName(), c.shown) << c.raw;
    }
}

TEST_F(MIDISessionTest, OpeningPassesBufferClockAndRoundedLatency)
{
    FixedClock clock;
    std::unique_ptr<IMIDIInputSession> in(input.OpenInputSession(4096, &clock));
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(fake.opens.size(), 1u);
    EXPECT_FALSE(fake.opens[0].output);
    EXPECT_EQ(fake.opens[0].bufferSize, 4096);
    // PortMidi hands timeInfo back to timeProc, so the provider itself is the callback's context.
    // It must therefore stay alive as long as the open stream.
    EXPECT_EQ(fake.opens[0].timeInfo, &clock);
    ASSERT_NE(fake.opens[0].timeProc, nullptr);
    // 1.2344 s is 1234.4 ms and rounds down, 1.2346 s is 1234.6 ms and rounds up; truncation would
    // give 1234 for both.
    clock.now = 1.2344;
    EXPECT_EQ(fake.opens[0].timeProc(&clock), 1234);
    clock.now = 1.2346;
    EXPECT_EQ(fake.opens[0].timeProc(&clock), 1235);

    // Latency is in milliseconds and halves round up. 2.5 giving 3 rules out rounding to even, and
    // 1.5 giving 2 rules out truncation.
    const struct {
        double latency;
        int32_t passed;
    } latencies[] = {{0, 0}, {2.4, 2}, {2.5, 3}, {1.5, 2}, {10.49, 10}};
    for (const auto& l : latencies) {
        std::unique_ptr<IMIDIOutputSession> out(output.OpenOutputSession(0, nullptr, l.latency));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(fake.opens.back().latency, l.passed) << l.latency;
        EXPECT_EQ(fake.opens.back().timeProc, nullptr) << "no provider: PortTime stamps";
        EXPECT_FALSE(out->IsAudioThreadOutput());
    }
    in.reset();
    // Five output sessions were closed at the end of their loop passes, and the input session
    // makes six.
    EXPECT_EQ(fake.closeCalls, 6) << "deleting a session closes its stream";

    // A failed open yields a null pointer, not a session that fails later.
    fake.openResult = pmHostError;
    EXPECT_EQ(input.OpenInputSession(16, nullptr), nullptr);
    EXPECT_EQ(output.OpenOutputSession(16, nullptr, 0), nullptr);
}

TEST_F(MIDISessionTest, ReadsShortMessagesAndSysExChunks)
{
    std::unique_ptr<IMIDIInputSession> in(input.OpenInputSession(0, nullptr));
    // The result reads backwards at first sight: true means that nothing waits, and the same call
    // returns false once messages are pending.
    EXPECT_TRUE(in->PollInput()) << "nothing pending, no error";
    // The second and third messages are one SysEx split over two chunks, with the end byte 0xF7 in
    // the middle of the second.
    fake.pending = {Pm(0x90, 0x3C, 0x64, 0, 1234), Pm(0xF0, 0x41, 0x10, 0x42, 2000), Pm(0x12, 0x7F, 0xF7, 0, 2000),
                    Pm(0xC5, 0x07, 0, 0, 3001)};
    EXPECT_FALSE(in->PollInput());
    // SysEx chunks report size 4, including the padding after 0xF7. Other messages report 3, even
    // the 0xC5 one, which has a single data byte in MIDI.
    const struct {
        int size;
        unsigned char bytes[4];
        double time;
    } want[] = {{3, {0x90, 0x3C, 0x64, 0}, 1.234},
                {4, {0xF0, 0x41, 0x10, 0x42}, 2.0},
                {4, {0x12, 0x7F, 0xF7, 0x00}, 2.0},
                {3, {0xC5, 0x07, 0, 0}, 3.001}};
    for (const auto& w : want) {
        CMIDIEvent e;
        ASSERT_TRUE(in->ReadEvent(e));
        EXPECT_EQ(e.GetSize(), w.size);
        // All four bytes are compared whatever the size, so the unused fourth byte of a short
        // message must be zero.
        EXPECT_EQ(0, std::memcmp(e.GetData(), w.bytes, 4));
        EXPECT_DOUBLE_EQ(e.GetTime(), w.time);
    }
    CMIDIEvent e;
    EXPECT_FALSE(in->ReadEvent(e));
}

TEST_F(MIDISessionTest, ReadEventsMovesWholeBuffersUntilFullOrEmpty)
{
    std::unique_ptr<IMIDIInputSession> in(input.OpenInputSession(4, nullptr));
    for (int i = 0; i < 10; ++i)
        fake.pending.push_back(Pm(0x90, static_cast<unsigned>(i), 100, 0, i));
    Events seven(7);
    EXPECT_EQ(in->ReadEvents(seven.writable), 7);
    // Each request is the smaller of the buffer size and the room left: 4, then 7 - 4 = 3.
    EXPECT_EQ(fake.readRequests, (std::vector<int32_t>{4, 3}));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(seven.array[i].GetData()[1], i);
    fake.readRequests.clear();
    Events ten(10);
    EXPECT_EQ(in->ReadEvents(ten.writable), 3);
    // Three messages are left. The first request for 4 returns 3, which does not end the loop; the
    // second returns none and does.
    EXPECT_EQ(fake.readRequests, (std::vector<int32_t>{4, 4})) << "stops at a read that returns nothing";
    EXPECT_EQ(ten.array[2].GetData()[1], 9);

    // An error keeps what was read before it.
    for (int i = 0; i < 10; ++i)
        fake.pending.push_back(Pm(0x80, 1, 1, 0, 0));
    fake.readRequests.clear();
    fake.readErrors = {2};
    // The 4 events are the first full buffer. The second read fails, and the count does not reveal
    // the error.
    EXPECT_EQ(in->ReadEvents(ten.writable), 4);
}

TEST_F(MIDISessionTest, ReadEventsOneAtATimeWithoutABuffer)
{
    std::unique_ptr<IMIDIInputSession> in(input.OpenInputSession(0, nullptr));
    for (int i = 0; i < 3; ++i)
        fake.pending.push_back(Pm(0xB0, 7, static_cast<unsigned>(i), 0, 0));
    Events five(5);
    EXPECT_EQ(in->ReadEvents(five.writable), 3);
    // A buffer size of 0 still reads, one event per request. The fourth request finds the queue
    // empty, so the fifth slot is never asked for.
    EXPECT_EQ(fake.readRequests, (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(MIDISessionTest, WritesInChunksOfTheBufferSize)
{
    std::unique_ptr<IMIDIOutputSession> out(output.OpenOutputSession(4096, nullptr, 0));
    Events events(10000);
    // Spreads the index over two 7-bit data bytes, so each event is distinct and a lost or swapped
    // one shows. Index 997 becomes 101 and 7, since 7 * 128 + 101 = 997.
    for (int i = 0; i < 10000; ++i) {
        unsigned char* b = events.array[i].GetMutableData();
        b[0] = 0x90;
        b[1] = static_cast<unsigned char>(i & 0x7F);
        b[2] = static_cast<unsigned char>((i >> 7) & 0x7F);
        events.array[i].SetTime(i * 0.001);
    }
    EXPECT_TRUE(out->ReceiveEvents(events.readable));
    // 10000 = 4096 + 4096 + 1808, the last chunk being a partial one.
    EXPECT_EQ(fake.writeSizes, (std::vector<int32_t>{4096, 4096, 1808}));
    ASSERT_EQ(fake.written.size(), 10000u);
    // A step of 997 samples all three chunks without checking each event.
    for (int i = 0; i < 10000; i += 997) {
        EXPECT_EQ(fake.written[i].message, 0x90 | ((i & 0x7F) << 8) | (((i >> 7) & 0x7F) << 16));
        EXPECT_EQ(fake.written[i].timestamp, i);
    }
    Events none(0);
    EXPECT_TRUE(out->ReceiveEvents(none.readable));
}

TEST_F(MIDISessionTest, RefusesRecordsLongerThanFourBytes)
{
    for (int bufferSize : {0, 4}) {
        fake.writeSizes.clear();
        fake.written.clear();
        std::unique_ptr<IMIDIOutputSession> out(output.OpenOutputSession(bufferSize, nullptr, 0));
        EXPECT_FALSE(out->ReceiveEvent(LongEvent()));
        EXPECT_TRUE(fake.writeSizes.empty());

        // Chunk-wise: the chunk holding the long record is not written, earlier ones are.
        LongEvent longEvent;
        CMIDIEvent shortEvent;
        // The long record is at index 5. Unbuffered, the five before it are already written. With
        // chunks of 4, the first chunk goes out and the second is refused whole, so the short
        // event at index 4 is not written either.
        std::vector<const IConstMIDIEvent*> list = {&shortEvent, &shortEvent, &shortEvent, &shortEvent,
                                                    &shortEvent, &longEvent,  &shortEvent};
        // Events can hold only CMIDIEvent, so this view over pointers lets the two record types
        // share one list.
        struct View : Vesk::Containers::IConstVector<IConstMIDIEvent> {
            std::vector<const IConstMIDIEvent*>* items;
            int GetCount() const override { return static_cast<int>(items->size()); }
            const IConstMIDIEvent& GetAt(int i) const override { return *(*items)[static_cast<size_t>(i)]; }
        } view;
        view.items = &list;
        EXPECT_FALSE(out->ReceiveEvents(view));
        EXPECT_EQ(fake.written.size(), bufferSize == 0 ? 5u : 4u) << bufferSize;
    }
}

TEST_F(MIDISessionTest, WriteErrorsStopTheRest)
{
    Events events(10);
    for (int bufferSize : {0, 4}) {
        fake.writeSizes.clear();
        fake.written.clear();
        fake.writeError = pmHostError;
        // Without the stop there would be ten writes unbuffered and three in chunks of 4. The
        // failing second write is itself logged, so both cases show 2.
        fake.failingWrite = 2;
        std::unique_ptr<IMIDIOutputSession> out(output.OpenOutputSession(bufferSize, nullptr, 0));
        EXPECT_FALSE(out->ReceiveEvents(events.readable));
        EXPECT_EQ(fake.writeSizes.size(), 2u) << bufferSize;
    }
}

TEST_F(MIDISessionTest, TimesComeFromTheProviderOrPortTime)
{
    FixedClock clock;
    clock.now = 12.5;
    std::unique_ptr<IMIDIInputSession> withClock(input.OpenInputSession(0, &clock));
    EXPECT_DOUBLE_EQ(withClock->GetTime(), 12.5);
    fake.clock = 2500;
    std::unique_ptr<IMIDIInputSession> withoutClock(input.OpenInputSession(0, nullptr));
    EXPECT_DOUBLE_EQ(withoutClock->GetTime(), 2.5);

    // The last entry is far beyond what a 32-bit millisecond count can hold and is clamped to
    // INT32_MAX instead of wrapping.
    const struct {
        double seconds;
        PmTimestamp ms;
    } stamps[] = {{1.2344, 1234}, {1.2346, 1235}, {0, 0}, {1e12, INT32_MAX}};
    for (const auto& s : stamps)
        EXPECT_EQ(CMIDISession::SecondsToTimestamp(s.seconds), s.ms) << s.seconds;
}

TEST_F(MIDISessionTest, ClosedSessionDoesNothing)
{
    // Constructed directly, not through a device, so no stream was opened for it.
    CMIDISession closed(fake, nullptr, 8, nullptr);
    CMIDIEvent e;
    Events events(4);
    // With a message waiting, the failed reads cannot be put down to an empty queue. PollInput
    // returns false for pending input too, so the empty request log is what shows that PortMidi
    // was not asked.
    fake.pending.push_back(Pm(0x90, 1, 1, 0, 0));
    EXPECT_EQ(closed.GetTime(), 0.0);
    EXPECT_FALSE(closed.PollInput());
    EXPECT_FALSE(closed.ReadEvent(e));
    EXPECT_EQ(closed.ReadEvents(events.writable), 0);
    EXPECT_FALSE(closed.ReceiveEvent(e));
    EXPECT_FALSE(closed.ReceiveEvents(events.readable));
    EXPECT_TRUE(fake.readRequests.empty());
    EXPECT_TRUE(fake.writeSizes.empty());
}

} // namespace
