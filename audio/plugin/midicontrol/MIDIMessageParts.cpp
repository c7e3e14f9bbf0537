/*
 * Turns a parameter's MIDI value into one three-byte channel message, picked by setting type and
 * part index. A caller can count the part up from 0 until the answer is false: NRPN yields four
 * messages, 14-bit CC two and the other types handled here one. All of them are written by Fill,
 * which leaves the event's channel as it was.
 */
#include "audio/plugin/midicontrol/MIDIMessageParts.h"

namespace Vesk::Audio::Plugin {

namespace {

constexpr unsigned char kNoteOffStatus = 0x80;
constexpr unsigned char kNoteOnStatus = 0x90;
constexpr unsigned char kPolyPressureStatus = 0xA0;
constexpr unsigned char kControlChangeStatus = 0xB0;
constexpr unsigned char kChannelPressureStatus = 0xD0;
constexpr unsigned char kPitchBendStatus = 0xE0;

// The low four bits of the existing first byte are the channel and survive; only the high four
// come from status. The size is set before the data pointer is fetched, so three bytes are there
// to write.
void Fill(MIDI::IMIDIEvent& event, unsigned char status, int data1, int data2)
{
    if (event.GetSize() != 3)
        event.SetSize(3);
    unsigned char* data = event.GetMutableData();
    data[0] = static_cast<unsigned char>(status | (data[0] & 0x0F));
    data[1] = static_cast<unsigned char>(data1 & 0x7F);
    data[2] = static_cast<unsigned char>(data2 & 0x7F);
    event.SetTime(0.0);
}

bool BuildNRPNPart(int number, int value, MIDI::IMIDIEvent& event, int part)
{
    // The number (99, 98) goes before the value (6, 38), high half first, because a receiver
    // applies data entry to the parameter already selected. Number 300 and value 1000 give 99=2,
    // 98=44, 6=7, 38=104.
    static constexpr int kControllers[] = {99, 98, 6, 38};
    if (part < 0 || part > 3)
        return false;
    const int word = part < 2 ? number : value;
    const int data = part % 2 == 0 ? word / 128 : word % 128;
    Fill(event, kControlChangeStatus, kControllers[part], data);
    return true;
}

} // namespace

bool BuildMIDIMessagePart(int type, int number, int value, MIDI::IMIDIEvent& event, int part) noexcept
{
    if (type == IMIDICCSetting::kNRPN)
        return BuildNRPNPart(number, value, event, part);
    // The low seven bits travel on the controller 32 above the high one: number 7 with value 1000
    // sends 7=7 as part 0 and 39=104 as part 1.
    if (type == IMIDICCSetting::kCC14Bit && part == 1) {
        Fill(event, kControlChangeStatus, number + 32, value % 128);
        return true;
    }
    if (part != 0)
        return false;
    switch (type) {
    case IMIDICCSetting::kCC: Fill(event, kControlChangeStatus, number, value); return true;
    case IMIDICCSetting::kCC14Bit: Fill(event, kControlChangeStatus, number, value / 128); return true;
    case IMIDICCSetting::kNoteVelocity: Fill(event, kNoteOnStatus, number, value); return true;
    // The value acts as a switch here: 63 gives note off, 64 gives note on, and the velocity byte
    // is 127 either way.
    case IMIDICCSetting::kNoteOnOff: Fill(event, value >= 64 ? kNoteOnStatus : kNoteOffStatus, number, 127); return true;
    case IMIDICCSetting::kNote: Fill(event, value > 0 ? kNoteOnStatus : kNoteOffStatus, number, value); return true;
    case IMIDICCSetting::kPolyTouch: Fill(event, kPolyPressureStatus, number, value); return true;
    // Pitch bend sends its low half first, unlike the controller pairs: 8192 becomes 0, 64.
    case IMIDICCSetting::kPitchBend: Fill(event, kPitchBendStatus, value % 128, value / 128); return true;
    case IMIDICCSetting::kChannelTouch: Fill(event, kChannelPressureStatus, value, 0); return true;
    default: return false;
    }
}

} // namespace Vesk::Audio::Plugin
