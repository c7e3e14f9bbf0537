#pragma once
#include "audio/midi/IMIDITarget.h"
#include "framework/core/core/Array.h"

namespace Vesk::Audio::MIDI {

// Forwards every event it receives to a list of other targets (not owned; null entries are
// skipped). The owner fills the list directly. No lock: the targets lock for themselves.
class CMIDITargetMux : public virtual IMIDITarget {
public:
    using TargetArray = Core::Array<IMIDITarget*>;

    CMIDITargetMux() = default;
    CMIDITargetMux(const CMIDITargetMux&) = delete;
    CMIDITargetMux& operator=(const CMIDITargetMux&) = delete;
    ~CMIDITargetMux() override = default;

    TargetArray& GetTargets() { return m_targets; }
    const TargetArray& GetTargets() const { return m_targets; }

    // Every target is called, also after one refused; true when all took the event.
    bool ReceiveEvent(const IConstMIDIEvent& event) override;
    bool ReceiveEvents(const Containers::IConstVector<IConstMIDIEvent>& events) override;

private:
    TargetArray m_targets;
};

} // namespace Vesk::Audio::MIDI
