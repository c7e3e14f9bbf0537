#pragma once

#include "framework/core/core/VeskAssert.h"
#include "framework/core/events/TListenerEntry.h"

#include <cstdint>
#include <limits>

namespace Vesk::Core {

// The listener list shared by the event providers: the entries in registration order, in one
// array. Most lists hold one or two listeners, so the first kInlineEntries live in the list
// itself; a longer list moves them into a block of its own, twice as large at each growth and
// kept until the list goes. Passes walk the entries by index, so an entry appended while a pass
// runs (which may move the array) leaves every index in place.
// While any notification pass runs (depth > 0), removal only marks entries; the marked entries
// are dropped when the outermost pass ends. A pass can therefore always step from the index it
// ran, and clear that entry's busy flag, even when a listener removed it meanwhile, directly or
// from a nested pass. At rest a removal closes its gap at once from the nearer end: removing the
// first entries (the usual order when listeners go) only moves the list's head, which is
// closed up when it reaches half the array.
template <class Cmd>
class TListenerList {
public:
    using Entry = TListenerEntry<Cmd>;
    // The index of no entry (past the last one).
    static constexpr uint32_t kEnd = std::numeric_limits<uint32_t>::max();

    TListenerList() = default;
    TListenerList(TListenerList const&) = delete;
    TListenerList& operator=(TListenerList const&) = delete;
    ~TListenerList()
    {
        if (m_items != m_inline)
            delete[] m_items;
    }

    // The new entry; its address holds until the next registration or removal.
    Entry* Append(Cmd* command)
    {
        if (m_size == Capacity())
            Grow();
        Entry* entry = &m_items[m_size++];
        *entry = Entry();
        entry->command = command;
        ++m_live;
        return entry;
    }

    Entry& At(uint32_t index) { return m_items[index]; }
    // The first live entry at or after index (kEnd when none).
    uint32_t LiveFrom(uint32_t index) const
    {
        for (; index < m_size; ++index) {
            if (!m_items[index].removed)
                return index;
        }
        return kEnd;
    }
    uint32_t First() const { return LiveFrom(m_head); }

    // The first live entry of command at or after from (kEnd when none).
    uint32_t FindFrom(Cmd const* command, uint32_t from) const
    {
        for (uint32_t index = from; index < m_size; ++index) {
            if (m_items[index].command == command && !m_items[index].removed)
                return index;
        }
        return kEnd;
    }
    uint32_t Find(Cmd const* command) const { return FindFrom(command, m_head); }

    // Takes the entry out of the list: at once when no pass runs (later entries may then move to
    // other indexes), otherwise at the end of the outermost pass. Either way it is no longer live.
    void Remove(uint32_t index)
    {
        VESK_ASSERT(!m_items[index].removed);
        m_items[index].removed = true;
        m_items[index].command = nullptr;
        --m_live;
        if (m_depth == 0)
            DropAtRest(index);
        else
            m_hasRemoved = true;
    }

    // Brackets one notification pass; passes nest.
    void BeginPass() { ++m_depth; }
    void EndPass()
    {
        if (--m_depth == 0 && m_hasRemoved) {
            m_hasRemoved = false;
            Compact();
        }
    }

    bool IsEmpty() const { return m_live == 0; }

private:
    static constexpr uint32_t kInlineEntries = 2;

    uint32_t Capacity() const { return m_items == m_inline ? kInlineEntries : 1u << m_heapCapacityLog2; }
    void Grow()
    {
        const uint32_t capacity = Capacity() * 2;
        VESK_ASSERT(capacity != 0);
        auto* items = new Entry[capacity];
        for (uint32_t index = 0; index < m_size; ++index)
            items[index] = m_items[index];
        if (m_items != m_inline)
            delete[] m_items;
        m_items = items;
        ++m_heapCapacityLog2;
    }
    // No pass runs: the removed entry at index goes now, the shorter side of the array closing
    // the gap (the entries before it move up and the head with them, or those after it down).
    void DropAtRest(uint32_t index)
    {
        if (index - m_head < m_size - 1 - index) {
            for (uint32_t at = index; at > m_head; --at)
                m_items[at] = m_items[at - 1];
            ++m_head;
        } else {
            for (uint32_t at = index + 1; at < m_size; ++at)
                m_items[at - 1] = m_items[at];
            --m_size;
        }
        if (m_head == m_size)
            m_head = m_size = 0;
        else if (m_head * 2 >= m_size)
            Compact();
    }
    // Moves the live entries, in order, to the start of the array.
    void Compact()
    {
        uint32_t kept = 0;
        for (uint32_t index = m_head; index < m_size; ++index) {
            if (!m_items[index].removed)
                m_items[kept++] = m_items[index];
        }
        m_size = kept;
        m_head = 0;
    }

    Entry* m_items = m_inline;
    Entry m_inline[kInlineEntries];
    uint32_t m_size = 0;
    // The entries not removed.
    uint32_t m_live = 0;
    // The first entry that may be live; the entries before it are no longer read.
    uint32_t m_head = 0;
    int32_t m_depth = 0;
    // The size of the block the entries are in, once they are in one: 1 << this.
    uint8_t m_heapCapacityLog2 = 1;
    bool m_hasRemoved = false;
};

// Keeps a pass bracketed also when a listener throws.
template <class Cmd>
class TListenerPassScope {
public:
    explicit TListenerPassScope(TListenerList<Cmd>& list) : m_list(list) { m_list.BeginPass(); }
    ~TListenerPassScope() { m_list.EndPass(); }
    TListenerPassScope(TListenerPassScope const&) = delete;
    TListenerPassScope& operator=(TListenerPassScope const&) = delete;

private:
    TListenerList<Cmd>& m_list;
};

} // namespace Vesk::Core
