/*
 * Keeps one entry for each element name and places it in an open-addressed index: both setters go
 * through Intern, which finds or adds the entry and grows the index when it gets too full for its
 * entries.
 */
#include "framework/appengine/parser/CElementHandlers.h"

#include <algorithm>

namespace Vesk::AppEngine {

namespace {

constexpr std::size_t kFirstSlots = 64;
// The index keeps at most one entry in kSpread slots: a name looked for rarely walks past another.
constexpr std::size_t kSpread = 4;

} // namespace

void CElementHandlers::SetStart(std::string_view name, std::unique_ptr<StartElementCommand> command)
{
    Intern(name).start = std::move(command);
}

void CElementHandlers::SetEnd(std::string_view name, std::unique_ptr<EndElementCommand> command)
{
    Intern(name).end = std::move(command);
}

void CElementHandlers::Clear()
{
    m_slots.clear();
    m_entries.clear();
}

CElementHandlers::SHandlers& CElementHandlers::Intern(std::string_view name)
{
    if (SHandlers* found = FindEntry(name.data(), name.size()))
        return *found;
    SHandlers& added = m_entries.emplace_back(SHandlers{std::string(name), nullptr, nullptr});
    // The 17th name makes 64 < 68, so the index grows to 128 slots. Every entry, the new one
    // included, is then placed again, since a start slot depends on the index size.
    if (m_slots.size() < kSpread * m_entries.size()) {
        m_slots.assign(std::max(kFirstSlots, 2 * m_slots.size()), SSlot());
        for (SHandlers& entry : m_entries)
            Index(entry);
    } else {
        Index(added);
    }
    return added;
}

void CElementHandlers::Index(SHandlers& entry)
{
    std::size_t slot = SlotOf(entry.name.c_str(), entry.name.size());
    // Ends because the index keeps free slots.
    while (m_slots[slot].entry != nullptr)
        slot = (slot + 1) & (m_slots.size() - 1);
    m_slots[slot] = SSlot{entry.name.size(), &entry};
}

} // namespace Vesk::AppEngine
