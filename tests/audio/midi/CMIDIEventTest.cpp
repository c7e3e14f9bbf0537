/*
 * Checks the four-byte MIDI record and the free functions that read and change it as a message.
 * Kind, channel, note, velocity and the 14-bit values are worked out from the bytes on each call,
 * so a change to a byte or to the size shows at once in the getters. Channels count from 1, and
 * clock, SysEx and data bytes give 0. Time and port travel beside the message and play no part in
 * comparing two.
 */
#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/MIDIMessageFunctions.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/support/midi/MIDITestEvents.h"

namespace Vesk::Audio::MIDI {
namespace {

using TestSupport::MIDI::MakeEvent;

// A record that claims more bytes than the inline four, as a foreign implementation might.
class CLyingEvent : public virtual IConstMIDIEvent {
public:
    int GetSize() const override { return 1000; }
    const unsigned char* GetData() const override { return m_bytes; }
    double GetTime() const override { return 2.5; }
    int GetPort() const override { return 7; }

private:
    unsigned char m_bytes[4] = {0xF0, 0x01, 0x02, 0x03};
};

TEST(CMIDIEventTest, DefaultRecordAndConversionToNoteOn)
{
    CMIDIEvent event;
    EXPECT_EQ(3, event.GetSize());
    EXPECT_EQ(0.0, event.GetTime());
    EXPECT_EQ(-1, event.GetPort());
    EXPECT_EQ(kNone, GetMessageKind(event));
    EXPECT_EQ(0, GetChannel(event));
    EXPECT_EQ(0, GetNoteNumber(event));
    EXPECT_EQ(0, GetVelocity(event));
    // Only the upper four bits change: status 0x00 becomes 0x90, and SetChannel(1) then writes 0
    // into the lower four.
    SetMessageKind(event, kNoteOn);
    SetChannel(event, 1);
    EXPECT_EQ(0x90, event.GetData()[0]);
    EXPECT_EQ(kNoteOn, GetMessageKind(event));
    EXPECT_EQ(1, GetChannel(event));
}

TEST(CMIDIEventTest, SizeIsClampedToTheInlineBytes)
{
    CMIDIEvent event;
    event.SetSize(9);
    EXPECT_EQ(4, event.GetSize());
    event.SetSize(-3);
    EXPECT_EQ(0, event.GetSize());

    const CLyingEvent lying;
    const CMIDIEvent copy(lying);
    EXPECT_EQ(4, copy.GetSize());
    EXPECT_EQ(2.5, copy.GetTime());
    EXPECT_EQ(7, copy.GetPort());
    // Loops driven by the length stop at the inline bytes.
    CMIDIEvent destination = MakeEvent({0x90}, 3, 0.0, 5);
    // Bytes, size and time are copied but the port is not: the destination keeps 5 although the
    // source reports 7.
    CopyEvent(lying, destination);
    EXPECT_EQ(4, destination.GetSize());
    EXPECT_EQ(5, destination.GetPort());
    EXPECT_EQ(0x03, destination.GetData()[3]);
    EXPECT_EQ(kSysExStart, GetMessageKind(lying));
    EXPECT_TRUE(IsSameMessage(lying, lying));
}

TEST(CMIDIEventTest, NoteOnBytes)
{
    CMIDIEvent event = MakeEvent({0x90, 0x3C, 0x64});
    EXPECT_EQ(kNoteOn, GetMessageKind(event));
    EXPECT_EQ(1, GetChannel(event));
    EXPECT_EQ(60, GetNoteNumber(event));
    EXPECT_EQ(100, GetVelocity(event));
    event.SetSize(2);
    // The velocity sits at index 2, outside a size of 2: reading gives -1 and the write below is
    // ignored, so the byte stays 0x64.
    EXPECT_EQ(-1, GetVelocity(event));
    SetVelocity(event, 5);
    EXPECT_EQ(0x64, event.GetData()[2]);
    SetNoteNumber(event, 0xFF);
    EXPECT_EQ(0x7F, event.GetData()[1]);
}

TEST(CMIDIEventTest, KindsOfStatusBytes)
{
    struct Case {
        int status;
        EMIDIMessageKind kind;
        int channel;
    };
    // Channel is the low four bits plus 1, so 0x85 gives 5 + 1 = 6. 0xF1, 0xF2 and 0xF9 follow the
    // same sum, while the other bytes from 0xF8 up listed here give 0. The third byte is 0 in each
    // event, so 0x9F stays a note-on even with velocity 0.
    const Case cases[] = {
        {0x85, kNoteOff, 6},       {0x9F, kNoteOn, 16},       {0xA0, kPolyPressure, 1},
        {0xB1, kControlChange, 2}, {0xC2, kProgramChange, 3}, {0xD3, kChannelPressure, 4},
        {0xE4, kPitchBend, 5},     {0xF1, kQuarterFrame, 2},  {0xF2, kSongPosition, 3},
        {0xF8, kClock, 0},         {0xF9, kNone, 10},         {0xFA, kStart, 0},
        {0xFB, kContinue, 0},      {0xFC, kStop, 0},          {0xFE, kNone, 0},
    };
    for (const Case& c : cases) {
        const CMIDIEvent event = MakeEvent({c.status, 0x10, 0x00});
        EXPECT_EQ(c.kind, GetMessageKind(event)) << std::hex << c.status;
        EXPECT_EQ(c.channel, GetChannel(event)) << std::hex << c.status;
    }
    CMIDIEvent event = MakeEvent({0x95, 1, 2});
    const EMIDIMessageKind kinds[] = {kNoteOff,   kNoteOn,       kControlChange,  kProgramChange,
                                      kPitchBend, kPolyPressure, kChannelPressure};
    const int bases[] = {0x80, 0x90, 0xB0, 0xC0, 0xE0, 0xA0, 0xD0};
    for (int i = 0; i < 7; ++i) {
        SetMessageKind(event, kinds[i]);
        EXPECT_EQ(bases[i] | 5, event.GetData()[0]);
    }
    // A system message has no channel bits, so the whole byte is replaced; kNone then leaves it as
    // it is.
    SetMessageKind(event, kQuarterFrame);
    EXPECT_EQ(0xF1, event.GetData()[0]);
    SetMessageKind(event, kNone);
    EXPECT_EQ(0xF1, event.GetData()[0]);
}

TEST(CMIDIEventTest, SysExRun)
{
    const CMIDIEvent run[] = {MakeEvent({0xF0, 0x43, 0x10, 0x4C}, 4), MakeEvent({0x00, 0x00, 0x7E, 0x00}, 4),
                              MakeEvent({0xF7, 0x00, 0x00, 0x00}, 4)};
    // The middle piece starts with a data byte and has no kind of its own, yet it still counts as
    // SysEx data.
    const EMIDIMessageKind kinds[] = {kSysExStart, kNone, kSysExEnd};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kinds[i], GetMessageKind(run[i]));
        EXPECT_TRUE(IsSysExData(run[i]));
        EXPECT_EQ(0, GetChannel(run[i]));
    }
    // F7 after a data byte ends the run too.
    EXPECT_EQ(kSysExEnd, GetMessageKind(MakeEvent({0x01, 0xF7}, 2)));
    // Here 0xF7 is at index 2, beyond the size of 2, so it is not seen.
    EXPECT_EQ(kNone, GetMessageKind(MakeEvent({0x01, 0x02, 0xF7}, 2)));
}

