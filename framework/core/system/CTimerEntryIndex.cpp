/*
 * Maps a command pointer to the position of its first list entry and an entry count, using linear
 * probing in a power-of-two array. Lookups go through Probe, which stops at the command or at a
 * free slot, so the table must keep a free slot. Add ensures that by growing first, and Erase
 * closes gaps so that probe runs stay unbroken.
 */
#include "framework/core/system/CTimerEntryIndex.h"

#include "framework/core/core/VeskAssert.h"

namespace Vesk::System {

namespace {

constexpr std::size_t kInitialSlots = 16;

} // namespace

std::size_t CTimerEntryIndex::Home(const Core::ICommand* command) const
{
    // Fibonacci hashing: the high bits of the product mix every bit of the address.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(command) * 0x9E3779B97F4A7C15ull) >> m_shift);
}

std::size_t CTimerEntryIndex::Probe(const Core::ICommand* command) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = Home(command);
    while (m_slots[at].command != nullptr && m_slots[at].command != command)
        at = (at + 1) & mask;
    return at;
}

void CTimerEntryIndex::Add(const Core::ICommand* command, uint32_t position)
{
    VESK_ASSERT(command != nullptr);
    // With 16 slots eight commands fit; the ninth gives 18 > 16 and doubles the table. An empty
    // table grows here too, before Probe needs a slot.
    if ((m_used + 1) * 2 > m_slots.size())
        Grow();
    Slot& slot = m_slots[Probe(command)];
    if (slot.command == command) {
        ++slot.count;
        return;
    }
    slot = Slot{command, position, 1};
    ++m_used;
}

uint32_t CTimerEntryIndex::FirstOf(const Core::ICommand* command) const
{
    // Before the first Add there are no slots to probe.
    if (m_used == 0)
        return kNone;
    const Slot& slot = m_slots[Probe(command)];
    return slot.command == command ? slot.first : kNone;
}

uint32_t CTimerEntryIndex::CountOf(const Core::ICommand* command) const
{
    if (m_used == 0)
        return 0;
    const Slot& slot = m_slots[Probe(command)];
    return slot.command == command ? slot.count : 0;
}

void CTimerEntryIndex::RemoveFirst(const Core::ICommand* command, uint32_t nextPosition)
{
    VESK_ASSERT(m_used != 0);
    const std::size_t at = Probe(command);
    Slot& slot = m_slots[at];
    VESK_ASSERT(slot.command == command);
    if (--slot.count != 0)
        slot.first = nextPosition;
    else
        Erase(at);
}

void CTimerEntryIndex::Moved(const Core::ICommand* command, uint32_t from, uint32_t to)
{
    VESK_ASSERT(m_used != 0);
    Slot& slot = m_slots[Probe(command)];
    VESK_ASSERT(slot.command == command);
    if (slot.first == from)
        slot.first = to;
}

void CTimerEntryIndex::Grow()
{
    std::vector<Slot> old(m_slots.empty() ? kInitialSlots : m_slots.size() * 2, Slot{nullptr, 0, 0});
    old.swap(m_slots);
    // The shift ends at 64 minus the base-two logarithm of the size: 16 slots give 60, which
    // leaves the top four bits as an index from 0 to 15.
    m_shift = 64;
    for (std::size_t size = m_slots.size(); size > 1; size >>= 1)
        --m_shift;
    for (const Slot& slot : old) {
        if (slot.command != nullptr)
            m_slots[Probe(slot.command)] = slot;
    }
}

void CTimerEntryIndex::Erase(std::size_t at)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = at;
    for (std::size_t next = (hole + 1) & mask; m_slots[next].command != nullptr; next = (next + 1) & mask) {
        // The slot may fill the hole when its home is not cyclically within (hole, next].
        const std::size_t home = Home(m_slots[next].command);
        // Example with 16 slots: 3 and 4 hold commands whose home is 3, and 5 holds one whose home
        // is 5. Erasing 3 moves 4 into it (1 >= 1), 5 stays (0 >= 1 fails), and slot 4 ends up
        // free.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole].command = nullptr;
    --m_used;
}

} // namespace Vesk::System
