#pragma once

namespace Vesk::Audio::MIDIIO {

class IMIDIDevice;

// Where the MIDI system finds the network MIDI devices: one per network audio device of the
// "Network Audio" subsystem, which implements this.
class INetworkMIDIDeviceSource {
public:
    virtual int GetNetworkDeviceCount() = 0;
    // A new device over network audio device index; the caller owns it. Null when there is none.
    virtual IMIDIDevice* CreateNetworkMIDIDevice(int index) = 0;
    virtual ~INetworkMIDIDeviceSource() = default;
};

} // namespace Vesk::Audio::MIDIIO
