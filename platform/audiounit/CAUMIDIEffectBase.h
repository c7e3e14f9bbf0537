#pragma once
// An effect unit with a MIDI face in our base classes: the bypass property and in-place
// processing of an effect, and the MIDI calls of CAUMIDIBase.
#include "platform/audiounit/CAUBase.h"
#include "platform/audiounit/CAUMIDIBase.h"

namespace Vesk::Platform::AU {

class CAUMIDIEffectBase : public CAUBase, public CAUMIDIBase {
public:
    CAUMIDIEffectBase(AudioComponentInstance instance, const AudioComponentDescription& description, bool inPlace);

    CAUMIDIBase* GetMIDIBase() override { return this; }

    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t& size,
                             bool& writable) override;
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* data,
                         uint32_t size) override;
    OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* data,
                         uint32_t size) override;

    // The bypass property's state.
    [[nodiscard]] bool ShouldBypassEffect() const { return m_bypass; }
    virtual void SetBypassEffect(bool bypass) { m_bypass = bypass; }
    [[nodiscard]] bool ProcessesInPlace() const { return m_inPlace; }
    void SetProcessesInPlace(bool inPlace) { m_inPlace = inPlace; }

private:
    bool m_bypass = false;
    bool m_inPlace;
};

} // namespace Vesk::Platform::AU
