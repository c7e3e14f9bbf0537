#include "audio/plugin/CStagedMIDIEvent.h"

#include "audio/midi/CMIDIEvent.h"

namespace Vesk::Audio::Plugin {

namespace {

std::uint32_t PackBytes(const MIDI::IConstMIDIEvent& event) noexcept
{
    const unsigned char* data = event.GetData();
    if (data == nullptr)
        return 0;
    const int size = MIDI::ClampMIDISize(event.GetSize());
    std::uint32_t packed = 0;
    for (int i = 0; i < size; ++i)
        packed |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return packed;
}

void UnpackBytes(std::uint32_t packed, MIDI::IMIDIEvent& destination) noexcept
{
    unsigned char* data = destination.GetMutableData();
    if (data == nullptr)
        return;
    const int size = MIDI::ClampMIDISize(destination.GetSize());
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<unsigned char>(packed >> (8 * i));
}

} // namespace

void CStagedMIDIEvent::Write(const MIDI::IConstMIDIEvent& event) noexcept
{
    // A single writer: plain loads and stores of the count are enough, and on common hardware
    // the release orderings cost no locked instruction.
    const std::uint32_t sequence = m_sequence.load(std::memory_order_relaxed);
    m_sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    m_bytes.store(PackBytes(event), std::memory_order_relaxed);
    m_size.store(MIDI::ClampMIDISize(event.GetSize()), std::memory_order_relaxed);
    m_time.store(event.GetTime(), std::memory_order_relaxed);
    m_sequence.store(sequence + 2, std::memory_order_release);
    m_changed.store(true, std::memory_order_release);
}

bool CStagedMIDIEvent::TakeIfChanged(MIDI::IMIDIEvent& destination) noexcept
{
    if (!m_changed.exchange(false, std::memory_order_acq_rel))
        return false;
    std::uint32_t bytes = 0;
    std::int32_t size = 0;
    double time = 0.0;
    ReadStable(bytes, size, time);
    destination.SetSize(size);
    destination.SetTime(time);
    UnpackBytes(bytes, destination);
    return true;
}

void CStagedMIDIEvent::ReadStable(std::uint32_t& bytes, std::int32_t& size, double& time) const noexcept
{
    // The writer holds the count odd for a few stores only, so this loop ends at once in
    // practice; it never waits for a lock.
    for (;;) {
        const std::uint32_t before = m_sequence.load(std::memory_order_acquire);
        if ((before & 1U) != 0)
            continue;
        bytes = m_bytes.load(std::memory_order_relaxed);
        size = m_size.load(std::memory_order_relaxed);
        time = m_time.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) == before)
            return;
    }
}

} // namespace Vesk::Audio::Plugin
