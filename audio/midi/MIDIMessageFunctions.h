#pragma once
#include "audio/midi/IMIDIEvent.h"

namespace Vesk::Audio::MIDI {

// Message kinds. Pitch bend precedes the two pressure kinds, which is not the order of the
// status nibbles.
enum EMIDIMessageKind {
    kNoteOff = 0,
    kNoteOn = 1,
    kControlChange = 2,
    kProgramChange = 3,
    kPitchBend = 4,
    kPolyPressure = 5,
    kChannelPressure = 6,
    kSysExStart = 7,
    kSysExEnd = 8,
    kClock = 9,
    kStart = 10,
    kSongPosition = 11,
    kContinue = 12,
    kStop = 13,
    kQuarterFrame = 14,
    kNone = 15
};

// The kind follows the status byte, whatever the length (producers give short messages
// length 3 too). Inside a System Exclusive run the first record is kSysExStart, a middle one
// kNone and the one that holds F7 kSysExEnd.
EMIDIMessageKind GetMessageKind(const IConstMIDIEvent& event);
// Rewrites the status byte; channel kinds keep the channel. Kinds outside 0..14 do nothing.
void SetMessageKind(IMIDIEvent& event, EMIDIMessageKind kind);
// 1-16 for channel messages; 0 for System Exclusive data and real-time messages.
int GetChannel(const IConstMIDIEvent& event);
// Channel 1-16 (17 wraps to 1); 0 or below changes nothing.
void SetChannel(IMIDIEvent& event, int channel);
// True when every message byte is a data byte, F0 or F7 (a piece of a System Exclusive run).
bool IsSysExData(const IConstMIDIEvent& event);
// Copies length, time and message bytes; the destination keeps its port.
void CopyEvent(const IConstMIDIEvent& source, IMIDIEvent& destination);
// Compares lengths and message bytes only (not time or port).
bool IsSameMessage(const IConstMIDIEvent& a, const IConstMIDIEvent& b);
// Zeroes the message bytes; the length stays.
void ClearMessageBytes(IMIDIEvent& event);

// Data bytes, masked to 7 bits. Getters answer -1 when the record has no data or its length
// does not cover the byte; setters then do nothing. None of them looks at the status byte.
int GetNoteNumber(const IConstMIDIEvent& event);
void SetNoteNumber(IMIDIEvent& event, int value);
int GetVelocity(const IConstMIDIEvent& event);
void SetVelocity(IMIDIEvent& event, int value);
int GetPolyPressure(const IConstMIDIEvent& event);
void SetPolyPressure(IMIDIEvent& event, int value);
int GetControllerNumber(const IConstMIDIEvent& event);
void SetControllerNumber(IMIDIEvent& event, int value);
int GetControllerValue(const IConstMIDIEvent& event);
void SetControllerValue(IMIDIEvent& event, int value);
int GetProgramNumber(const IConstMIDIEvent& event);
void SetProgramNumber(IMIDIEvent& event, int value);
int GetChannelPressure(const IConstMIDIEvent& event);
void SetChannelPressure(IMIDIEvent& event, int value);

// Fourteen-bit values: byte 1 the low seven bits, byte 2 the high seven bits.
// -8192..8191; 0 when the bytes are missing.
int GetPitchBend(const IConstMIDIEvent& event);
// Values outside -8192..8191 are not clamped.
void SetPitchBend(IMIDIEvent& event, int value);
// 0..16383 sixteenth notes; -1 when the bytes are missing.
int GetSongPosition(const IConstMIDIEvent& event);
void SetSongPosition(IMIDIEvent& event, int value);

} // namespace Vesk::Audio::MIDI
