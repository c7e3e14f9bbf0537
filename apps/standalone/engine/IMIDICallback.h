#pragma once

#include <cstdint>

#include "audio/midi/IMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"
#include "framework/core/containers/IVector.h"

namespace VeskExt::StandAlonePlugin {

// What the audio callback asks of the engine in every block: react to the block's MIDI input
// (tap tempo, transport control, incoming sync) and add outgoing sync to its MIDI output.
class IMIDICallback {
public:
    // events: offsets in samples within the block; inputTime: seconds on the session clock.
    // Audio thread: no allocation, no lock.
    virtual void OnMIDIInput(const Vesk::Containers::IConstVector<Vesk::Audio::MIDI::IConstMIDIEvent>& events, int32_t frames,
                             double inputTime) noexcept = 0;
    // Audio thread: no allocation, no lock.
    virtual void SendSync(Vesk::Audio::MIDI::IMIDITarget& output, int32_t frames) noexcept = 0;
    virtual ~IMIDICallback() = default;
};

} // namespace VeskExt::StandAlonePlugin
