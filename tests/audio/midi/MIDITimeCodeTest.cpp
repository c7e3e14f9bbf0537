/*
 * Drives GenerateMTC one block at a time from a scripted transport and compares the MIDI events it
 * sends, each recorded as hex bytes, an @ and the sample offset within the block. The fixture
 * generates at the current position and then moves a playing transport on, so a test sets a
 * position and reads one event list per Block call. The generator state lives through those calls,
 * so their number and order decide the expected offsets. Tempo announcements come first in a
 * block, then the full frame, then quarter frames.
 */
#include "audio/midi/MIDITimeCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/midi/MIDITestTransport.h"

namespace Vesk::Audio::MIDI {
namespace {

using Events = std::vector<std::string>;
using TestSupport::MIDI::CRecordingTarget;
using TestSupport::MIDI::CScriptedTransport;

// At 30 frames a second a frame lasts 1600 samples and a quarter frame 400. The offsets expected
// below follow from that spacing and the block length.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// The three user-bits messages of a tempo announcement, four events each.
const Events kBPM = {"F0 7F 7F 01", "02 04 00 04", "02 05 00 04", "0D 00 F7"};
const Events kTempo120 = {"F0 7F 7F 01", "02 03 0D 03", "01 03 02 03", "00 00 F7"};
const Events kPoint000 = {"F0 7F 7F 01", "02 02 0E 03", "00 03 00 03", "00 00 F7"};

Events Join(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Events At0(const Events& events)
{
    Events timed;
    for (const std::string& e : events)
        timed.push_back(e + "@0");
    return timed;
}

// Keeps state, transport and target together for one test. SetUp switches tempo announcements on;
// a test that wants them off, or a fresh start, initialises the state again itself.
class MIDITimeCodeTest : public ::testing::Test {
protected:
    void SetUp() override { InitMTCState(state, true); }

    Events Block(double lead = 0.0)
    {
        // The generator has to see the position at the start of the block. Moving the transport
        // first would shift every expected offset by 512 samples.
        GenerateMTC(state, target, &transport, kBlock, kRate, lead);
        // Seconds and sample position advance by the same time, so steady playing is no jump. A
        // stopped transport keeps both, and tests change them by hand to make a locate.
        if (transport.playing) {
            transport.samplePosition += kBlock;
            transport.seconds += kBlock / kRate;
        }
        return target.Take();
    }

    void StartAt(double seconds)
    {
        transport.seconds = seconds;
        transport.samplePosition = static_cast<std::int64_t>(seconds * kRate);
        transport.playing = true;
    }

    MTCState state;
    CScriptedTransport transport;
    CRecordingTarget target;
};

TEST_F(MIDITimeCodeTest, StartAtZero)
{
    StartAt(0.0);
    // Twelve announcement events, three for the full frame 00:00:00:00, then the first two quarter
    // frames, 400 samples apart.
    const Events expected =
        Join({At0(Join({kBPM, kTempo120, kPoint000})), {"F0 7F 7F 01@0", "01 60 00 00@0", "00 F7@0", "F1 00@0", "F1 10@400"}});
    EXPECT_EQ(expected, Block());
    // Quarter frames every 400 samples, pieces cycling: 800 -> 288, 1200 -> 176.
    EXPECT_EQ((Events{"F1 20@288"}), Block());
    EXPECT_EQ((Events{"F1 30@176"}), Block());
}

TEST_F(MIDITimeCodeTest, RoundingToTheNextSecondCarries)
{
    StartAt(0.0);
    // After 93 blocks the position is 93 * 512 = 47616. The quarter frame at 48000 is number 120
    // from the start, and 120 is a multiple of the eight pieces.
    for (int i = 0; i < 93; ++i)
        Block();
    // The quarter frame at 48000 samples (piece 0) lies 384 samples into this block; the host's
    // time is a hair early, so the frame count rounds up to 30: that is frame 0 of second 1.
    transport.seconds -= 1e-7;
    EXPECT_EQ((Events{"F1 00@384"}), Block());
    // Holds piece 1 at 48400. Piece 2 at 48800 lies 160 samples after the next block start, 48640,
    // and its low nibble proves that the carry reached the seconds.
    Block();
    EXPECT_EQ((Events{"F1 21@160"}), Block()); // piece 2: second 1
}

TEST_F(MIDITimeCodeTest, StartBetweenFrames)
{
    // 1.51 s: frame 15.3, so 00:00:01:16 is announced and falls 0.7 frame (1120 samples) later.
    StartAt(1.51);
    const Events first = Block();
    ASSERT_EQ(15u, first.size());
    // The first twelve events are the tempo announcement and are skipped. The full frame ends in
    // 10 hex, frame 16.
    EXPECT_EQ((Events{"F0 7F 7F 01@0", "01 60 00 01@0", "10 F7@0"}), Events(first.begin() + 12, first.end()));
    EXPECT_EQ((Events{}), Block());
    // Pieces at 1120, 1520, 1920 and 2320 samples: frames 16 (low nibble 0, bit 4 set),
    // then second 1.
    EXPECT_EQ((Events{"F1 00@96", "F1 11@496"}), Block());
    EXPECT_EQ((Events{"F1 21@384"}), Block());
    EXPECT_EQ((Events{"F1 30@272"}), Block());
}

TEST_F(MIDITimeCodeTest, FrameBoundaryCarriesIntoTheMinute)
{
    StartAt(59.99);
    // 59.99 * 30 = 1799.7 rounds up to frame 1800, which is minute 1, second 0, frame 0.
    const Events first = Block();
    // That frame falls 480 samples into this block, so a quarter frame may follow the fifteen
    // events. Hence the lower bound here and the slice that stops at 15.
    ASSERT_GE(first.size(), 15u);
    EXPECT_EQ((Events{"F0 7F 7F 01@0", "01 60 01 00@0", "00 F7@0"}), Events(first.begin() + 12, first.begin() + 15));
}

TEST_F(MIDITimeCodeTest, PreRollStartsAtZero)
{
    transport.seconds = -0.05; // 2400 samples before zero
    transport.samplePosition = -2400;
    transport.playing = true;
    // The full frame for zero is sent at once, although zero is still 2400 samples away; the
    // quarter frames wait until it is reached.
    const Events first = Block();
    EXPECT_EQ((Events{"F0 7F 7F 01@0", "01 60 00 00@0", "00 F7@0"}), Events(first.begin() + 12, first.end()));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((Events{}), Block()) << i;
    EXPECT_EQ((Events{"F1 00@352"}), Block()); // 2400 = 4 * 512 + 352
}

TEST_F(MIDITimeCodeTest, TempoAnnouncements)
{
    // Integer part and fraction each take three digits, padded with zeros: 90.1 is sent as "=090"
    // and ".100". A tempo of 1000 would need a fourth digit; it and 0 send nothing.
    struct Case {
        double tempo;
        bool sent;
        const char* integer;
        const char* fraction;
    };
    // Texts as nibbles: "=120" is 3D 31 32 30, ".500" 2E 35 30 30.
    const Case cases[] = {
        {120.5, true, "02 03 0D 03|01 03 02 03|00 00 F7", "02 02 0E 03|05 03 00 03|00 00 F7"},
        {90.0, true, "02 03 0D 03|00 03 09 03|00 00 F7", "02 02 0E 03|00 03 00 03|00 00 F7"},
        {90.1, true, "02 03 0D 03|00 03 09 03|00 00 F7", "02 02 0E 03|01 03 00 03|00 00 F7"},
        {1000.0, false, "", ""},
        {0.0, false, "", ""},
    };
    for (const Case& c : cases) {
        // A tempo already announced is not sent again, so each case needs a fresh state.
        InitMTCState(state, true);
        transport = CScriptedTransport();
        transport.tempo = c.tempo;
        const Events events = Block();
        if (!c.sent) {
            EXPECT_TRUE(events.empty()) << c.tempo;
            continue;
        }
        ASSERT_EQ(12u, events.size()) << c.tempo;
        // Joins the last three events of one announcement message without their "@0": four bytes
        // print as 11 characters, three bytes as 8. Message 0 is the same for every tempo and is
        // not compared here.
        auto text = [&](int message) {
            return events[message * 4 + 1].substr(0, 11) + "|" + events[message * 4 + 2].substr(0, 11) + "|" +
                   events[message * 4 + 3].substr(0, 8);
        };
        EXPECT_EQ(c.integer, text(1)) << c.tempo;
        EXPECT_EQ(c.fraction, text(2)) << c.tempo;
    }
    // Unchanged tempo while stopped: nothing; a tempo change alone: only the announcement.
    InitMTCState(state, true);
    transport = CScriptedTransport();
    Block();
    EXPECT_TRUE(Block().empty());
    transport.tempo = 121.0;
    EXPECT_EQ(12u, Block().size());
    // Without announcements nothing is sent for a tempo.
    InitMTCState(state, false);
    transport.tempo = 99.0;
    EXPECT_TRUE(Block().empty());
}

TEST_F(MIDITimeCodeTest, StopAndJump)
{
    StartAt(10.0);
    Block();
    Block();
    transport.playing = false;
    EXPECT_TRUE(Block().empty());
    EXPECT_TRUE(Block().empty());
    // A locate by more than a block while stopped: announcement and full frame, no quarter frames.
    transport.seconds = 20.0;
    transport.samplePosition = static_cast<std::int64_t>(20.0 * kRate);
    const Events located = Block();
    ASSERT_EQ(15u, located.size());
    // Index 13 follows the twelve announcement events and the head of the full frame; 14 hex is
    // second 20.
    EXPECT_EQ("01 60 00 14@0", located[13]);
    // A smaller move changes nothing.
    transport.samplePosition += 100;
    EXPECT_TRUE(Block().empty());
}

TEST_F(MIDITimeCodeTest, NoTransportAndNoAllocation)
{
    // An arbitrary marker: with no transport, or with a negative sample rate, the call must return
    // before it touches the phase.
    state.phase = 7.0;
    GenerateMTC(state, target, nullptr, kBlock, kRate, 0.0);
    GenerateMTC(state, target, &transport, kBlock, -1.0, 0.0);
    EXPECT_TRUE(target.events.empty());
    EXPECT_EQ(7.0, state.phase);

    // The recording target stores strings, which would count as allocations, so the count is taken
    // with a target that drops everything.
    class CDropTarget : public IMIDITarget {
    public:
        bool ReceiveEvent(const IConstMIDIEvent&) override { return true; }
        bool ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>&) override { return true; }
    } drop;
    StartAt(3.0);
    TestSupport::CAllocationCounter counter;
    for (int i = 0; i < 50; ++i) {
        transport.tempo = 100.0 + i; // an announcement every block
        GenerateMTC(state, drop, &transport, kBlock, kRate, 0.0);
    }
    EXPECT_EQ(0u, counter.GetCount());
}

} // namespace
} // namespace Vesk::Audio::MIDI
