#pragma once
// The last MIDI control message that the plug-in core's MIDI control settings reacted to, as the
// user interface and MIDI learn see it: IConstMIDICCMessage reads it, IMIDICCMessage also
// writes it.

#include "audio/midi/IMIDIEvent.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::Audio::Plugin {

class IConstMIDICCMessage {
public:
    // The stored message. Read on the thread that writes the message.
    virtual const MIDI::IConstMIDIEvent& GetEvent() const = 0;
    // The message kind of the stored event (MIDI::EMIDIMessageKind).
    virtual int GetType() const = 0;
    // 1-16 for channel messages, 0 for system messages.
    virtual int GetChannel() const = 0;
    // Data byte 1 (controller or note number), 7 bits; -1 when the message is shorter.
    virtual int GetNumber() const = 0;
    // Fired when the stored message changes, on the thread that changed it.
    virtual Core::IEventProvider* GetChangedEventProvider() = 0;
    // Fired for every message handed in, on the thread that handed it in.
    virtual Core::IEventProvider* GetReceivedEventProvider() = 0;
    virtual ~IConstMIDICCMessage() = default;
};

class IMIDICCMessage : public virtual IConstMIDICCMessage {
public:
    // ReceiveEvent(event, false).
    virtual void ReceiveEvent(const MIDI::IConstMIDIEvent& event) = 0;
    // Each setter changes the stored message when the value differs (and fires changed), then
    // always fires received.
    virtual void SetType(int kind) = 0;
    virtual void SetChannel(int channel) = 0;
    virtual void SetNumber(int number) = 0;
    // ReceiveEvent(message.GetEvent(), force).
    virtual void CopyFrom(const IConstMIDICCMessage& message, bool force) = 0;
    // Stores a copy of the event when force is set or its size or bytes differ from the stored
    // one (time and port are not compared) and then fires changed; always fires received.
    virtual void ReceiveEvent(const MIDI::IConstMIDIEvent& event, bool force) = 0;
};

} // namespace Vesk::Audio::Plugin
