#pragma once

namespace Vesk::Audio::MIDI {

// Read face of a timed MIDI record: one short message (or one piece of a long one), its time
// in samples from the start of the block being processed, and the port it belongs to.
class IConstMIDIEvent {
public:
    // Number of valid message bytes (0 to 4 for records of this system).
    virtual int GetSize() const = 0;
    // The message bytes, status byte first; may be null for implementations without data.
    virtual const unsigned char* GetData() const = 0;
    virtual double GetTime() const = 0;
    // -1 means no port.
    virtual int GetPort() const = 0;
    virtual ~IConstMIDIEvent() = default;
};

// Write face of the same record.
class IMIDIEvent : public virtual IConstMIDIEvent {
public:
    virtual void SetSize(int size) = 0;
    virtual unsigned char* GetMutableData() = 0;
    virtual void SetTime(double time) = 0;
    virtual void SetPort(int port) = 0;
};

} // namespace Vesk::Audio::MIDI
