#pragma once

#include <memory>

#include "audio/midi/IMIDIDevice.h"
#include "audio/midi/IPortMidiBackEnd.h"

namespace Vesk::Audio::MIDIIO {

// One open PortMidi stream, read as an input session or written as an output session. Events
// move through a transfer buffer allocated at opening, so reading and writing allocate
// nothing. No lock: one thread at a time reads (the audio thread) or writes (the engine's MIDI
// output thread).
class CMIDISession : public IMIDIInputSession, public IMIDIOutputSession {
public:
    // Takes the open stream. bufferSize events per PortMidi call (0: one at a time).
    CMIDISession(IPortMidiBackEnd& backEnd, PortMidiStream* stream, int bufferSize, System::ITimeProvider* timeProvider);
    // Closes the stream.
    ~CMIDISession() override;

    CMIDISession(const CMIDISession&) = delete;
    CMIDISession& operator=(const CMIDISession&) = delete;

    double GetTime() override;
    bool PollInput() override;
    bool ReadEvent(MIDI::IMIDIEvent& event) override;
    int ReadEvents(Containers::IVector<MIDI::IMIDIEvent>& events) override;
    // Records of more than 4 bytes are refused.
    bool ReceiveEvent(const MIDI::IConstMIDIEvent& event) override;
    bool ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events) override;
    bool IsAudioThreadOutput() override { return false; }

    // The time function handed to PortMidi: the provider's time in whole milliseconds.
    static PmTimestamp ProviderTime(void* timeProvider);

    // Conversions between PortMidi events and event records (times in seconds).
    static void ToRecord(const PmEvent& source, MIDI::IMIDIEvent& destination);
    // False for records longer than 4 bytes.
    static bool ToPortMidi(const MIDI::IConstMIDIEvent& source, PmEvent& destination);
    static PmTimestamp SecondsToTimestamp(double seconds);

private:
    IPortMidiBackEnd& m_backEnd;
    PortMidiStream* m_stream;
    int m_bufferSize;
    std::unique_ptr<PmEvent[]> m_buffer;
    System::ITimeProvider* m_timeProvider;
};

} // namespace Vesk::Audio::MIDIIO
