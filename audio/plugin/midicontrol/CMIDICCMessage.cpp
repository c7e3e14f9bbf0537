/*
 * Reads and edits the held MIDI event through the MIDI helper functions. The write paths share one
 * order: on a difference they update m_event and fire "changed", and then they fire "received" in
 * either case, so a repeated message still counts as received.
 */
#include "audio/plugin/midicontrol/CMIDICCMessage.h"

#include "audio/midi/MIDIMessageFunctions.h"

namespace Vesk::Audio::Plugin {

int CMIDICCMessage::GetType() const
{
    return MIDI::GetMessageKind(m_event);
}

int CMIDICCMessage::GetChannel() const
{
    return MIDI::GetChannel(m_event);
}

int CMIDICCMessage::GetNumber() const
{
    return MIDI::GetControllerNumber(m_event);
}

void CMIDICCMessage::SetType(int kind)
{
    if (kind != GetType()) {
        MIDI::SetMessageKind(m_event, static_cast<MIDI::EMIDIMessageKind>(kind));
        m_changedEvent.Notify();
    }
    m_receivedEvent.Notify();
}

void CMIDICCMessage::SetChannel(int channel)
{
    if (channel != GetChannel()) {
        MIDI::SetChannel(m_event, channel);
        m_changedEvent.Notify();
    }
    m_receivedEvent.Notify();
}

void CMIDICCMessage::SetNumber(int number)
{
    if (number != GetNumber()) {
        MIDI::SetControllerNumber(m_event, number);
        m_changedEvent.Notify();
    }
    m_receivedEvent.Notify();
}

void CMIDICCMessage::CopyFrom(const IConstMIDICCMessage& message, bool force)
{
    ReceiveEvent(message.GetEvent(), force);
}

void CMIDICCMessage::ReceiveEvent(const MIDI::IConstMIDIEvent& event, bool force)
{
    // With force set the comparison is skipped, and an identical message is reported as changed
    // too.
    if (force || !MIDI::IsSameMessage(event, m_event)) {
        // Assigned before the notification, because listeners run inside Notify and read the new
        // event from here.
        m_event.Assign(event);
        m_changedEvent.Notify();
    }
    m_receivedEvent.Notify();
}

} // namespace Vesk::Audio::Plugin
