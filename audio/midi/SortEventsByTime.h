#pragma once
#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::MIDI {

// Puts count records into ascending order of their times, in place and stably (records with
// equal times, such as the pieces of a System Exclusive run, keep their order), in O(n log n)
// and without touching the heap: the only memory is a cache of at most 512 records on the
// stack. Safe on the audio thread. Nothing happens for a null pointer or a count below 2.
// Records whose time is NaN go after all others, keeping their order among themselves.
void SortEventsByTime(CMIDIEvent* events, int count);

} // namespace Vesk::Audio::MIDI
