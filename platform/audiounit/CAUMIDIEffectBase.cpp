/*
 * Passes the host's MIDI calls to the virtual handlers and adds two global switches, bypass and
 * in-place processing, to the base unit's properties. Both dispatchers run inside GuardedCall, so
 * an exception from a handler becomes a status code. The three property methods test for the same
 * two ids in the global scope and hand everything else to CAUBase, so another switch has to be
 * added to all three.
 */
#include "platform/audiounit/CAUMIDIEffectBase.h"

#include <cstring>

#include "platform/audiounit/CAUError.h"

namespace Vesk::Platform::AU {

OSStatus CAUMIDIBase::DispatchMIDIEvent(uint32_t status, uint32_t data1, uint32_t data2, uint32_t offset) noexcept
{
    return GuardedCall([&] {
        // A status of 0x93 arrives as 0x90 on channel 3; the data values keep their low eight
        // bits.
        return HandleMidiEvent(static_cast<uint8_t>(status & 0xF0u), static_cast<uint8_t>(status & 0x0Fu),
                               static_cast<uint8_t>(data1), static_cast<uint8_t>(data2), offset);
    });
}

OSStatus CAUMIDIBase::DispatchSysEx(const uint8_t* data, uint32_t length) noexcept
{
    return GuardedCall([&] { return HandleSysEx(data, length); });
}

CAUMIDIEffectBase::CAUMIDIEffectBase(AudioComponentInstance instance, const AudioComponentDescription& description, bool inPlace)
    : CAUBase(instance, description, 1, 1), m_inPlace(inPlace)
{
}

OSStatus CAUMIDIEffectBase::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                            uint32_t& size, bool& writable)
{
    if (scope == kAudioUnitScope_Global &&
        (id == kAudioUnitProperty_BypassEffect || id == kAudioUnitProperty_InPlaceProcessing)) {
        size = sizeof(uint32_t);
        writable = true;
        return noErr;
    }
    return CAUBase::GetPropertyInfo(id, scope, element, size, writable);
}

OSStatus CAUMIDIEffectBase::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* data,
                                        uint32_t size)
{
    if (scope == kAudioUnitScope_Global &&
        (id == kAudioUnitProperty_BypassEffect || id == kAudioUnitProperty_InPlaceProcessing)) {
        const uint32_t value = (id == kAudioUnitProperty_BypassEffect ? m_bypass : m_inPlace) ? 1u : 0u;
        std::memcpy(data, &value, sizeof value);
        return noErr;
    }
    return CAUBase::GetProperty(id, scope, element, data, size);
}

OSStatus CAUMIDIEffectBase::SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* data,
                                        uint32_t size)
{
    if (scope == kAudioUnitScope_Global &&
        (id == kAudioUnitProperty_BypassEffect || id == kAudioUnitProperty_InPlaceProcessing)) {
        uint32_t value = 0;
        // Size is checked before the copy, so a short value is refused with the switch unchanged.
        if (data == nullptr || size < sizeof value)
            return kAudioUnitErr_InvalidPropertyValue;
        std::memcpy(&value, data, sizeof value);
        if (id == kAudioUnitProperty_InPlaceProcessing) {
            m_inPlace = value != 0;
            return noErr;
        }
        const bool bypass = value != 0;
        // Setting the current value again does nothing, which spares the running state a needless
        // reset.
        if (bypass != m_bypass) {
            // Reset runs on entering bypass, not on leaving it, and before the switch is made. Its
            // result is dropped, so a failed reset does not stop the bypass.
            if (bypass)
                (void)Reset(kAudioUnitScope_Global, 0);
            SetBypassEffect(bypass);
        }
        return noErr;
    }
    return CAUBase::SetProperty(id, scope, element, data, size);
}

} // namespace Vesk::Platform::AU
