#pragma once

#include "audio/midi/IMIDITarget.h"

namespace Vesk::Audio::DSP {

// A MIDI sink that swallows everything and reports success: what a bypassed filter writes its
// MIDI to while its input events go straight to the real output.
class CDummyMidiTarget : public MIDI::IMIDITarget {
public:
    bool ReceiveEvent(const MIDI::IConstMIDIEvent&) override { return true; }
    bool ReceiveEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>&) override { return true; }
};

} // namespace Vesk::Audio::DSP
