#include "audio/midi/MIDIClock.h"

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

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

class MIDIClockTest : public ::testing::Test {
protected:
    void SetUp() override { InitMIDIClockState(state); }

    // Runs one block and moves a playing transport on by the block.
    Events Block(double lead = 0.0, int length = kBlock)
    {
        GenerateMIDIClock(state, target, &transport, length, kRate, lead);
        if (transport.playing)
            transport.ppq += transport.tempo * 4.0 / transport.denominator * length / (60.0 * kRate);
        return target.Take();
    }

    MIDIClockState state;
    CScriptedTransport transport;
    CRecordingTarget target;
};

TEST_F(MIDIClockTest, TicksCarryAcrossBlocks)
{
    EXPECT_EQ((Events{"F8 00 00@0"}), Block());
    EXPECT_EQ((Events{"F8 00 00@488"}), Block());
    EXPECT_EQ((Events{}), Block());
    EXPECT_EQ((Events{"F8 00 00@464"}), Block());
}

TEST_F(MIDIClockTest, DenominatorEightHalvesTheQuarterTempo)
{
    transport.denominator = 8;
    EXPECT_EQ((Events{"F8 00 00@0", "F8 00 00@2000", "F8 00 00@4000"}), Block(0.0, 4096));
    transport.denominator = 0;
    transport.tempo = 0.0;
    InitMIDIClockState(state);
    // No tempo: a tick every 2.5 seconds.
    EXPECT_EQ((Events{"F8 00 00@0", "F8 00 00@120000"}), Block(0.0, 200000));
}

TEST_F(MIDIClockTest, StartAnnouncesTheNextSixteenth)
{
    transport.ppq = 1.1;
    // First block after initialisation: the position differs from the prediction (0).
    EXPECT_EQ((Events{"FC 00 00@0", "F2 05 00@0", "F8 00 00@0"}), Block());
    EXPECT_EQ((Events{"F8 00 00@488"}), Block());
    transport.playing = true;
    // Position 1.25 is 0.15 quarter notes (3600 samples) away: the seventh block after this
    // one, at offset 16.
    EXPECT_EQ((Events{"F2 05 00@0"}), Block());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((Events{}), Block()) << i;
    EXPECT_EQ((Events{"FB 00 00@16", "F8 00 00@16"}), Block());
    EXPECT_EQ((Events{"F8 00 00@504"}), Block());
    EXPECT_EQ((Events{}), Block());
}

TEST_F(MIDIClockTest, StartOnASixteenthTicksAtOnce)
{
    for (double start : {2.0, 2.0025}) {
        InitMIDIClockState(state);
        transport.playing = false;
        transport.ppq = start;
        Block();
        Block();
        transport.playing = true;
        EXPECT_EQ((Events{"F2 08 00@0", "FB 00 00@0", "F8 00 00@0"}), Block()) << start;
    }
}

TEST_F(MIDIClockTest, LeadTimeMovesTheAnnouncedPosition)
{
    // 0.01 s at 120 quarter notes per minute is 0.02 quarter notes.
    transport.ppq = 1.23;
    Block(0.01);
    Block(0.01);
    transport.playing = true;
    EXPECT_EQ((Events{"F2 05 00@0", "FB 00 00@0", "F8 00 00@0"}), Block(0.01));

    InitMIDIClockState(state);
    transport.playing = false;
    transport.ppq = 1.23;
    Block();
    Block();
    transport.playing = true;
    EXPECT_EQ((Events{"F2 05 00@0", "FB 00 00@480", "F8 00 00@480"}), Block());
    // A new lead time while playing: stop, then a realigned start.
    const Events changed = Block(0.01);
    ASSERT_GE(changed.size(), 2u);
    EXPECT_EQ("FC 00 00@0", changed[0]);
    EXPECT_EQ("F2 06 00@0", changed[1]);
}

