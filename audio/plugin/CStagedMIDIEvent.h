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

    // Audio thread: no allocation, no lock. Stages size, time and message bytes (not the port)
    // and sets the changed mark.
    void Write(const MIDI::IConstMIDIEvent& event) noexcept;

    // Reading thread. When the changed mark is set: clears it, copies the staged size, time and
    // bytes into destination (its port is kept) and answers true; otherwise answers false.
    [[nodiscard]] bool TakeIfChanged(MIDI::IMIDIEvent& destination) noexcept;

    // Any thread: whether a staged event waits to be taken over.
    bool IsChanged() const noexcept { return m_changed.load(std::memory_order_acquire); }

private:
    void ReadStable(std::uint32_t& bytes, std::int32_t& size, double& time) const noexcept;

    // Odd while the writer is between its writes.
    std::atomic<std::uint32_t> m_sequence{0};
    // The four message bytes, first byte in the low eight bits.
    std::atomic<std::uint32_t> m_bytes{0};
    std::atomic<std::int32_t> m_size{3};
    std::atomic<double> m_time{0.0};
    std::atomic<bool> m_changed{false};
};

} // namespace Vesk::Audio::Plugin
