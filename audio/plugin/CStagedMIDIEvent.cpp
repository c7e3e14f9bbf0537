#include "audio/plugin/CStagedMIDIEvent.h"

#include <cstring>

#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::Plugin {

namespace {

// The four inline bytes travel as one word. Like CMIDIEvent::Assign, this reads the first four
// bytes of any record (every record of this system holds four).
std::uint32_t PackBytes(const unsigned char* data) noexcept
{
    std::uint32_t packed = 0;
    if (data != nullptr)
        std::memcpy(&packed, data, sizeof packed);
    return packed;
}

void UnpackBytes(std::uint32_t packed, MIDI::IMIDIEvent& destination) noexcept
{
    unsigned char* data = destination.GetMutableData();
    if (data != nullptr)
        std::memcpy(data, &packed, sizeof packed);
}

} // namespace

void CStagedMIDIEvent::Write(const MIDI::IConstMIDIEvent& event) noexcept
{
    // The event is read before the count turns odd, so the reader's retry window stays a few
    // stores wide. A single writer keeps its own copy of the count, and on common hardware
    // the release orderings cost no locked instruction.
    const std::uint64_t size = static_cast<std::uint32_t>(MIDI::ClampMIDISize(event.GetSize()));
    const std::uint64_t message = PackBytes(event.GetData()) | (size << 32);
    const double time = event.GetTime();
    // Release stores of the fields: a reader that sees either new field also sees the odd count.
    m_sequence.store(++m_writerSequence, std::memory_order_relaxed);
    m_message.store(message, std::memory_order_release);
    m_time.store(time, std::memory_order_release);
    m_sequence.store(++m_writerSequence, std::memory_order_release);
}

bool CStagedMIDIEvent::TakeIfChanged(MIDI::IMIDIEvent& destination) noexcept
{
    if (!IsChanged())
        return false;
    std::uint64_t message = 0;
    double time = 0.0;
    m_taken = ReadStable(message, time);
    destination.SetSize(static_cast<int>(message >> 32));
    destination.SetTime(time);
    UnpackBytes(static_cast<std::uint32_t>(message), destination);
    return true;
}

std::uint32_t CStagedMIDIEvent::ReadStable(std::uint64_t& message, double& time) const noexcept
{
    // The writer holds the count odd for two stores only, so this loop ends at once in
    // practice; it never waits for a lock.
    for (;;) {
        const std::uint32_t before = m_sequence.load(std::memory_order_acquire);
        if ((before & 1U) != 0)
            continue;
        // Acquire loads keep the second look at the count after them.
        message = m_message.load(std::memory_order_acquire);
        time = m_time.load(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) == before)
            return before;
    }
}

} // namespace Vesk::Audio::Plugin
