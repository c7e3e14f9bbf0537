/*
 * Interprets and edits the bytes of one MIDI record in place, without any state of its own. Each
 * call fetches the data pointer from the record again, and the data byte accessors check the
 * record's length before they touch a byte. The named getters and setters are thin wrappers that
 * fix a byte index, while pitch bend and song position split a value over bytes 1 and 2. The
 * length must therefore be set before a data byte is written, as the clock generator does with
 * SetSize(3) ahead of SetSongPosition; otherwise the write is dropped.
 */
#include "audio/midi/MIDIMessageFunctions.h"

#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::MIDI {

namespace {

// Every loop over message bytes is bounded by the four inline bytes, whatever length a
// record reports.
int MessageLength(const IConstMIDIEvent& event)
{
    return ClampMIDISize(event.GetSize());
}

// Index 2 needs a length of at least 3. The mask keeps real values in 0..127, so -1 can't be
// mistaken for one.
int GetDataByte(const IConstMIDIEvent& event, int index)
{
    const unsigned char* data = event.GetData();
    if (data == nullptr || MessageLength(event) < index + 1)
        return -1;
    return data[index] & 0x7F;
}

// Excess bits are dropped, not clamped: 128 is stored as 0 and -1 as 127.
void SetDataByte(IMIDIEvent& event, int index, int value)
{
    unsigned char* data = event.GetMutableData();
    if (data == nullptr || MessageLength(event) < index + 1)
        return;
    data[index] = static_cast<unsigned char>(value & 0x7F);
}

} // namespace

EMIDIMessageKind GetMessageKind(const IConstMIDIEvent& event)
{
    const unsigned char* data = event.GetData();
    if (data == nullptr)
        return kNone;
    const unsigned char status = data[0];
    // F0 and above stay out of this branch because their low nibble is part of the status, not a
    // channel. That leaves only nibble E for the default case.
    if (status >= 0x80 && status <= 0xEF) {
        switch (status >> 4) {
        case 0x8: return kNoteOff;
        case 0x9: return kNoteOn;
        case 0xA: return kPolyPressure;
        case 0xB: return kControlChange;
        case 0xC: return kProgramChange;
        case 0xD: return kChannelPressure;
        default: return kPitchBend;
        }
    }
    switch (status) {
    case 0xF0: return kSysExStart;
    case 0xF1: return kQuarterFrame;
    case 0xF2: return kSongPosition;
    case 0xF7: return kSysExEnd;
    case 0xF8: return kClock;
    case 0xFA: return kStart;
    case 0xFB: return kContinue;
    case 0xFC: return kStop;
    default: break;
    }
    // Reached when byte 0 is none of the statuses above, such as a data byte in the middle of a
    // System Exclusive run. The search starts at 1 because an F7 in byte 0 has already returned;
    // 12 34 F7 gives kSysExEnd, but F0 12 F7 has returned kSysExStart.
    const int length = MessageLength(event);
    for (int i = 1; i < length; ++i)
        if (data[i] == 0xF7)
            return kSysExEnd;
    return kNone;
}

void SetMessageKind(IMIDIEvent& event, EMIDIMessageKind kind)
{
    unsigned char* data = event.GetMutableData();
    if (data == nullptr || kind < kNoteOff || kind > kQuarterFrame)
        return;
    // Indexed by the kind's number, so the order must match EMIDIMessageKind: entry 4 is E0 (pitch
    // bend) and entry 5 is A0 (poly pressure).
    static constexpr unsigned char kStatus[] = {0x80, 0x90, 0xB0, 0xC0, 0xE0, 0xA0, 0xD0, 0xF0,
                                                0xF7, 0xF8, 0xFA, 0xF2, 0xFB, 0xFC, 0xF1};
    // Relies on the channel kinds being numbered first, up to kChannelPressure. Status 93 set to
    // kControlChange becomes B3.
    if (kind <= kChannelPressure)
        data[0] = static_cast<unsigned char>((data[0] & 0x0F) | kStatus[kind]);
    else
        data[0] = kStatus[kind];
}

bool IsSysExData(const IConstMIDIEvent& event)
{
    const unsigned char* data = event.GetData();
    const int length = MessageLength(event);
    if (data == nullptr || length < 1)
        return false;
    for (int i = 0; i < length; ++i)
        if (data[i] >= 0x80 && data[i] != 0xF0 && data[i] != 0xF7)
            return false;
    return true;
}

int GetChannel(const IConstMIDIEvent& event)
{
    const unsigned char* data = event.GetData();
    // System Exclusive has to be ruled out first: the low nibble of F0 would otherwise read as
    // channel 1.
    if (data == nullptr || IsSysExData(event))
        return 0;
    const unsigned char status = data[0];
    if (MessageLength(event) >= 1 && (status == 0xF8 || status >= 0xFA))
        return 0;
    return (status & 0x0F) + 1;
}

