#pragma once
// The MIDI face of a unit in our base classes: the host's MIDI event and SysEx calls.
// Render thread.
#include "platform/audiounit/AudioUnitTypes.h"

namespace Vesk::Platform::AU {

class CAUMIDIBase {
public:
    virtual ~CAUMIDIBase() = default;

    // A channel message (status with its channel in the low four bits).
    OSStatus DispatchMIDIEvent(uint32_t status, uint32_t data1, uint32_t data2, uint32_t offset) noexcept;
    OSStatus DispatchSysEx(const uint8_t* data, uint32_t length) noexcept;

    // status without the channel, the channel 0 to 15.
    virtual OSStatus HandleMidiEvent(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2, uint32_t startFrame)
    {
        (void)status, (void)channel, (void)data1, (void)data2, (void)startFrame;
        return noErr;
    }
    virtual OSStatus HandleSysEx(const uint8_t* data, uint32_t length)
    {
        (void)data, (void)length;
        return noErr;
    }
};

} // namespace Vesk::Platform::AU
