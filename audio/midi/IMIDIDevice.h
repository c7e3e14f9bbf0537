#pragma once

#include "audio/midi/IMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/system/ITimeProvider.h"

namespace Vesk::Audio::MIDIIO {

// An open MIDI source. Event times are seconds on the session's clock (GetTime).
class IMIDIInputSession : public virtual System::ITimeProvider {
public:
    // Device sessions: true when nothing is pending and there is no error.
    virtual bool PollInput() = 0;
    virtual bool ReadEvent(MIDI::IMIDIEvent& event) = 0;
    // Fills the first entries of events (sized by the caller); returns how many.
    virtual int ReadEvents(Containers::IVector<MIDI::IMIDIEvent>& events) = 0;
};

// An open MIDI destination: whatever it receives is sent.
class IMIDIOutputSession : public virtual System::ITimeProvider, public virtual MIDI::IMIDITarget {
public:
    // True when the session must be fed on the audio thread; otherwise the engine feeds it
    // from its MIDI output thread.
    virtual bool IsAudioThreadOutput() = 0;
};

// One MIDI port of the system (a device's source or destination, or both).
class IMIDIDevice {
public:
    // Null when the device has no information.
    virtual const char* GetName() const = 0;
    virtual const char* GetInterfaceName() const = 0;
    virtual int GetId() const = 0;
    virtual bool IsInput() const = 0;
    virtual bool IsOutput() const = 0;
    // bufferSize: events moved per call (0: one at a time). The time provider (not owned, may
    // be null) gives the clock of event times. The caller owns the session; null on failure.
    virtual IMIDIInputSession* OpenInputSession(int bufferSize, System::ITimeProvider* timeProvider) = 0;
    // latencyMs 0 sends at once and ignores event times.
    virtual IMIDIOutputSession* OpenOutputSession(int bufferSize, System::ITimeProvider* timeProvider, double latencyMs) = 0;
    // Sessions stay open.
    virtual ~IMIDIDevice() = default;
};

} // namespace Vesk::Audio::MIDIIO
