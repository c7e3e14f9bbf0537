#pragma once

#include <portmidi.h>

namespace Vesk::Audio::MIDIIO {

// The PortMidi calls that devices, sessions and the MIDI system make, behind one seam so
// that tests can stand a fake device in for the hardware. Same arguments and results as the
// PortMidi functions of the same names.
class IPortMidiBackEnd {
public:
    virtual PmError Initialize() = 0;
    virtual PmError Terminate() = 0;
    virtual int CountDevices() = 0;
    virtual const PmDeviceInfo* GetDeviceInfo(PmDeviceID id) = 0;
    virtual PmError OpenInput(PortMidiStream** stream, PmDeviceID id, int32_t bufferSize, PmTimeProcPtr timeProc,
                              void* timeInfo) = 0;
    virtual PmError OpenOutput(PortMidiStream** stream, PmDeviceID id, int32_t bufferSize, PmTimeProcPtr timeProc, void* timeInfo,
                               int32_t latency) = 0;
    virtual int Read(PortMidiStream* stream, PmEvent* buffer, int32_t length) = 0;
    virtual PmError Poll(PortMidiStream* stream) = 0;
    virtual PmError Write(PortMidiStream* stream, PmEvent* buffer, int32_t length) = 0;
    virtual PmError Close(PortMidiStream* stream) = 0;
    // The PortTime millisecond clock.
    virtual PmTimestamp Time() = 0;
    virtual ~IPortMidiBackEnd() = default;
};

} // namespace Vesk::Audio::MIDIIO