TEST_F(MIDIClockTest, JumpAndStop)
{
    transport.playing = true;
    Block();
    for (int i = 0; i < 3; ++i)
        Block();
    // A locate to 8 quarter notes while playing.
    transport.ppq = 8.0;
    Events jumped = Block();
    ASSERT_GE(jumped.size(), 2u);
    EXPECT_EQ("FC 00 00@0", jumped[0]);
    // The pending tick (952 samples ahead, 0.0397 quarter notes) lies past 8.0: the next
    // sixteenth is 8.25 (33), reached 6000 samples after the block start.
    EXPECT_EQ("F2 21 00@0", jumped[1]);
    // Continue comes with the first tick of the realigned clock, on the sixteenth announced.
    for (int i = 0; i < 16 && jumped.size() < 4; ++i) {
        const Events more = Block();
        jumped.insert(jumped.end(), more.begin(), more.end());
    }
    ASSERT_GE(jumped.size(), 4u);
    EXPECT_EQ(jumped[2].substr(0, 9), "FB 00 00@");
    EXPECT_EQ(jumped[3].substr(0, 9), "F8 00 00@");
    EXPECT_EQ("FB 00 00@368", jumped[2]); // 6000 = 11 * 512 + 368
    EXPECT_EQ("F8 00 00@368", jumped[3]);

    // Stop: stop at once, then the clocks go on at the tempo.
    transport.playing = false;
    const Events stopped = Block();
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ("FC 00 00@0", stopped[0]);
    for (std::size_t i = 1; i < stopped.size(); ++i)
        EXPECT_EQ("F8 00 00@", stopped[i].substr(0, 9));

    // A small locate while stopped sends nothing extra; a larger one stop and position.
    transport.ppq += 0.04;
    for (const std::string& e : Block())
        EXPECT_EQ("F8 00 00@", e.substr(0, 9));
    transport.ppq = 20.0;
    Block();
    transport.ppq = 20.06;
    const Events located = Block();
    ASSERT_GE(located.size(), 2u);
    EXPECT_EQ("FC 00 00@0", located[0]);
    EXPECT_EQ("F2 51 00@0", located[1]); // ceil(80.24 - 0.01) = 81
}

TEST_F(MIDIClockTest, TempoChangeKeepsThePendingTickOnItsBeat)
{
    transport.playing = true;
    transport.ppq = 0.0;
    EXPECT_EQ((Events{"F2 00 00@0", "FB 00 00@0", "F8 00 00@0"}), Block());
    // The next tick is due at 1/24 quarter note. The tempo doubles at 512 samples
    // (0.021333 quarter notes): the remaining 0.020333 quarter notes take 244 samples.
    transport.tempo = 240.0;
    EXPECT_EQ((Events{"F8 00 00@244"}), Block());
    EXPECT_EQ((Events{"F8 00 00@232"}), Block()); // then every 500 samples
}

TEST_F(MIDIClockTest, StoppedTransportWithLongBlocksIsNotAJump)
{
    transport.ppq = 4.0;
    Block(0.0, 4096);
    for (int i = 0; i < 4; ++i)
        for (const std::string& e : Block(0.0, 4096))
            EXPECT_EQ("F8 00 00@", e.substr(0, 9)) << i;
}

TEST_F(MIDIClockTest, TempoChangeDuringALocateAnnouncesTheNewPosition)
{
    transport.playing = true;
    for (int i = 0; i < 400; ++i)
        Block(); // about 8.5 quarter notes
    transport.ppq = 1.0;
    transport.tempo = 90.0;
    const Events located = Block();
    ASSERT_GE(located.size(), 2u);
    EXPECT_EQ("FC 00 00@0", located[0]);
    // The sixteenth after 1.0 (not the position before the locate, 8.5).
    EXPECT_EQ("F2 05 00@0", located[1]);
    // Ticks resume at 1.25, a quarter of a quarter note (8000 samples at 90) later.
    int ticks = 0;
    for (int i = 0; i < 16; ++i)
        for (const std::string& e : Block())
            ticks += e.rfind("F8", 0) == 0;
    EXPECT_GE(ticks, 1);
}

TEST_F(MIDIClockTest, NoTransportOrBadValues)
{
    state.phase = 3.0;
    GenerateMIDIClock(state, target, nullptr, kBlock, kRate, 0.0);
    GenerateMIDIClock(state, target, &transport, kBlock, 0.0, 0.0);
    EXPECT_TRUE(target.events.empty());
    EXPECT_EQ(3.0, state.phase);
    EXPECT_FALSE(state.playing);

    // A negative tempo is taken as none; the block ends with a bounded number of ticks.
    transport.tempo = -120.0;
    transport.playing = true;
    GenerateMIDIClock(state, target, &transport, kBlock, kRate, 0.0);
    EXPECT_LE(target.events.size(), 4u);
}

TEST_F(MIDIClockTest, AllocatesNothing)
{
    transport.playing = true;
    TestSupport::CAllocationCounter counter;
    class CDropTarget : public IMIDITarget {
    public:
        bool ReceiveEvent(const IConstMIDIEvent&) override { return true; }
        bool ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>&) override { return true; }
    } drop;
    for (int i = 0; i < 50; ++i)
        GenerateMIDIClock(state, drop, &transport, kBlock, kRate, 0.0);
    EXPECT_EQ(0u, counter.GetCount());
}

} // namespace
} // namespace Vesk::Audio::MIDI
