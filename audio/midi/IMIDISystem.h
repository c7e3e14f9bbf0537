#pragma once

#include "audio/midi/IMIDIDevice.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::MIDIIO {

// The standalone application's catalogue of MIDI devices, built once.
class IMIDISystem {
public:
    // Builds the lists unless already done; whether PortMidi is up.
    virtual bool Initialize() = 0;
    // Undoes Initialize (sessions must be gone first); true when PortMidi is down.
    virtual bool Terminate() = 0;
    virtual bool IsInitialized() const = 0;
    virtual Containers::IVector<IMIDIDevice>& GetDevices() = 0;
    virtual Containers::IVector<IMIDIDevice>& GetInputDevices() = 0;
    virtual Containers::IVector<IMIDIDevice>& GetOutputDevices() = 0;
    virtual ~IMIDISystem() = default;
};

// The process-wide MIDI system, created on first use (over the real PortMidi).
IMIDISystem& GetMIDISystem();

} // namespace Vesk::Audio::MIDIIO
