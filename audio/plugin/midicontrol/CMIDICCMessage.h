#pragma once

#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/midicontrol/IMIDICCMessage.h"
#include "framework/core/system/CMTEventProvider.h"

namespace Vesk::Audio::Plugin {

// The last MIDI control message. The plug-in core writes it on the audio thread (one writer at
// a time); its two events are multi-thread providers whose listeners run on the writing thread,
// so a listener must neither allocate nor block (the timer proxy only stages a copy). Other
// threads read it through CConstMIDICCMessageTimerProxy, never directly.
class CMIDICCMessage : public virtual IMIDICCMessage {
public:
    // Three zero bytes, time 0, port -1.
    CMIDICCMessage() = default;
    CMIDICCMessage(const CMIDICCMessage&) = delete;
    CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;
    ~CMIDICCMessage() override = default;

    // Thread that writes the message.
    const MIDI::IConstMIDIEvent& GetEvent() const override { return m_event; }
    int GetType() const override;
    int GetChannel() const override;
    int GetNumber() const override;
    // Any thread (listener registration).
    Core::IEventProvider* GetChangedEventProvider() override { return &m_changedEvent; }
    Core::IEventProvider* GetReceivedEventProvider() override { return &m_receivedEvent; }

    // Thread that writes the message: no allocation. The events take their own locks, held
    // by other threads only while they register or remove a listener.
    void ReceiveEvent(const MIDI::IConstMIDIEvent& event) override { ReceiveEvent(event, false); }
    void SetType(int kind) override;
    void SetChannel(int channel) override;
    void SetNumber(int number) override;
    void CopyFrom(const IConstMIDICCMessage& message, bool force) override;
    void ReceiveEvent(const MIDI::IConstMIDIEvent& event, bool force) override;

protected:
    MIDI::CMIDIEvent m_event;

private:
    System::CMTEventProvider m_changedEvent;
    System::CMTEventProvider m_receivedEvent;
};

} // namespace Vesk::Audio::Plugin
