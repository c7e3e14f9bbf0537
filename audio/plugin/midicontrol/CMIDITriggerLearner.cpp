/*
 * Supplies the Learn step that CMIDILearnerBase runs for an action trigger, taking only note on
 * and control change messages.
 */
#include "audio/plugin/midicontrol/CMIDITriggerLearner.h"

#include "audio/midi/MIDIMessageFunctions.h"

namespace Vesk::Audio::Plugin {

CMIDITriggerLearner::CMIDITriggerLearner(IConstMIDICCMessage& message, IMIDIActionTriggerSetting& setting, bool stopAfterLearning)
    : CMIDILearnerBase(message, stopAfterLearning), m_setting(&setting)
{
}

void CMIDITriggerLearner::Learn(const IConstMIDICCMessage& message)
{
    const int kind = message.GetType();
    // Tested before any setter is called, so that a pitch bend, for example, does not even change
    // the channel.
    if (kind != MIDI::kNoteOn && kind != MIDI::kControlChange)
        return;
    m_setting->SetChannel(message.GetChannel());
    m_setting->SetType(kind == MIDI::kNoteOn ? IMIDIActionTriggerSetting::kNoteOn : IMIDIActionTriggerSetting::kCC);
    m_setting->SetNumber(message.GetNumber());
}

} // namespace Vesk::Audio::Plugin
