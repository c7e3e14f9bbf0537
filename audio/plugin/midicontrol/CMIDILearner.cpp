/*
 * Turns the watched message into a CC setting, with the kind of message choosing the type.
 * CMIDILearnerBase calls Learn for each change while learning is enabled. Kinds without a case
 * leave the setting as it is.
 */
#include "audio/plugin/midicontrol/CMIDILearner.h"

#include "audio/midi/MIDIMessageFunctions.h"

namespace Vesk::Audio::Plugin {

CMIDILearner::CMIDILearner(IConstMIDICCMessage& message, IMIDICCSetting& setting, bool stopAfterLearning)
    : CMIDILearnerBase(message, stopAfterLearning), m_setting(&setting)
{
}

void CMIDILearner::Learn(const IConstMIDICCMessage& message)
{
    IMIDICCSetting& setting = *m_setting;
    const int number = message.GetNumber();
    switch (message.GetType()) {
    case MIDI::kNoteOn:
        setting.SetChannel(message.GetChannel());
        // A setting already on kNoteOnOff or kNote keeps that type; any other becomes
        // kNoteVelocity. The type goes before the number, which is held to the range of the
        // current type.
        if (setting.GetType() != IMIDICCSetting::kNoteOnOff && setting.GetType() != IMIDICCSetting::kNote)
            setting.SetType(IMIDICCSetting::kNoteVelocity);
        setting.SetNumber(number);
        break;
    case MIDI::kControlChange:
        setting.SetChannel(message.GetChannel());
        // A 14-bit setting stays 14-bit, and either half of a pair teaches the same number:
        // controllers 7 and 39 both give 7.
        if (setting.GetType() == IMIDICCSetting::kCC14Bit) {
            // Controllers 32 to 63 carry the low bits of controllers 0 to 31.
            setting.SetNumber(number > 31 ? number - 32 : number);
        } else {
            setting.SetType(IMIDICCSetting::kCC);
            setting.SetNumber(number);
        }
        break;
    case MIDI::kPitchBend:
        setting.SetChannel(message.GetChannel());
        // Data byte 1 of a pitch bend is part of the bend value, not a number, so 0 is stored. In
        // channel pressure that byte is the pressure.
        setting.SetNumber(0);
        setting.SetType(IMIDICCSetting::kPitchBend);
        break;
    case MIDI::kPolyPressure:
        setting.SetChannel(message.GetChannel());
        setting.SetType(IMIDICCSetting::kPolyTouch);
        setting.SetNumber(number);
        break;
    case MIDI::kChannelPressure:
        setting.SetChannel(message.GetChannel());
        setting.SetNumber(0);
        setting.SetType(IMIDICCSetting::kChannelTouch);
        break;
    default: break;
    }
}

} // namespace Vesk::Audio::Plugin
