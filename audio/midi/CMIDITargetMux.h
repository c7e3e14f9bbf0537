#pragma once
#include "audio/midi/IMIDITarget.h"
#include "framework/core/core/Array.h"

namespace Vesk::Audio::MIDI {

// Forwards every event it receives to a list of other targets (not owned; null entries are
// skipped). The owner fills the list directly. No lock: the targets lock for themselves.
class CMIDITargetMux : public virtual IMIDITarget {
public:
    using TargetArray = Core::Array<IMIDITarget*>;

    // Set-up only (not while processing).
    CMIDITargetMux() = default;
    CMIDITargetMux(const CMIDITargetMux&) = delete;
    CMIDITargetMux& operator=(const CMIDITargetMux&) = delete;
    ~CMIDITargetMux() override = default;

    // Filling the list: set-up, or on the audio thread within its capacity.
    // Audio thread: no allocation, no lock.
    TargetArray& GetTargets() { return m_targets; }
    // Audio thread: no allocation, no lock.
    const TargetArray& GetTargets() const { return m_targets; }

    // Every target is called, also after one refused; true when all took the event.
    // Audio thread: no allocation, no lock.
    bool ReceiveEvent(const IConstMIDIEvent& event) override;
    // Audio thread: no allocation, no lock.
    bool ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>& events) override;

private:
    TargetArray m_targets;
};

} // namespace Vesk::Audio::MIDI
