#pragma once
// The element handlers of a parser by element name. Every element start and end asks for the
// handlers of its name, while handlers are registered under a few hundred names at most, mostly
// before a parse: each name has one entry (its start and its end handler) and a small index, open
// addressed, finds the entry from the name's length and its first and last bytes without hashing
// the whole name; the entries in a slot's way are told apart by their lengths, then by their bytes.
// A name registered again has its handler replaced. Entries stay where they are until Clear, so a
// handler may register others while it runs. Main thread.
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/events/ICommand.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vesk::AppEngine {

using StartElementCommand = Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>;
using EndElementCommand = Core::TIReturnCommand<bool>;

class CElementHandlers {
public:
    struct SHandlers {
        std::string name;
        std::unique_ptr<StartElementCommand> start;
        std::unique_ptr<EndElementCommand> end;
    };

    // The name's handler, replacing the one it had.
    void SetStart(std::string_view name, std::unique_ptr<StartElementCommand> command);
    void SetEnd(std::string_view name, std::unique_ptr<EndElementCommand> command);
    void Clear();

    // The handlers registered under name (a start one, an end one or both), or null.
    [[nodiscard]] const SHandlers* Find(const char* name) const { return FindEntry(name, std::strlen(name)); }
    [[nodiscard]] StartElementCommand* FindStart(const char* name) const
    {
        const SHandlers* handlers = Find(name);
        return handlers != nullptr ? handlers->start.get() : nullptr;
    }
    [[nodiscard]] EndElementCommand* FindEnd(const char* name) const
    {
        const SHandlers* handlers = Find(name);
        return handlers != nullptr ? handlers->end.get() : nullptr;
    }

private:
    // An entry's place in the index, with its name's length (no entry: a free slot).
    struct SSlot {
        std::size_t length = 0;
        SHandlers* entry = nullptr;
    };

    // The name's start slot: its length and up to four bytes at each end (the same bytes for a
    // name of fewer than eight), mixed.
    [[nodiscard]] std::size_t SlotOf(const char* name, std::size_t length) const
    {
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        if (length >= sizeof(head)) {
            std::memcpy(&head, name, sizeof(head));
            std::memcpy(&tail, name + length - sizeof(tail), sizeof(tail));
        } else {
            for (std::size_t at = 0; at < length; ++at)
                head |= std::uint32_t{static_cast<unsigned char>(name[at])} << (8 * at);
        }
        std::uint64_t mixed = (std::uint64_t{head} << 32 | tail) ^ (length * 0x9E3779B97F4A7C15ull);
        mixed *= 0xFF51AFD7ED558CCDull;
        mixed ^= mixed >> 29;
        return static_cast<std::size_t>(mixed >> 32) & (m_slots.size() - 1);
    }
    [[nodiscard]] SHandlers* FindEntry(const char* name, std::size_t length) const
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t slot = SlotOf(name, length);; slot = (slot + 1) & (m_slots.size() - 1)) {
            const SSlot& entry = m_slots[slot];
            if (entry.entry == nullptr || (entry.length == length && std::memcmp(entry.entry->name.data(), name, length) == 0))
                return entry.entry;
        }
    }
    SHandlers& Intern(std::string_view name);
    void Index(SHandlers& entry);

    std::deque<SHandlers> m_entries;
    // A power of two, at least four times the entries.
    std::vector<SSlot> m_slots;
};

} // namespace Vesk::AppEngine
