#pragma once

#include "platform/aax/AaxBase.h"

namespace Vesk::Platform::Aax {

// One MIDI node of a component's context. Audio thread.
class IAaxMIDINode {
public:
    // What arrived for the block (an input node).
    [[nodiscard]] virtual const MidiStream* GetNodeBuffer() const = 0;
    // Sends one packet (an output node).
    virtual Result PostMIDIPacket(const MidiPacket& packet) = 0;
    virtual ~IAaxMIDINode() = default;
};

} // namespace Vesk::Platform::Aax
