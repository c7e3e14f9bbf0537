#pragma once

#include "audio/midi/IMIDITarget.h"
#include "platform/audiounit/AudioUnitTypes.h"

namespace VeskExt::AUPlugin {

// The core's MIDI output of one block towards the host's MIDI output callback: each event as a
// packet list of one packet on output 0, stamped with the block's sample time plus the event's
// offset. Made on the render thread for one block; allocates nothing.
class CAUMIDITarget : public Vesk::Audio::MIDI::IMIDITarget {
public:
    CAUMIDITarget(const Vesk::Platform::AU::AUMIDIOutputCallbackStruct& callback,
                  const Vesk::Platform::AU::AudioTimeStamp& renderTime);

    // False without a callback, or when the host refuses the event.
    bool ReceiveEvent(const Vesk::Audio::MIDI::IConstMIDIEvent& event) override;
    // In order, up to the first refusal.
    bool ReceiveEvents(const Vesk::Containers::IConstVector<Vesk::Audio::MIDI::IConstMIDIEvent>& events) override;

    // Sends raw bytes at a sample offset (the preset-selection messages).
    bool Send(const unsigned char* bytes, int size, double offset);

private:
    Vesk::Platform::AU::AUMIDIOutputCallbackStruct m_callback;
    double m_sampleTime;
};

} // namespace VeskExt::AUPlugin
