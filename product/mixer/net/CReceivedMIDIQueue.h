#pragma once
#include <vector>

#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::IO::TCPIO {

// The received MIDI events of a receive state, in time order, timed from the read position.
// Events are kept against a running position instead of being moved back block after block, so
// what a block costs the reader depends on the events it delivers, never on how many wait. The
// producer appends whole blocks (a merge, bounded by the capacity); events further ahead than
// the horizon, and events beyond the capacity, are dropped. Not locked: the owner's lock guards
// it.
class CReceivedMIDIQueue {
public:
    // Set-up only (not while processing): room for capacity events; never shrinks.
    void Reserve(int capacity);
    // Producer thread: no allocation. Appends the events with their times increased by delay
    // (samples); those timed at or beyond horizon samples ahead, or not finite, are dropped.
    void Append(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events, double delay, double horizon) noexcept;

    // Audio thread: no allocation, no lock. Hands the events timed before n to target (when
    // given), timed from the read position; the number of such events.
    int Deliver(double n, MIDI::IMIDITarget* target) noexcept;
    // Audio thread: no allocation, no lock. Moves the read position n samples on and drops the
    // events now behind it.
    void Advance(double n) noexcept;
    // Audio thread: no allocation, no lock. Hands the events timed before n to target, timed
    // from outputOffset (each at outputOffset itself when atOnce: the samples they came with
    // are not played), then moves the read position n samples on; the number of such events.
    int Play(double n, double outputOffset, bool atOnce, MIDI::IMIDITarget* target) noexcept;
    // Any thread (under the owner's lock): no events; the position starts again.
    void Clear() noexcept;

    [[nodiscard]] int GetCount() const { return m_count; }
    [[nodiscard]] int GetCapacity() const { return m_limit; }

private:
    MIDI::CMIDIEvent& At(int i) { return m_ring[static_cast<size_t>((m_head + i) & m_mask)]; }
    void MergeIncoming(int k) noexcept;

    std::vector<MIDI::CMIDIEvent> m_ring;     // power-of-two size, events from m_head on
    std::vector<MIDI::CMIDIEvent> m_incoming; // a block's events, sorted before the merge
    MIDI::CBufferMIDITarget m_due;            // the events of one delivery, timed from the position
    int m_mask = 0;
    int m_limit = 0;
    int m_head = 0;
    int m_count = 0;
    double m_position = 0.0; // where the read position is, on the stored events' time line
};

} // namespace Vesk::Audio::IO::TCPIO
