#pragma once

#include <atomic>
#include <cstdint>

#include "audio/midi/IMIDIEvent.h"

namespace Vesk::Audio::Plugin {

// One MIDI event handed from a writing thread (the audio thread) to a reading thread (a GUI
// timer) without a lock: the writer never waits, allocates nothing and leaves a "changed" mark;
// the reader takes the latest event over once per mark. The fields are guarded by a sequence
// count, so the reader never sees half of one event and half of the next: it reads again when
// the writer was between two writes. One writer at a time (writers are serialised by their
// caller); one reader at a time.
class CStagedMIDIEvent {
public:
    CStagedMIDIEvent() = default;
    CStagedMIDIEvent(const CStagedMIDIEvent&) = delete;
    CStagedMIDIEvent& operator=(const CStagedMIDIEvent&) = delete;

    // Audio thread: no allocation, no lock. Stages size, time and message bytes (not the port).
    void Write(const MIDI::IConstMIDIEvent& event) noexcept;

    // Reading thread. When an event was staged since the last take: copies the staged size,
    // time and bytes into destination (its port is kept) and answers true; otherwise false.
    [[nodiscard]] bool TakeIfChanged(MIDI::IMIDIEvent& destination) noexcept;

    // Reading thread: whether a staged event waits to be taken over.
    bool IsChanged() const noexcept { return m_sequence.load(std::memory_order_acquire) != m_taken; }

private:
    // The count at which the event was read.
    std::uint32_t ReadStable(std::uint64_t& message, double& time) const noexcept;

    // Odd while the writer is between its writes.
    std::atomic<std::uint32_t> m_sequence{0};
    // The writer's own copy of the count (only the writer touches it).
    std::uint32_t m_writerSequence = 0;
    // The four message bytes in the low half, the size in the high half.
    std::atomic<std::uint64_t> m_message{std::uint64_t{3} << 32};
    std::atomic<double> m_time{0.0};
    // The count of the event the reader took last (only the reader touches it).
    std::uint32_t m_taken = 0;
};

} // namespace Vesk::Audio::Plugin
