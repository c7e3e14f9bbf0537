#pragma once

#include "audio/midi/IMIDITarget.h"
#include "platform/aax/IAaxMIDINode.h"

namespace VeskExt::AAXPlugin {

// The core's MIDI output as packets of a host MIDI node (null: every event refused). An event
// longer than four bytes is cut to four. Audio thread; built for one block.
class CAAXMIDITarget : public Vesk::Audio::MIDI::IMIDITarget {
public:
    explicit CAAXMIDITarget(Vesk::Platform::Aax::IAaxMIDINode* node) : m_node(node) {}

    // Where the core's current slice starts in the host's block: added to every event's time.
    void SetTimeOffset(int samples) { m_offset = samples; }

    bool ReceiveEvent(const Vesk::Audio::MIDI::IConstMIDIEvent& event) override;
    // In order, stopping at the first refusal; an empty list is accepted.
    bool ReceiveEvents(const Vesk::Containers::IConstVector<Vesk::Audio::MIDI::IConstMIDIEvent>& events) override;

private:
    Vesk::Platform::Aax::IAaxMIDINode* m_node;
    int m_offset = 0;
};

} // namespace VeskExt::AAXPlugin