void SetChannel(IMIDIEvent& event, int channel)
{
    unsigned char* data = event.GetMutableData();
    if (channel < 1 || data == nullptr)
        return;
    data[0] = static_cast<unsigned char>((data[0] & 0xF0) | ((channel - 1) & 0x0F));
}

void CopyEvent(const IConstMIDIEvent& source, IMIDIEvent& destination)
{
    // The clamped length is what the destination gets, and it is set along with the time even when
    // either side has no bytes to copy.
    const int length = MessageLength(source);
    destination.SetSize(length);
    destination.SetTime(source.GetTime());
    const unsigned char* from = source.GetData();
    unsigned char* to = destination.GetMutableData();
    if (from == nullptr || to == nullptr)
        return;
    for (int i = 0; i < length; ++i)
        to[i] = from[i];
}

bool IsSameMessage(const IConstMIDIEvent& a, const IConstMIDIEvent& b)
{
    // Reported sizes are compared before clamping, so 5 and 6 differ even if the four bytes agree.
    // Equal sizes without bytes to compare count as the same.
    if (a.GetSize() != b.GetSize())
        return false;
    const int length = MessageLength(a);
    const unsigned char* x = a.GetData();
    const unsigned char* y = b.GetData();
    if (length < 1 || x == nullptr || y == nullptr)
        return true;
    for (int i = 0; i < length; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

void ClearMessageBytes(IMIDIEvent& event)
{
    unsigned char* data = event.GetMutableData();
    const int length = MessageLength(event);
    if (data == nullptr || length <= 0)
        return;
    for (int i = 0; i < length; ++i)
        data[i] = 0;
}

int GetNoteNumber(const IConstMIDIEvent& event)
{
    return GetDataByte(event, 1);
}
void SetNoteNumber(IMIDIEvent& event, int value)
{
    SetDataByte(event, 1, value);
}
int GetVelocity(const IConstMIDIEvent& event)
{
    return GetDataByte(event, 2);
}
void SetVelocity(IMIDIEvent& event, int value)
{
    SetDataByte(event, 2, value);
}
int GetPolyPressure(const IConstMIDIEvent& event)
{
    return GetDataByte(event, 2);
}
void SetPolyPressure(IMIDIEvent& event, int value)
{
    SetDataByte(event, 2, value);
}
int GetControllerNumber(const IConstMIDIEvent& event)
{
    return GetDataByte(event, 1);
}
void SetControllerNumber(IMIDIEvent& event, int value)
{
    SetDataByte(event, 1, value);
}
int GetControllerValue(const IConstMIDIEvent& event)
{
    return GetDataByte(event, 2);
}
void SetControllerValue(IMIDIEvent& event, int value)
{
    SetDataByte(event, 2, value);
}
int GetProgramNumber(const IConstMIDIEvent& event)
{
    return GetDataByte(event, 1);
}
void SetProgramNumber(IMIDIEvent& event, int value)
{
    SetDataByte(event, 1, value);
}
int GetChannelPressure(const IConstMIDIEvent& event)
{
    return GetDataByte(event, 1);
}
void SetChannelPressure(IMIDIEvent& event, int value)
{
    SetDataByte(event, 1, value);
}

int GetPitchBend(const IConstMIDIEvent& event)
{
    const unsigned char* data = event.GetData();
    if (data == nullptr || MessageLength(event) < 3)
        return 0;
    // Bytes 00 40 give 64 * 128 - 8192 = 0, the centre.
    return ((data[2] & 0x7F) * 128 + (data[1] & 0x7F)) - 8192;
}

void SetPitchBend(IMIDIEvent& event, int value)
{
    unsigned char* data = event.GetMutableData();
    if (data == nullptr || MessageLength(event) < 3)
        return;
    // The offset of 8192 is a multiple of 128, so it leaves the low seven bits alone. For -1 the
    // bytes are 127 and 8191 / 128 = 63, which read back as -1.
    data[1] = static_cast<unsigned char>(value & 0x7F);
    // Computed in 64 bits so that no int value overflows on its way to the mask.
    data[2] = static_cast<unsigned char>(((static_cast<long long>(value) + 8192) / 128) & 0x7F);
}

int GetSongPosition(const IConstMIDIEvent& event)
{
    const unsigned char* data = event.GetData();
    if (data == nullptr || MessageLength(event) < 3)
        return -1;
    return (data[2] & 0x7F) * 128 + (data[1] & 0x7F);
}

void SetSongPosition(IMIDIEvent& event, int value)
{
    unsigned char* data = event.GetMutableData();
    if (data == nullptr || MessageLength(event) < 3)
        return;
    // Unsigned, so the shift is well defined for negative values too. 1000 splits into 104 and 7;
    // 16384 wraps to 0, and the clock's saturated 2147483647 is sent as 16383.
    const unsigned int bits = static_cast<unsigned int>(value);
    data[1] = static_cast<unsigned char>(bits & 0x7F);
    data[2] = static_cast<unsigned char>((bits >> 7) & 0x7F);
}

} // namespace Vesk::Audio::MIDI
