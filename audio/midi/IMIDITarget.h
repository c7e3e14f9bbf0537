#pragma once
#include "audio/midi/IMIDIEvent.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::MIDI {

// The receiving end of every MIDI connection. The result tells whether the target took
// every event it was given. A target fed from several threads guards itself (as a router
// port does with its lock).
class IMIDITarget {
public:
    // Any thread.
    virtual bool ReceiveEvent(const IConstMIDIEvent& event) = 0;
    // Any thread.
    virtual bool ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>& events) = 0;
    virtual ~IMIDITarget() = default;
};

} // namespace Vesk::Audio::MIDI
