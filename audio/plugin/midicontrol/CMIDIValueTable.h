#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vesk::Audio::Plugin {

// MIDI values remembered per slot (a parameter on a channel), -1 for a slot never set. The slots
// lie on pages that come zeroed from the system and hold value + 1, so slots that are never set
// (most of them: a parameter under MIDI control is rare) cost no resident memory. Forgetting
// zeroes only the span written since, so it brings no untouched page in either. When the system
// gives no pages the slots live in a zeroed buffer of their own.
class CMIDIValueTable {
public:
    // Set-up only (not while processing).
    explicit CMIDIValueTable(std::size_t count);
    ~CMIDIValueTable();
    CMIDIValueTable(const CMIDIValueTable&) = delete;
    CMIDIValueTable& operator=(const CMIDIValueTable&) = delete;

    [[nodiscard]] std::size_t GetCount() const noexcept { return m_count; }
    // The value last set in the slot since the last Forget; -1 for none.
    [[nodiscard]] int Get(std::size_t slot) const noexcept { return static_cast<int>(m_slots[slot]) - 1; }
    // Audio thread: no allocation, no lock. Value -1 or more.
    void Set(std::size_t slot, int value) noexcept;
    // Audio thread: no allocation, no lock. Every slot reads -1 again.
    void Forget() noexcept;

private:
    std::size_t m_count;
    std::size_t m_mappedBytes = 0;
    std::unique_ptr<std::int32_t[]> m_fallback;
    std::int32_t* m_slots = nullptr;
    // The slots written since the last Forget lie in [m_writtenBegin, m_writtenEnd).
    std::size_t m_writtenBegin;
    std::size_t m_writtenEnd = 0;
};

} // namespace Vesk::Audio::Plugin
