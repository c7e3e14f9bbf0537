#pragma once

#include <cstdint>
#include <vector>

namespace Vesk::Core {
class ICommand;
} // namespace Vesk::Core

namespace Vesk::System {

// Where the first entry of each command is in a timer list, with how many entries the command
// has there, so that removing a timer finds its entry without walking the list. An open-addressed
// table in one array (at most half full), which grows by doubling and is otherwise kept: adding a
// command takes no allocation of its own. Not locked: used on its list's thread.
class CTimerEntryIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Counts an entry of command at position; the first position of a command stays its first.
    void Add(const Core::ICommand* command, uint32_t position);
    // The position of command's first entry (kNone when it has none).
    [[nodiscard]] uint32_t FirstOf(const Core::ICommand* command) const;
    // Uncounts command's first entry; nextPosition is where its next entry is (ignored when that
    // was its last one).
    void RemoveFirst(const Core::ICommand* command, uint32_t nextPosition);
    // Tells that command's entry at from is now at to.
    void Moved(const Core::ICommand* command, uint32_t from, uint32_t to);
    // The entries of command left (0 when none).
    [[nodiscard]] uint32_t CountOf(const Core::ICommand* command) const;

private:
    struct Slot {
        const Core::ICommand* command; // null: free
        uint32_t first;
        uint32_t count;
    };

    [[nodiscard]] std::size_t Home(const Core::ICommand* command) const;
    // The slot of command, or the free slot where it would go.
    [[nodiscard]] std::size_t Probe(const Core::ICommand* command) const;
    void Grow();
    // Empties the slot, moving up the ones after it that would no longer be found.
    void Erase(std::size_t at);

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    unsigned m_shift = 64;
};

} // namespace Vesk::System
