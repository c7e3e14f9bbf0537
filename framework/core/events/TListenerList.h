#pragma once

#include "framework/core/events/TListenerEntry.h"

#include <cstdint>
#include <new>

namespace Vesk::Core {

// The doubly linked listener list shared by the event providers.
// While any notification pass runs (depth > 0), removal only marks entries; they are unlinked and
// freed when the outermost pass ends. A pass can therefore always read the successor of the entry
// it ran, and clear that entry's busy flag, even when a listener removed it meanwhile, directly or
// from a nested pass.
// Where entries live: most lists hold one to three listeners, so the first kInlineEntries live in
// the list itself; beyond them entries come from blocks the list allocates, each twice the size of
// the one before (up to kLargestBlock). A freed entry goes back to its slot or to the list's free
// entries and is taken again by a later registration; the blocks are kept until the list goes.
// Where an entry lives never changes the order: the links alone say which entry runs when.
template <class Cmd>
class TListenerList {
public:
    using Entry = TListenerEntry<Cmd>;

    TListenerList() = default;
    TListenerList(TListenerList const&) = delete;
    TListenerList& operator=(TListenerList const&) = delete;
    ~TListenerList()
    {
        while (m_blocks != nullptr) {
            Entry* block = m_blocks;
            m_blocks = block->next;
            delete[] block;
        }
    }

    Entry* Append(Cmd* command)
    {
        Entry* entry = NewEntry();
        entry->command = command;
        entry->prev = m_last;
        if (m_last)
            m_last->next = entry;
        else
            m_first = entry;
        m_last = entry;
        return entry;
    }

    // The first live entry at or after entry (null at the end).
    static Entry* LiveFrom(Entry* entry)
    {
        while (entry && entry->removed)
            entry = entry->next;
        return entry;
    }
    Entry* First() const { return LiveFrom(m_first); }

    // The first live entry of command at or after from.
    static Entry* FindFrom(Cmd const* command, Entry* from)
    {
        for (Entry* entry = LiveFrom(from); entry; entry = LiveFrom(entry->next)) {
            if (entry->command == command)
                return entry;
        }
        return nullptr;
    }
    Entry* Find(Cmd const* command) const { return FindFrom(command, m_first); }

    // Takes entry out of the list: at once when no pass runs, otherwise at the end of the
    // outermost pass. Either way the entry is no longer live.
    void Remove(Entry* entry)
    {
        entry->removed = true;
        entry->command = nullptr;
        if (m_depth == 0)
            Unlink(entry);
        else
            m_hasRemoved = true;
    }

    // Brackets one notification pass; passes nest.
    void BeginPass() { ++m_depth; }
    void EndPass()
    {
        if (--m_depth == 0 && m_hasRemoved) {
            m_hasRemoved = false;
            Entry* entry = m_first;
            while (entry) {
                Entry* next = entry->next;
                if (entry->removed)
                    Unlink(entry);
                entry = next;
            }
        }
    }

    bool IsEmpty() const { return First() == nullptr; }

private:
    static constexpr int kInlineEntries = 3;
    // Block sizes in entries; the first entry of a block heads the list of blocks.
    static constexpr uint16_t kFirstBlock = 4;
    static constexpr uint16_t kLargestBlock = 256;

    // Room for one entry, made only when the slot is taken.
    union USlot {
        USlot() {}
        Entry entry;
    };

    Entry* NewEntry()
    {
        for (int slot = 0; slot < kInlineEntries; ++slot) {
            if ((m_inlineTaken & (1u << slot)) == 0) {
                m_inlineTaken = static_cast<uint8_t>(m_inlineTaken | (1u << slot));
                return new (&m_inline[slot].entry) Entry();
            }
        }
        if (m_free == nullptr)
            AddBlock();
        Entry* entry = m_free;
        m_free = entry->next;
        return new (entry) Entry();
    }
    // Allocates the next block and puts its entries, first to last, at the head of the free ones.
    void AddBlock()
    {
        auto* block = new Entry[m_nextBlock];
        block->next = m_blocks;
        m_blocks = block;
        for (uint16_t at = m_nextBlock; --at > 0;) {
            block[at].next = m_free;
            m_free = &block[at];
        }
        if (m_nextBlock < kLargestBlock)
            m_nextBlock = static_cast<uint16_t>(m_nextBlock * 2);
    }
    void FreeEntry(Entry* entry)
    {
        for (int slot = 0; slot < kInlineEntries; ++slot) {
            if (entry == &m_inline[slot].entry) {
                m_inlineTaken = static_cast<uint8_t>(m_inlineTaken & ~(1u << slot));
                return;
            }
        }
        entry->next = m_free;
        m_free = entry;
    }
    void Unlink(Entry* entry)
    {
        if (entry->prev)
            entry->prev->next = entry->next;
        else
            m_first = entry->next;
        if (entry->next)
            entry->next->prev = entry->prev;
        else
            m_last = entry->prev;
        FreeEntry(entry);
    }

    USlot m_inline[kInlineEntries];
    Entry* m_first = nullptr;
    Entry* m_last = nullptr;
    // Free entries of the blocks, linked through their next.
    Entry* m_free = nullptr;
    // The blocks, newest first, linked through their first entry's next.
    Entry* m_blocks = nullptr;
    int32_t m_depth = 0;
    uint16_t m_nextBlock = kFirstBlock;
    uint8_t m_inlineTaken = 0;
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
