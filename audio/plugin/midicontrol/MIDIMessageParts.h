#pragma once
// The MIDI messages that carry a parameter's MIDI value for a CC setting, part by part.

#include "audio/midi/IMIDIEvent.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"

namespace Vesk::Audio::Plugin {

// The largest MIDI value of a type: 16383 for 14-bit CC, NRPN and pitch bend, 127 otherwise.
[[nodiscard]] constexpr int GetMIDIRange(int type) noexcept
{
    return type == IMIDICCSetting::kCC14Bit || type == IMIDICCSetting::kNRPN || type == IMIDICCSetting::kPitchBend ? 16383 : 127;
}

// Any thread; no allocation. Fills part `part` (0 to 3) of the message that carries MIDI value
// `value` for a setting of `type` and `number`; false when the message has no such part. The
// event's channel is kept, its time becomes 0 and it holds three bytes (unused data bytes 0).
[[nodiscard]] bool BuildMIDIMessagePart(int type, int number, int value, MIDI::IMIDIEvent& event, int part) noexcept;

[[nodiscard]] inline bool BuildMIDIMessagePart(const IMIDICCSetting& setting, int value, MIDI::IMIDIEvent& event,
                                               int part) noexcept
{
    return BuildMIDIMessagePart(setting.GetType(), setting.GetNumber(), value, event, part);
}

} // namespace Vesk::Audio::Plugin