TEST(CMIDIEventTest, FourteenBitValues)
{
    EXPECT_EQ(0, GetPitchBend(MakeEvent({0xE0, 0x00, 0x40})));
    // 0x00 + 0x40 * 128 = 8192 as a plain position; pitch bend subtracts 8192, so its centre is 0.
    // The position getter does not look at the status byte.
    EXPECT_EQ(8192, GetSongPosition(MakeEvent({0xE0, 0x00, 0x40})));
    EXPECT_EQ(8191, GetPitchBend(MakeEvent({0xE0, 0x7F, 0x7F})));
    EXPECT_EQ(-8192, GetPitchBend(MakeEvent({0xE0, 0x00, 0x00})));
    // A missing high byte gives the centre for pitch bend, but -1 for a position, where 0 is a
    // valid value.
    EXPECT_EQ(0, GetPitchBend(MakeEvent({0xE0, 0x7F, 0x7F}, 2)));
    EXPECT_EQ(-1, GetSongPosition(MakeEvent({0xF2, 0x7F, 0x7F}, 2)));

    CMIDIEvent event = MakeEvent({0xE0});
    SetPitchBend(event, -8192);
    EXPECT_EQ(0x00, event.GetData()[1]);
    EXPECT_EQ(0x00, event.GetData()[2]);
    SetPitchBend(event, 8191);
    EXPECT_EQ(0x7F, event.GetData()[1]);
    EXPECT_EQ(0x7F, event.GetData()[2]);
    // 389 splits into 389 % 128 = 5 and 389 / 128 = 3.
    SetSongPosition(event, 5 + 3 * 128);
    EXPECT_EQ(5, event.GetData()[1]);
    EXPECT_EQ(3, event.GetData()[2]);
}

TEST(CMIDIEventTest, ChannelAndCopyRules)
{
    CMIDIEvent event = MakeEvent({0x94, 1, 2});
    // 17 is not clamped to 16 but gives channel 1, and neither does 0 wrap round to 16.
    SetChannel(event, 17);
    EXPECT_EQ(1, GetChannel(event));
    SetChannel(event, 0);
    EXPECT_EQ(1, GetChannel(event));

    const CMIDIEvent a = MakeEvent({0x90, 1, 2}, 3, 1.0, 1);
    const CMIDIEvent b = MakeEvent({0x90, 1, 2}, 3, 9.0, 4);
    EXPECT_TRUE(IsSameMessage(a, b));
    EXPECT_FALSE(IsSameMessage(a, MakeEvent({0x90, 1, 2}, 2)));
    EXPECT_FALSE(IsSameMessage(a, MakeEvent({0x90, 1, 3})));

    CMIDIEvent destination = MakeEvent({0}, 1, 0.0, 42);
    CopyEvent(a, destination);
    EXPECT_EQ(42, destination.GetPort());
    EXPECT_EQ(1.0, destination.GetTime());
    EXPECT_TRUE(IsSameMessage(a, destination));

    ClearMessageBytes(destination);
    EXPECT_EQ(3, destination.GetSize());
    EXPECT_EQ(0, destination.GetData()[0]);
}

} // namespace
} // namespace Vesk::Audio::MIDI
